// Any calendar record and any tick count through the civil calendar, checked against a calendar
// counted out by hand. Input: the record's eight 16-bit fields in record order, then the ticks.
#include <cstdint>

#include "core/clockfile/CivilCalendar.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ReferenceCalendar.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

constexpr FileTicks kFirstInvalidTicks = FileTicks{1} << 63;

// Accepted exactly when valid, to the reference's count, and back to the same record with its
// day of the week filled in, whatever day of the week it came with.
void CheckRecord(const CivilCalendar& calendar, const CalendarTime& record) {
    const auto ticks = calendar.SystemTimeToFileTime(record);
    FUZZ_CHECK(ticks.has_value() == IsValidRecord(record));
    if (!ticks) return;
    FUZZ_CHECK(*ticks == TicksOf(record));

    const auto back = calendar.FileTimeToSystemTime(*ticks);
    FUZZ_CHECK(back.has_value());
    CalendarTime expected = record;
    expected.wDayOfWeek = DayOfWeek(record);
    FUZZ_CHECK(*back == expected);
}

// Every count below 2^63 is a record, exact to the millisecond; records past 30827 have no count
// of their own, as with the system's conversions.
void CheckTicks(const CivilCalendar& calendar, FileTicks ticks) {
    const auto record = calendar.FileTimeToSystemTime(ticks);
    FUZZ_CHECK(record.has_value() == (ticks < kFirstInvalidTicks));
    if (!record) return;
    FUZZ_CHECK(FieldsInRange(*record));
    FUZZ_CHECK(record->wDayOfWeek == DayOfWeek(*record));
    const FileTicks wholeMilliseconds = ticks - ticks % kTicksPerMillisecond;
    FUZZ_CHECK(TicksOf(*record) == wholeMilliseconds);

    const auto back = calendar.SystemTimeToFileTime(*record);
    FUZZ_CHECK(back.has_value() == (record->wYear <= 30827));
    if (back) FUZZ_CHECK(*back == wholeMilliseconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto record = Take<CalendarTime>(input);
    const auto ticks = Take<FileTicks>(input);

    const CivilCalendar calendar;
    CheckRecord(calendar, record);
    CheckTicks(calendar, ticks);
    return 0;
}
