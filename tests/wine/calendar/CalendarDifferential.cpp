// Compares CivilCalendar with the system's own SystemTimeToFileTime and FileTimeToSystemTime:
// every boundary record and tick count, then random ones. Windows itself must agree on every
// case; under Wine a few of the system's answers are known to be wrong, and those are counted
// apart when they are exactly the known defect. Anything else fails.
//
//   CalendarDifferential [--seed N] [--records N] [--ticks N]

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/clockfile/CivilCalendar.h"
#include "windows/win32/SystemCalendar.h"

namespace {

using kelvane::CalendarTime;
using kelvane::CivilCalendar;
using kelvane::FileTicks;

constexpr FileTicks kTicksPerMillisecond = 10'000;
constexpr FileTicks kTicksPerDay = 864'000'000'000;
constexpr FileTicks kFirstTooLarge = FileTicks{1} << 63;
constexpr std::uint16_t kLastRecordYear = 30827;
constexpr int kExamplesShown = 10;

// The program's own adapter to the system's conversions: what the Windows build runs.
const kelvane::win32::SystemCalendar kSystem;

std::optional<FileTicks> SystemToTicks(const CalendarTime& t) { return kSystem.SystemTimeToFileTime(t); }

std::optional<CalendarTime> SystemToRecord(FileTicks ticks) { return kSystem.FileTimeToSystemTime(ticks); }

// Wine 8 checks the day against the month lengths of a leap year for every February, so
// 29 February of a non-leap year is taken and counted as 1 March. It keeps the year in a signed
// 16-bit field with no upper limit of its own, so the years 30828 to 32767 are taken too, and
// their tick counts simply continue the calendar (past 2^63). All other fields are checked as on
// Windows. Wine's answer in both cases is the count below; any other answer is no known defect.

bool IsLeapYear(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool IsFebruary29OfOrdinaryYear(const CalendarTime& t) {
    return t.wMonth == 2 && t.wDay == 29 && !IsLeapYear(t.wYear);
}

bool IsYearPastTheLastRecordYear(const CalendarTime& t) {
    return t.wYear > kLastRecordYear && t.wYear <= 32767;
}

std::optional<FileTicks> WineTicks(const CalendarTime& t) {
    using namespace std::chrono;
    static constexpr unsigned kLeapMonthLength[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.wYear < 1601 || t.wYear > 32767 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > kLeapMonthLength[t.wMonth - 1] || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return std::nullopt;
    }
    const year_month_day date = IsFebruary29OfOrdinaryYear(t)
                                    ? year{t.wYear} / March / 1
                                    : year{t.wYear} / month{t.wMonth} / day{t.wDay};
    const auto days = (sys_days{date} - sys_days{year{1601} / January / 1}).count();
    const FileTicks ms = static_cast<FileTicks>(days) * 86'400'000ULL +
                         ((t.wHour * 60ULL + t.wMinute) * 60ULL + t.wSecond) * 1000ULL +
                         t.wMilliseconds;
    return ms * kTicksPerMillisecond;
}

std::string Text(const CalendarTime& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

std::string Text(std::optional<FileTicks> ticks) {
    if (!ticks) return "fails";
    char text[64];
    std::snprintf(text, sizeof text, "%" PRIu64 " (0x%016" PRIx64 ")", *ticks, *ticks);
    return text;
}

std::string Text(const std::optional<CalendarTime>& record) {
    return record ? Text(*record) : std::string{"fails"};
}

struct Tally {
    const char* name;
    std::uint64_t compared = 0;
    std::uint64_t agreed = 0;
    std::uint64_t bothRefused = 0;  // part of agreed
    std::uint64_t february29 = 0;   // known Wine deviation
    std::uint64_t lateYears = 0;    // known Wine deviation
    std::uint64_t unexplained = 0;  // fails the run
    double seconds = 0;
    int shown = 0;

    void Unexplained(const std::string& what) {
        ++unexplained;
        if (shown++ < kExamplesShown) std::printf("  MISMATCH %s\n", what.c_str());
    }
};

void FirstExample(std::uint64_t count, const char* label, const std::string& what) {
    if (count == 1) std::printf("  first known Wine deviation (%s): %s\n", label, what.c_str());
}

const CivilCalendar civil;

void CompareRecord(const CalendarTime& t, Tally& tally) {
    ++tally.compared;
    const auto ours = civil.SystemTimeToFileTime(t);
    const auto system = SystemToTicks(t);
    if (ours == system) {
        ++tally.agreed;
        if (!ours) ++tally.bothRefused;
        return;
    }
    const std::string what = Text(t) + ": ours " + Text(ours) + ", system " + Text(system);
    // Known only where Windows refuses, ours refuses, and Wine gives exactly its continued count.
    if (!ours && system && system == WineTicks(t)) {
        if (IsYearPastTheLastRecordYear(t)) {
            FirstExample(++tally.lateYears, "year past 30827", what);
            return;
        }
        if (IsFebruary29OfOrdinaryYear(t)) {
            FirstExample(++tally.february29, "29 February of a non-leap year", what);
            return;
        }
    }
    tally.Unexplained(what);
}

void CompareTicks(FileTicks ticks, Tally& tally) {
    ++tally.compared;
    const auto ours = civil.FileTimeToSystemTime(ticks);
    const auto system = SystemToRecord(ticks);
    if (ours == system) {
        ++tally.agreed;
        if (!ours) ++tally.bothRefused;
        return;
    }
    tally.Unexplained(Text(std::optional<FileTicks>{ticks}) + ": ours " + Text(ours) + ", system " +
                      Text(system));
}

CalendarTime At(unsigned year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0,
                unsigned second = 0, unsigned milliseconds = 0, unsigned dayOfWeek = 0) {
    CalendarTime t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    t.wDay = static_cast<std::uint16_t>(day);
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    t.wSecond = static_cast<std::uint16_t>(second);
    t.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
    return t;
}

std::vector<CalendarTime> BoundaryRecords() {
    std::vector<CalendarTime> records;
    const auto both = [&](unsigned y, unsigned m, unsigned d) {
        records.push_back(At(y, m, d));
        records.push_back(At(y, m, d, 23, 59, 59, 999));
    };
    records.push_back(At(1601, 1, 1));
    records.push_back(At(1600, 12, 31, 23, 59, 59, 999));
    for (unsigned year : {0U, 1U, 1599U, 1600U, 1601U, 1602U}) both(year, 1, 1);

    // Leap days and their neighbours, including the century years that have none.
    for (unsigned year : {1601U, 1604U, 1700U, 1800U, 1900U, 2000U, 2023U, 2024U, 2100U, 2400U,
                          30824U, 30827U, 30828U, 30832U, 32767U}) {
        for (unsigned day = 27; day <= 31; ++day) both(year, 2, day);
        both(year, 3, 1);
    }
    // Every month's last day, the day after it, and day 0.
    for (unsigned year : {1601U, 1999U, 2000U, 2023U, 2024U, 2100U, 9999U, 30827U}) {
        for (unsigned month = 1; month <= 12; ++month) {
            for (unsigned day : {0U, 1U, 27U, 28U, 29U, 30U, 31U, 32U}) both(year, month, day);
        }
    }
    // Out-of-range fields, including the values that wrap in a byte or turn negative in a short.
    const unsigned wide[] = {255, 256, 257, 32767, 32768, 65535};
    for (unsigned v : {0U, 13U}) records.push_back(At(2024, v, 10));
    for (unsigned v : wide) records.push_back(At(2024, v, 10));
    for (unsigned v : wide) records.push_back(At(2024, 5, v));
    for (unsigned v : {24U, 25U}) records.push_back(At(2024, 5, 10, v));
    for (unsigned v : wide) records.push_back(At(2024, 5, 10, v));
    for (unsigned v : {60U, 61U}) records.push_back(At(2024, 5, 10, 12, v));
    for (unsigned v : wide) records.push_back(At(2024, 5, 10, 12, v));
    for (unsigned v : {60U, 61U}) records.push_back(At(2024, 5, 10, 12, 30, v));
    for (unsigned v : wide) records.push_back(At(2024, 5, 10, 12, 30, v));
    for (unsigned v : {1000U, 1001U, 1023U, 1024U})
        records.push_back(At(2024, 5, 10, 12, 30, 0, v));
    for (unsigned v : wide) records.push_back(At(2024, 5, 10, 12, 30, 0, v));
    // The last supported year and beyond.
    for (unsigned year : {30827U, 30828U, 30829U, 32767U, 32768U, 40000U, 65535U}) {
        both(year, 1, 1);
        both(year, 12, 31);
    }
    records.push_back(At(30828, 9, 14, 2, 48, 5, 477));
    records.push_back(At(30828, 9, 14, 2, 48, 5, 478));
    // The day of the week is never looked at.
    for (unsigned dow : {0U, 6U, 7U, 255U, 32768U, 65535U}) {
        records.push_back(At(2024, 5, 10, 12, 30, 0, 0, dow));
        records.push_back(At(2023, 2, 29, 12, 30, 0, 0, dow));
    }
    return records;
}

std::vector<FileTicks> BoundaryTicks(const std::vector<CalendarTime>& records) {
    std::vector<FileTicks> ticks = {0,
                                    1,
                                    kTicksPerMillisecond - 1,
                                    kTicksPerMillisecond,
                                    kTicksPerDay - 1,
                                    kTicksPerDay,
                                    kTicksPerDay + 1};
    for (int bit = 1; bit < 64; ++bit) {
        const FileTicks power = FileTicks{1} << bit;
        ticks.insert(ticks.end(), {power - 1, power, power + 1});
    }
    for (FileTicks below : {FileTicks{1}, FileTicks{2}, kTicksPerMillisecond, kTicksPerDay,
                            kTicksPerDay * 366 * 400}) {
        ticks.push_back(kFirstTooLarge - below);
        ticks.push_back(kFirstTooLarge + below);
    }
    ticks.push_back(~FileTicks{0});
    // Every valid boundary record, and one tick either side of it.
    for (const CalendarTime& t : records) {
        if (const auto exact = civil.SystemTimeToFileTime(t)) {
            ticks.insert(ticks.end(), {*exact - (*exact ? 1 : 0), *exact, *exact + 1});
        }
    }
    // The first day past the last record year: records still come back from it.
    const FileTicks firstOf30828 = 9'223'149'888'000'000'000ULL;
    ticks.insert(ticks.end(), {firstOf30828 - 1, firstOf30828, firstOf30828 + 1});
    return ticks;
}

class RandomRecords {
public:
    explicit RandomRecords(std::mt19937_64& random) : random_(random) {}

    CalendarTime Next() {
        const unsigned kind = Uniform(0, 99);
        if (kind < 55) return Valid(Uniform(1601, kLastRecordYear));
        if (kind < 65) return Valid(Uniform(1601, 2400));
        if (kind < 75) {  // near either end of the range
            return Valid(Uniform(0, 1) ? Uniform(1590, 1610) : Uniform(30800, 32800));
        }
        if (kind < 82) {  // 29 February of any year
            CalendarTime t = Valid(Uniform(1590, 32800));
            t.wMonth = 2;
            t.wDay = 29;
            return t;
        }
        if (kind < 92) {  // one field pushed to an edge
            CalendarTime t = Valid(Uniform(1601, 30900));
            const std::uint16_t value = Edge();
            switch (Uniform(0, 6)) {
                case 0:
                    t.wYear = value;
                    break;
                case 1:
                    t.wMonth = value;
                    break;
                case 2:
                    t.wDay = value;
                    break;
                case 3:
                    t.wHour = value;
                    break;
                case 4:
                    t.wMinute = value;
                    break;
                case 5:
                    t.wSecond = value;
                    break;
                default:
                    t.wMilliseconds = value;
                    break;
            }
            return t;
        }
        CalendarTime t;  // every field anything at all
        for (std::uint16_t* field : {&t.wYear, &t.wMonth, &t.wDayOfWeek, &t.wDay, &t.wHour,
                                     &t.wMinute, &t.wSecond, &t.wMilliseconds}) {
            *field = static_cast<std::uint16_t>(Uniform(0, 65535));
        }
        return t;
    }

private:
    unsigned Uniform(unsigned low, unsigned high) {
        return std::uniform_int_distribution<unsigned>{low, high}(random_);
    }

    // Mostly valid fields; the day runs to 31 in every month, so short months overflow.
    CalendarTime Valid(unsigned year) {
        return At(year, Uniform(1, 12), Uniform(1, 31), Uniform(0, 23), Uniform(0, 59),
                  Uniform(0, 59), Uniform(0, 999), Uniform(0, 65535));
    }

    std::uint16_t Edge() {
        static constexpr std::uint16_t kEdges[] = {
            0,   1,    12,  13,  23,  24,   28,   29,    30,    31,    32,    59,   60,
            999, 1000, 255, 256, 257, 1600, 1601, 30827, 30828, 32767, 32768, 65535};
        return kEdges[Uniform(0, sizeof kEdges / sizeof kEdges[0] - 1)];
    }

    std::mt19937_64& random_;
};

class RandomTicks {
public:
    explicit RandomTicks(std::mt19937_64& random) : random_(random) {}

    FileTicks Next() {
        const unsigned kind = static_cast<unsigned>(random_() % 100);
        if (kind < 40) return random_() >> 1;                            // anywhere below 2^63
        if (kind < 60) return random_();                                 // anywhere at all
        if (kind < 80) return random_() % 2'650'467'744'000'000'000ULL;  // years 1601 to 9999
        if (kind < 90) {                                                 // within 2^40 of 2^63
            const FileTicks offset = random_() % (FileTicks{1} << 40);
            return random_() % 2 ? kFirstTooLarge - 1 - offset : kFirstTooLarge + offset;
        }
        // Close to a midnight.
        const FileTicks midnight = (random_() % (kFirstTooLarge / kTicksPerDay)) * kTicksPerDay;
        const FileTicks offset = random_() % 20'000;
        return random_() % 2 && midnight >= offset ? midnight - offset : midnight + offset;
    }

private:
    std::mt19937_64& random_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(const Tally& tally) {
    std::printf("%s: %" PRIu64 " compared in %.3f s\n", tally.name, tally.compared, tally.seconds);
    std::printf("  agree: %" PRIu64 " (both convert %" PRIu64 ", both fail %" PRIu64 ")\n",
                tally.agreed, tally.agreed - tally.bothRefused, tally.bothRefused);
    std::printf("  known Wine deviation: %" PRIu64 " (29 February of a non-leap year %" PRIu64
                ", year 30828 to 32767 %" PRIu64 ")\n",
                tally.february29 + tally.lateYears, tally.february29, tally.lateYears);
    std::printf("  unexplained mismatch: %" PRIu64 "\n", tally.unexplained);
}

std::uint64_t Argument(int argc, char** argv, const char* name, std::uint64_t fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::strtoull(argv[i + 1], nullptr, 0);
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t seed = Argument(argc, argv, "--seed", std::random_device{}());
    const std::uint64_t recordCount = Argument(argc, argv, "--records", 1'000'000);
    const std::uint64_t tickCount = Argument(argc, argv, "--ticks", 1'000'000);
    std::printf("Calendar differential: seed %" PRIu64 " (repeat with --seed %" PRIu64 ")\n", seed,
                seed);
    std::mt19937_64 random{seed};

    const std::vector<CalendarTime> boundaryRecords = BoundaryRecords();
    Tally tallies[] = {
        {"boundary records"}, {"boundary ticks"}, {"random records"}, {"random ticks"}};
    auto start = std::chrono::steady_clock::now();

    for (const CalendarTime& t : boundaryRecords) CompareRecord(t, tallies[0]);
    tallies[0].seconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    for (FileTicks ticks : BoundaryTicks(boundaryRecords)) CompareTicks(ticks, tallies[1]);
    tallies[1].seconds = SecondsSince(start);

    RandomRecords records{random};
    start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < recordCount; ++i) CompareRecord(records.Next(), tallies[2]);
    tallies[2].seconds = SecondsSince(start);

    RandomTicks ticks{random};
    start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < tickCount; ++i) CompareTicks(ticks.Next(), tallies[3]);
    tallies[3].seconds = SecondsSince(start);

    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
    double seconds = 0;
    for (const Tally& tally : tallies) {
        Report(tally);
        passed += tally.compared - tally.unexplained;
        failed += tally.unexplained;
        seconds += tally.seconds;
    }
    std::printf("all comparisons: %.3f s\n", seconds);
    std::printf("%" PRIu64 " passed, %" PRIu64 " failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
