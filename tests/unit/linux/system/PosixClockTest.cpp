#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/clockfile/CivilCalendar.h"
#include "linux/system/PosixClock.h"

namespace kelvane {
namespace {

// A time zone for the test's length; the one before comes back at the end.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) m_before = before;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (m_before) {
            ::setenv("TZ", m_before->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> m_before;
};

// Milliseconds from 1601 to 1970, the start of the calendar record's count to that of the system clock.
constexpr std::int64_t k1601To1970Ms = 11'644'473'600'000;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Read between two readings of the system clock, in a zone 5 h 30 min ahead of UTC, the local
// time lies between them shifted by the zone, to the millisecond, and has its own weekday.
TEST(PosixClock, ReadsTheLocalTimeOfTheZoneWithMilliseconds) {
    const ScopedZone zone("KLV-05:30");
    constexpr std::int64_t kAheadMs = (5 * 60 + 30) * 60 * 1000;
    const CivilCalendar calendar;

    const std::int64_t before = NowMs();
    const CalendarTime local = posix::PosixClock{}.GetLocalTime();
    const std::int64_t after = NowMs();

    const auto ticks = calendar.SystemTimeToFileTime(local);
    ASSERT_TRUE(ticks.has_value());
    const std::int64_t localMs = static_cast<std::int64_t>(*ticks / 10'000) - k1601To1970Ms;
    EXPECT_GE(localMs, before + kAheadMs);
    EXPECT_LE(localMs, after + kAheadMs);
    EXPECT_EQ(local.wDayOfWeek, calendar.FileTimeToSystemTime(*ticks)->wDayOfWeek);
}

}  // namespace
}  // namespace kelvane
