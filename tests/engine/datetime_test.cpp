/*
 * Checks calendar arithmetic, text and binary forms, and clocks, all built on a count of 100 ns
 * ticks from the start of year 1. A DateTime carries that count and a kind (Unspecified, Utc or
 * Local); the kind is kept by arithmetic and ignored by comparison, so the tests check it
 * separately. Nothing looks up a time zone by itself: conversions take the offset as an argument,
 * and the clocks supply it. Most tests are tables of input and expected fields run through one
 * loop, with the failing inputs listed after them.
 */
#include "engine/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// In the order of DateTime::make's arguments, so that a case can be written as one brace list.
struct Fields {
  int year, month, day, hour, minute, second, millisecond;
};

// Reads each field back through its accessor. The kind and anything finer than a millisecond are
// not compared; tests that care check them on their own.
void expectFields(DateTime d, Fields f) {
  EXPECT_EQ(d.year(), f.year);
  EXPECT_EQ(d.month(), f.month);
  EXPECT_EQ(d.day(), f.day);
  EXPECT_EQ(d.hour(), f.hour);
  EXPECT_EQ(d.minute(), f.minute);
  EXPECT_EQ(d.second(), f.second);
  EXPECT_EQ(d.millisecond(), f.millisecond);
}

DateTime make(Fields f, DateKind kind = DateKind::Unspecified) {
  return DateTime::make(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, kind);
}

