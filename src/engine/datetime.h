#pragma once
// Dates and durations as 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian), the device clock,
// the "u" text form and the 64-bit binary form. Readings are never shifted between zones except where a
// function takes an explicit UTC offset. Dates compare on ticks only; the kind is just carried along.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateKind { Unspecified, Utc, Local };

// A signed duration in ticks. Component accessors truncate toward zero: -90 minutes has hours() -1 and
// minutes() -30.
struct TimeSpan {
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 600'000'000;
  static constexpr int64_t kTicksPerHour = 36'000'000'000;
  static constexpr int64_t kTicksPerDay = 864'000'000'000;

  int64_t ticks = 0;

  static constexpr TimeSpan fromTicks(int64_t t) { return TimeSpan{t}; }
  // value * ticks-per-unit, truncated toward zero to whole ticks. NaN or a result outside the 64-bit tick
  // range throws std::overflow_error.
  static TimeSpan fromDays(double value);
  static TimeSpan fromHours(double value);
  static TimeSpan fromMinutes(double value);
  static TimeSpan fromSeconds(double value);
  static TimeSpan fromMilliseconds(double value);
  // Exact sum of the parts (each may be negative or beyond its usual range).
  static constexpr TimeSpan make(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                                 int64_t milliseconds = 0) {
    return TimeSpan{days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                    seconds * kTicksPerSecond + milliseconds * kTicksPerMillisecond};
  }

  double totalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  double totalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  double totalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double totalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

  int days() const { return static_cast<int>(ticks / kTicksPerDay); }
  int hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  int minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  int seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  int milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }
  TimeSpan duration() const { return TimeSpan{ticks < 0 ? -ticks : ticks}; }

  constexpr TimeSpan operator-() const { return TimeSpan{-ticks}; }
  constexpr TimeSpan& operator+=(TimeSpan o) {
    ticks += o.ticks;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan o) {
    ticks -= o.ticks;
    return *this;
  }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan{a.ticks + b.ticks}; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan{a.ticks - b.ticks}; }
  friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;
  friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

// A reading of the calendar and clock, from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999.
// Anything that would leave that range throws std::out_of_range.
struct DateTime {
  static constexpr int64_t kTicksPerMillisecond = TimeSpan::kTicksPerMillisecond;
  static constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
  static constexpr int64_t kTicksPerMinute = TimeSpan::kTicksPerMinute;
  static constexpr int64_t kTicksPerHour = TimeSpan::kTicksPerHour;
  static constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;
  DateKind kind = DateKind::Unspecified;

  // Throws std::invalid_argument for a field outside its range (year 1-9999, day within the month,
  // hour 0-23, minute and second 0-59, millisecond 0-999).
  static DateTime make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
                       DateKind kind = DateKind::Unspecified);
  // Throws std::out_of_range for ticks outside [0, kMaxTicks].
  static DateTime fromTicks(int64_t ticks, DateKind kind = DateKind::Unspecified);
  static constexpr DateTime minValue() { return DateTime{0, DateKind::Unspecified}; }
  static constexpr DateTime maxValue() { return DateTime{kMaxTicks, DateKind::Unspecified}; }
  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);

  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  int minute() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  int second() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  int millisecond() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }
  int dayOfWeek() const;  // 0 = Sunday ... 6 = Saturday
  int dayOfYear() const;  // 1-based

  DateTime date() const { return DateTime{ticks - ticks % kTicksPerDay, kind}; }
  TimeSpan timeOfDay() const { return TimeSpan{ticks % kTicksPerDay}; }
  DateTime withKind(DateKind k) const { return DateTime{ticks, k}; }

  DateTime addTicks(int64_t value) const;
  // The fractional adders round value * unit to the nearest millisecond (half away from zero) first.
  DateTime addMilliseconds(double value) const;
  DateTime addSeconds(double value) const;
  DateTime addMinutes(double value) const;
  DateTime addHours(double value) const;
  DateTime addDays(double value) const;
  // Calendar months: the day is clamped to the target month's length (Jan 31 + 1 month = Feb 28/29).
  DateTime addMonths(int months) const;
  DateTime addYears(int years) const;

  // Zone shifts with an explicit offset. Unspecified counts as local for toUniversal and as universal
  // for toLocal; a date already of the target kind is returned unchanged.
  DateTime toUniversal(TimeSpan utcOffset) const;
  DateTime toLocal(TimeSpan utcOffset) const;

  friend DateTime operator+(DateTime d, TimeSpan s) { return d.addTicks(s.ticks); }
  friend DateTime operator-(DateTime d, TimeSpan s) { return d.addTicks(-s.ticks); }
  friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a.ticks - b.ticks}; }
  friend bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
  friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks <=> b.ticks; }
};

// "yyyy-MM-dd HH:mm:ssZ" of the reading as it is: no zone conversion, whatever the kind.
std::string toUniversalSortable(DateTime d);
// Exactly that form (no surrounding space). The result has kind Utc, as the trailing Z says, with the
// reading unchanged.
std::optional<DateTime> parseUniversalSortable(std::string_view text);
// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-ddTHH:mm:ss", with optional fractional seconds
// (".f" up to 7 digits) and an optional trailing "Z"; white space around is allowed. With Z the kind is
// Utc, otherwise Unspecified; the reading is never shifted.
std::optional<DateTime> parseDateTime(std::string_view text);

// The 64-bit binary form: ticks in the low 62 bits, the kind in the top two (Utc 01, Local 10).
// A Local date is stored as its universal ticks (ticks - utcOffset) and read back as ticks + utcOffset
// with the Local kind, so it follows the device's zone. fromBinary throws std::invalid_argument when
// the stored ticks are out of range.
int64_t toBinary(DateTime d, TimeSpan utcOffset);
DateTime fromBinary(int64_t value, TimeSpan utcOffset);

// The device clock. Game code asks a Clock, never the system, so tests can set the time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime localNow() const = 0;   // kind Local
  virtual DateTime utcNow() const = 0;     // kind Utc
  virtual TimeSpan utcOffset() const = 0;  // local minus universal, now
};

class SystemClock final : public Clock {
 public:
  DateTime localNow() const override;
  DateTime utcNow() const override;
  TimeSpan utcOffset() const override;
};

// A clock that only moves when told. localNow is utcNow + offset with the Local kind.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(DateTime utcNow = DateTime::make(2024, 1, 1, 0, 0, 0, 0, DateKind::Utc), TimeSpan utcOffset = {});
  DateTime localNow() const override;
  DateTime utcNow() const override { return utc_; }
  TimeSpan utcOffset() const override { return offset_; }

  void setUtc(DateTime utcNow) { utc_ = utcNow.withKind(DateKind::Utc); }
  // Sets the universal time so that localNow reads `local` under the current offset.
  void setLocal(DateTime local);
  void setUtcOffset(TimeSpan offset) { offset_ = offset; }
  // Moves on by the seconds, rounded to the nearest tick, and holds at the first or last moment of the range.
  void advance(double seconds);
  void advance(TimeSpan span) { utc_ = utc_ + span; }

 private:
  DateTime utc_;
  TimeSpan offset_;
};

}  // namespace engine