TEST(DateTime, ConstructionAndAccessors) {
  struct Case {
    Fields fields;
    int64_t ticks;  // -1: not checked
    int dayOfWeek;
    int dayOfYear;
  };
  // Weekdays count from Sunday as 0, and days of the year from 1: 1 May 2024 is 31 + 29 + 31 + 30
  // + 1 = 122. The last row is 9,999 ticks short of the maximum because its 999 ms leave that much
  // of the final millisecond unused.
  const std::vector<Case> cases = {
      {{1, 1, 1, 0, 0, 0, 0}, 0, 1, 1},
      {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000, 4, 1},
      {{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000, 6, 1},
      {{2000, 2, 29, 12, 0, 0, 0}, -1, 2, 60},
      {{2023, 12, 31, 0, 0, 0, 0}, -1, 0, 365},
      {{2024, 5, 1, 10, 20, 30, 123}, -1, 3, 122},
      {{2024, 12, 31, 23, 59, 59, 999}, -1, 2, 366},
      {{9999, 12, 31, 23, 59, 59, 999}, DateTime::kMaxTicks - 9'999, 5, 365},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields.year << '-' << c.fields.month << '-' << c.fields.day);
    DateTime d = make(c.fields, DateKind::Utc);
    expectFields(d, c.fields);
    if (c.ticks >= 0) {
      EXPECT_EQ(d.ticks, c.ticks);
    }
    EXPECT_EQ(d.kind, DateKind::Utc);
    EXPECT_EQ(d.dayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(d.dayOfYear(), c.dayOfYear);
    // The expected value has kind Unspecified; it still compares equal because kinds are ignored,
    // so the next line has to check that date() keeps Utc.
    EXPECT_EQ(d.date(), make({c.fields.year, c.fields.month, c.fields.day, 0, 0, 0, 0}));
    EXPECT_EQ(d.date().kind, DateKind::Utc);
    EXPECT_EQ(d.timeOfDay(), TimeSpan::make(0, c.fields.hour, c.fields.minute, c.fields.second, c.fields.millisecond));
  }
  EXPECT_EQ(DateTime::minValue().ticks, 0);
}

TEST(DateTime, InvalidFieldsThrow) {
  // One field is out of range in each row, just past its limit. 1900 has no 29 February because
  // century years are leap years only when divisible by 400; 2000 is, and is accepted below.
  const std::vector<Fields> cases = {
      {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 13, 1, 0, 0, 0, 0},
      {2024, 1, 0, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
      {2024, 1, 1, -1, 0, 0, 0},
  };
  for (const auto& f : cases) EXPECT_THROW(make(f), std::invalid_argument) << f.year << '-' << f.month << '-' << f.day;
  EXPECT_NO_THROW(make({2000, 2, 29, 0, 0, 0, 0}));
}

TEST(DateTime, Adding) {
  // Half past midnight on the first of the month, so that small steps back cross into the previous
  // day and month.
  const DateTime start = DateTime::make(2024, 5, 1, 0, 30, 0, 0, DateKind::Local);
  struct Case {
    const char* what;
    DateTime result;
    Fields expected;
  };
  // Fractional amounts are rounded to whole milliseconds, with halves away from zero: -0.0005 s
  // becomes -1 ms. Adding months keeps the time of day and cuts the day to the length of the
  // target month, so 31 January gives 29 February in 2024 and 28 in 2023. Steps back over January
  // must lower the year, including at exactly 12 and 13 months.
  const std::vector<Case> cases = {
      {"addDays 1.5", start.addDays(1.5), {2024, 5, 2, 12, 30, 0, 0}},
      {"addDays -1", start.addDays(-1), {2024, 4, 30, 0, 30, 0, 0}},
      {"addHours -1", start.addHours(-1), {2024, 4, 30, 23, 30, 0, 0}},
      {"addMinutes 90", start.addMinutes(90), {2024, 5, 1, 2, 0, 0, 0}},
      {"addSeconds 0.0004 rounds down", start.addSeconds(0.0004), {2024, 5, 1, 0, 30, 0, 0}},
      {"addSeconds 0.0005 rounds up", start.addSeconds(0.0005), {2024, 5, 1, 0, 30, 0, 1}},
      {"addSeconds -0.0005 rounds away", start.addSeconds(-0.0005), {2024, 5, 1, 0, 29, 59, 999}},
      {"addMilliseconds 1.4999", start.addMilliseconds(1.4999), {2024, 5, 1, 0, 30, 0, 1}},
      {"addTicks", start.addTicks(DateTime::kTicksPerSecond), {2024, 5, 1, 0, 30, 1, 0}},
      {"plus span", start + TimeSpan::fromHours(25), {2024, 5, 2, 1, 30, 0, 0}},
      {"minus span", start - TimeSpan::fromMinutes(31), {2024, 4, 30, 23, 59, 0, 0}},
      {"Jan 31 + 1 month, leap", DateTime::make(2024, 1, 31, 8).addMonths(1), {2024, 2, 29, 8, 0, 0, 0}},
      {"Jan 31 + 1 month", DateTime::make(2023, 1, 31).addMonths(1), {2023, 2, 28, 0, 0, 0, 0}},
      {"Mar 31 - 1 month", DateTime::make(2024, 3, 31).addMonths(-1), {2024, 2, 29, 0, 0, 0, 0}},
      {"Dec + 1 month", DateTime::make(2024, 12, 15).addMonths(1), {2025, 1, 15, 0, 0, 0, 0}},
      {"Jan - 1 month", DateTime::make(2024, 1, 15).addMonths(-1), {2023, 12, 15, 0, 0, 0, 0}},
      {"Jan - 13 months", DateTime::make(2024, 1, 15).addMonths(-13), {2022, 12, 15, 0, 0, 0, 0}},
      {"Jan - 12 months", DateTime::make(2024, 1, 15).addMonths(-12), {2023, 1, 15, 0, 0, 0, 0}},
      {"Jan + 24 months", DateTime::make(2024, 1, 15).addMonths(24), {2026, 1, 15, 0, 0, 0, 0}},
      {"Feb 29 + 1 year", DateTime::make(2024, 2, 29, 6).addYears(1), {2025, 2, 28, 6, 0, 0, 0}},
      {"Feb 29 + 4 years", DateTime::make(2024, 2, 29).addYears(4), {2028, 2, 29, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectFields(c.result, c.expected);
  }
  EXPECT_EQ(start.addDays(2).kind, DateKind::Local);
  EXPECT_EQ(start.addMonths(2).kind, DateKind::Local);

  // Leaving the range throws instead of wrapping or stopping at the end. The error is
  // out_of_range, while impossible fields given to make() are invalid_argument.
  EXPECT_THROW(DateTime::minValue().addTicks(-1), std::out_of_range);
  EXPECT_THROW(DateTime::maxValue().addTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::maxValue().addDays(1), std::out_of_range);
  EXPECT_THROW(DateTime::minValue().addSeconds(-1), std::out_of_range);
  EXPECT_THROW(DateTime::make(9999, 12, 1).addMonths(1), std::out_of_range);
  EXPECT_THROW(DateTime::make(1, 1, 1).addYears(-1), std::out_of_range);
  // Neither a huge number nor NaN can be converted to a 64-bit integer with a defined result, so
  // they have to be caught while still floating point.
  EXPECT_THROW(start.addDays(1e300), std::out_of_range);
  EXPECT_THROW(start.addDays(std::nan("")), std::out_of_range);
}

TEST(DateTime, DifferenceAndComparison) {
  DateTime a = DateTime::make(2024, 5, 2, 6, 0, 0, 0, DateKind::Utc);
  DateTime b = DateTime::make(2024, 5, 1, 0, 0, 0, 0, DateKind::Local);
  // The difference is that of the tick counts. One date is Utc and the other Local, yet no offset
  // is applied, so callers must bring both to one zone first.
  EXPECT_EQ(a - b, TimeSpan::fromHours(30));
  EXPECT_EQ((b - a).totalHours(), -30.0);
  EXPECT_TRUE(b < a);
  // Kind plays no part in comparisons.
  EXPECT_EQ(a, a.withKind(DateKind::Local));
  EXPECT_FALSE(a < a.withKind(DateKind::Unspecified));
}

TEST(TimeSpan, ComponentsTruncateTowardZero) {
  struct Case {
    TimeSpan span;
    int days, hours, minutes, seconds, milliseconds;
  };
  // Each component carries the sign of the span: -90 minutes is -1 hour and -30 minutes, not -2
  // hours and 30. Excess amounts carry upward: 25 h 61 min 61 s becomes 1 day, 2 h, 2 min and 1 s.
  const std::vector<Case> cases = {
      {TimeSpan::fromMinutes(-90), 0, -1, -30, 0, 0},     {TimeSpan::fromDays(-1.5), -1, -12, 0, 0, 0},
      {TimeSpan::make(2, 3, 4, 5, 678), 2, 3, 4, 5, 678}, {TimeSpan::fromMilliseconds(-1.5), 0, 0, 0, 0, -1},
      {TimeSpan::make(0, 25, 61, 61), 1, 2, 2, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span.ticks);
    EXPECT_EQ(c.span.days(), c.days);
    EXPECT_EQ(c.span.hours(), c.hours);
    EXPECT_EQ(c.span.minutes(), c.minutes);
    EXPECT_EQ(c.span.seconds(), c.seconds);
    EXPECT_EQ(c.span.milliseconds(), c.milliseconds);
  }
  // The totals give the whole span in one unit with its fraction, whereas hours() for the same
  // span is -1.
  EXPECT_EQ(TimeSpan::fromMinutes(-90).totalHours(), -1.5);
  EXPECT_EQ(TimeSpan::fromHours(36).totalDays(), 1.5);
  EXPECT_EQ(TimeSpan::fromMilliseconds(2500).totalSeconds(), 2.5);
}

TEST(TimeSpan, FromFractionalUnits) {
  EXPECT_EQ(TimeSpan::fromSeconds(1.5).ticks, 15'000'000);
  EXPECT_EQ(TimeSpan::fromMilliseconds(1.5).ticks, 15'000);
  // Half a tick is cut to 0, and the -1.5 ticks of the next line to -1. Spans truncate to ticks,
  // unlike the DateTime add functions, which round to milliseconds.
  EXPECT_EQ(TimeSpan::fromMilliseconds(0.00005).ticks, 0);
  EXPECT_EQ(TimeSpan::fromMilliseconds(-0.00015).ticks, -1);
  // 78043.43 s is a little under in binary, and the conversion truncates.
  EXPECT_EQ(TimeSpan::fromSeconds(78043.43).ticks, 780'434'299'999);
  EXPECT_EQ(TimeSpan::fromDays(1).ticks, DateTime::kTicksPerDay);
  EXPECT_THROW(TimeSpan::fromSeconds(std::nan("")), std::overflow_error);
  // 10^10 days would be about 8.6 * 10^21 ticks, beyond the 9.2 * 10^18 a 64-bit count can hold.
  EXPECT_THROW(TimeSpan::fromDays(1e10), std::overflow_error);
  EXPECT_EQ(TimeSpan::fromHours(1) + TimeSpan::fromMinutes(30), TimeSpan::fromMinutes(90));
  EXPECT_LT(TimeSpan::fromSeconds(-1), TimeSpan{});
}

TEST(DateTime, UniversalSortableRoundTrip) {
  struct Case {
    DateTime date;
    const char* text;
  };
  // The Z is written whatever the kind, and the time is not shifted: a Local 10:20:30 comes out as
  // 10:20:30Z. Convert with toUniversal() first if the text should name the right instant.
  const std::vector<Case> cases = {
      {DateTime::minValue(), "0001-01-01 00:00:00Z"},
      {DateTime::make(2024, 5, 1, 10, 20, 30, 999, DateKind::Local), "2024-05-01 10:20:30Z"},
      {DateTime::make(2024, 5, 1, 10, 20, 30, 0, DateKind::Utc), "2024-05-01 10:20:30Z"},
      {DateTime::maxValue(), "9999-12-31 23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUniversalSortable(c.date), c.text);
    auto back = parseUniversalSortable(c.text);
    ASSERT_TRUE(back) << c.text;
    // The text has no fraction, so what comes back is the original cut down to the whole second,
    // and its kind is Utc even when a Local date was written.
    EXPECT_EQ(back->ticks, c.date.ticks - c.date.ticks % DateTime::kTicksPerSecond) << c.text;
    EXPECT_EQ(back->kind, DateKind::Utc);
  }
  // The form is exact: two-digit fields, a space in the middle, a closing Z, and no blanks around
  // it. A well-formed text with an impossible date gives nullopt too, not an exception.
  for (const char* bad :
       {"2024-05-01 10:20:30", "2024-05-01T10:20:30Z", " 2024-05-01 10:20:30Z", "2024-05-01 10:20:30Z ",
        "2024-13-01 10:20:30Z", "2023-02-29 10:20:30Z", "2024-5-01 10:20:30Z", "2024-05-01 24:00:00Z",
        "0000-01-01 00:00:00Z", "2024-05-01 10:20:3xZ", ""})
    EXPECT_EQ(parseUniversalSortable(bad), std::nullopt) << bad;
}

TEST(DateTime, ParseGeneral) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  const DateTime reading = DateTime::make(2024, 5, 1, 10, 20, 30);
  // More lenient than the sortable form: T or a space between the parts, blanks around the text, a
  // date alone. Up to seven fraction digits are taken, the last being one tick, so .1234567 adds
  // 1,234,567 ticks; an eighth digit is refused. A Z sets Utc, no Z leaves Unspecified, and a Z
  // needs a time before it.
  const std::vector<Case> cases = {
      {"2024-05-01 10:20:30", reading},
      {"2024-05-01 10:20:30Z", reading.withKind(DateKind::Utc)},
      {"2024-05-01T10:20:30", reading},
      {"2024-05-01T10:20:30Z", reading.withKind(DateKind::Utc)},
      {" 2024-05-01T10:20:30.5Z\n", reading.withKind(DateKind::Utc).addMilliseconds(500)},
      {"2024-05-01 10:20:30.1234567", reading.addTicks(1'234'567)},
      {"2024-05-01", DateTime::make(2024, 5, 1)},
      {"2024-05-01 10:20", std::nullopt},
      {"2024-05-01X10:20:30", std::nullopt},
      {"2024-05-01 10:20:30 Z", std::nullopt},
      {"2024-05-01Z", std::nullopt},
      {"2024-05-01 10:20:30.", std::nullopt},
      {"2024-05-01 10:20:30.12345678", std::nullopt},
      {"2024-02-30 10:20:30", std::nullopt},
      {"05/01/2024 10:20:30", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = parseDateTime(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    // Both sides are nullopt here, so there is no value left to compare.
    if (!got) continue;
    EXPECT_EQ(got->ticks, c.expected->ticks) << c.text;
    EXPECT_EQ(got->kind, c.expected->kind) << c.text;
  }
}

TEST(DateTime, BinaryForm) {
  const TimeSpan plus2 = TimeSpan::fromHours(2);
  const TimeSpan minus5 = TimeSpan::fromHours(-5);
  const DateTime noon = DateTime::make(2024, 5, 1, 12, 0, 0, 0);

  // The kind sits in the top two bits and the ticks in the 62 below: no bit for Unspecified, bit
  // 62 for Utc, bit 63 for Local. The largest date needs fewer than 62 bits, so the two do not
  // collide.
  EXPECT_EQ(toBinary(noon, plus2), noon.ticks);
  EXPECT_EQ(toBinary(noon.withKind(DateKind::Utc), plus2),
            static_cast<int64_t>(static_cast<uint64_t>(noon.ticks) | 0x4000000000000000ULL));
  for (DateKind kind : {DateKind::Unspecified, DateKind::Utc}) {
    // Written at +2 and read at -5: for these two kinds the offsets must have no effect.
    DateTime back = fromBinary(toBinary(noon.withKind(kind), plus2), minus5);
    EXPECT_EQ(back.ticks, noon.ticks);
    EXPECT_EQ(back.kind, kind);
  }

  // Local: stored as universal, read back into whatever zone the device is in then.
  const DateTime localNoon = noon.withKind(DateKind::Local);
  int64_t stored = toBinary(localNoon, plus2);
  // Noon at +2 is stored as 10:00 universal, with the Local bit on top.
  EXPECT_EQ(static_cast<uint64_t>(stored), static_cast<uint64_t>(noon.addHours(-2).ticks) | 0x8000000000000000ULL);
  DateTime sameZone = fromBinary(stored, plus2);
  EXPECT_EQ(sameZone.ticks, localNoon.ticks);
  EXPECT_EQ(sameZone.kind, DateKind::Local);
  DateTime movedWest = fromBinary(stored, minus5);
  // The same instant, 10:00 universal, reads as 05:00 at -5, so a saved local time follows the
  // device to its new zone.
  expectFields(movedWest, {2024, 5, 1, 5, 0, 0, 0});
  EXPECT_EQ(movedWest.kind, DateKind::Local);

  // A local time early on day one east of Greenwich is before year 1 in universal time.
  DateTime early = DateTime::make(1, 1, 1, 0, 30, 0, 0, DateKind::Local);
  // 00:30 at +2 is an hour and a half before tick 0, so the stored count is negative and must
  // survive sharing its 64 bits with the kind.
  EXPECT_EQ(fromBinary(toBinary(early, plus2), plus2).ticks, early.ticks);
  // Read back further west it would fall before year 1: it wraps to the same day.
  expectFields(fromBinary(toBinary(DateTime::make(1, 1, 1, 0, 0, 0, 0, DateKind::Local), TimeSpan{}), minus5),
               {1, 1, 1, 19, 0, 0, 0});

  // At the upper end there is no wrapping. A count past the maximum is refused, whether it is
  // stored that way or, as in the next check, gets there by adding the offset on reading.
  EXPECT_THROW(fromBinary(DateTime::kMaxTicks + 1, TimeSpan{}), std::invalid_argument);
  EXPECT_THROW(fromBinary(toBinary(DateTime::maxValue().withKind(DateKind::Local), TimeSpan{}), plus2),
               std::invalid_argument);
}

TEST(DateTime, ZoneShifts) {
  const TimeSpan plus2 = TimeSpan::fromHours(2);
  DateTime local = DateTime::make(2024, 5, 1, 12, 0, 0, 0, DateKind::Local);
  DateTime utc = local.toUniversal(plus2);
  expectFields(utc, {2024, 5, 1, 10, 0, 0, 0});
  EXPECT_EQ(utc.kind, DateKind::Utc);
  // Converting to the kind a value already has changes nothing, so a second call does not shift
  // the time twice. The last line checks the same for toLocal().
  EXPECT_EQ(utc.toUniversal(plus2).ticks, utc.ticks);
  EXPECT_EQ(utc.toLocal(plus2).ticks, local.ticks);
  EXPECT_EQ(utc.toLocal(plus2).kind, DateKind::Local);
  EXPECT_EQ(local.toLocal(plus2).ticks, local.ticks);
}

TEST(Clock, FakeClock) {
  FakeClock clock(DateTime::make(2024, 5, 1, 10, 0, 0, 0, DateKind::Utc), TimeSpan::fromHours(2));
  EXPECT_EQ(clock.utcNow().kind, DateKind::Utc);
  // The clock keeps universal time, and the local time is derived by adding the offset: 10:00 at
  // +2 is 12:00.
  DateTime local = clock.localNow();
  expectFields(local, {2024, 5, 1, 12, 0, 0, 0});
  EXPECT_EQ(local.kind, DateKind::Local);

  clock.advance(1.5);
  expectFields(clock.utcNow(), {2024, 5, 1, 10, 0, 1, 500});
  // Frame-sized steps do not drift.
  for (int i = 0; i < 10; ++i) clock.advance(0.1);
  expectFields(clock.utcNow(), {2024, 5, 1, 10, 0, 2, 500});
  clock.advance(TimeSpan::fromDays(1));
  EXPECT_EQ(clock.utcNow().day(), 2);

  // Setting the local time moves the clock itself: 18:00 at +2 makes it 16:00 universal.
  clock.setLocal(DateTime::make(2024, 12, 24, 18, 0, 0, 0, DateKind::Local));
  expectFields(clock.localNow(), {2024, 12, 24, 18, 0, 0, 0});
  expectFields(clock.utcNow(), {2024, 12, 24, 16, 0, 0, 0});
  // Changing the offset leaves universal time alone, so only the local reading moves: 16:00 - 3 h
  // = 13:00.
  clock.setUtcOffset(TimeSpan::fromHours(-3));
  expectFields(clock.localNow(), {2024, 12, 24, 13, 0, 0, 0});
}

TEST(Clock, FakeClockHoldsAtTheEndsOfTheRange) {
  // A frame clock left running near either end stops there instead of failing every frame after.
  struct Case {
    DateTime start;
    double seconds;
    int64_t ticks;
  };
  const DateTime nearEnd = DateTime::make(9999, 12, 31, 23, 59, 59, 0, DateKind::Utc);
  const DateTime nearStart = DateTime::make(1, 1, 1, 0, 0, 1, 0, DateKind::Utc);
  // Two seconds and a whole day past the end both stop at the last tick, and going back past the
  // start stops at 0. The half second stays inside the range and is added in full, as 5,000,000
  // ticks.
  for (const Case& c : {Case{nearEnd, 2.0, DateTime::kMaxTicks}, Case{nearEnd, 86400.0, DateTime::kMaxTicks},
                        Case{nearStart, -2.0, 0}, Case{nearEnd, 0.5, nearEnd.ticks + 5'000'000}}) {
    FakeClock clock(c.start);
    clock.advance(c.seconds);
    EXPECT_EQ(clock.utcNow().ticks, c.ticks) << c.seconds;
    clock.advance(1.0 / 60);  // and the frames after still run
    EXPECT_LE(clock.utcNow().ticks, DateTime::kMaxTicks);
  }
}

TEST(Clock, SystemClockAgreesWithTheSystem) {
  SystemClock clock;
  DateTime utc = clock.utcNow();
  EXPECT_EQ(utc.kind, DateKind::Utc);
  // Converts ticks to seconds since 1970 to compare with the C library. The five seconds allowed
  // cover the gap between the two readings and a slow machine.
  int64_t unixSeconds = (utc.ticks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
  EXPECT_LE(std::llabs(unixSeconds - static_cast<int64_t>(std::time(nullptr))), 5);

  DateTime local = clock.localNow();
  EXPECT_EQ(local.kind, DateKind::Local);
  // Local time minus universal time should be the offset. The clock is read twice, so a small
  // difference remains, and duration() drops its sign before the comparison.
  TimeSpan drift = (local - clock.utcNow()) - clock.utcOffset();
  EXPECT_LE(drift.duration(), TimeSpan::fromSeconds(5));
}

}  // namespace
}  // namespace engine
