/*
 * Does calendar arithmetic, text and binary conversion and clock reading on dates held as a count
 * of 100-nanosecond ticks since 0001-01-01, together with a kind. Fields are validated, turned
 * into a day number by std::chrono and multiplied up to ticks; reading a field divides the ticks
 * back down to a day. Shifts by a span go through addTicks, which holds the result between 0 and
 * kMaxTicks, and the calendar helpers depend on that range. The parsers return an empty optional
 * for bad text, whereas the arithmetic throws.
 */
#include "engine/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

namespace chr = std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
// One more than the whole milliseconds in the range, so that the strict comparisons in addUnits
// still admit the longest possible shift.
constexpr int64_t kMaxMillis = DateTime::kMaxTicks / DateTime::kTicksPerMillisecond + 1;

// Day 0 is 0001-01-01. The fields must already be valid, since nothing here checks them.
int64_t daysFromCivil(int year, int month, int day) {
  chr::sys_days sd{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)}};
  return sd.time_since_epoch().count() + kDaysToUnixEpoch;
}

// Ticks must not be negative: the division truncates toward zero and would put a moment before day
// 0 on day 0.
chr::sys_days sysDays(int64_t ticks) {
  return chr::sys_days{chr::days{ticks / DateTime::kTicksPerDay - kDaysToUnixEpoch}};
}

chr::year_month_day civil(int64_t ticks) { return chr::year_month_day{sysDays(ticks)}; }

void checkTicks(int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::kMaxTicks) throw std::out_of_range("date out of range");
}

TimeSpan interval(double value, int64_t ticksPerUnit) {
  // Not-a-number would pass both range comparisons below, and casting it to an integer is
  // undefined.
  if (std::isnan(value)) throw std::overflow_error("time span is not a number");
  double t = value * static_cast<double>(ticksPerUnit);
  // 2^63 is exactly representable; anything at or past it does not fit.
  if (t >= 9223372036854775808.0 || t < -9223372036854775808.0) throw std::overflow_error("time span too long");
  // The cast drops any part of a tick, toward zero.
  return TimeSpan{static_cast<int64_t>(t)};
}

int64_t fromChronoNow() {
  auto since = chr::system_clock::now().time_since_epoch();
  // The system clock may count finer than a tick; floor rounds down to one, also before 1970.
  auto ticks = chr::floor<chr::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
  return ticks + DateTime::kUnixEpochTicks;
}

// Writes digits from the right with leading zeros, so 7 at width 2 gives "07". The value must not
// be negative, the width must not exceed the buffer's 8, and digits beyond the width are lost.
void put(std::string& out, int value, int width) {
  char buf[8];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, static_cast<size_t>(width));
}

// Reads exactly `width` digits at `pos`.
bool readDigits(std::string_view s, size_t pos, size_t width, int& out) {
  // Checked before any character is read. On failure out keeps its old value.
  if (pos + width > s.size()) return false;
  int v = 0;
  for (size_t i = 0; i < width; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The order matters: daysInMonth throws for a bad month, so the month is tested before it is
// called. A leap second, 60, is refused.
bool validFields(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DateTime::daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

// The top two bits hold the kind and the lower 62 the ticks; neither bit set means unspecified.
// kTicksCeiling is 2^62, one past the largest value the mask can hold.
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

}  // namespace

TimeSpan TimeSpan::fromDays(double value) { return interval(value, kTicksPerDay); }
TimeSpan TimeSpan::fromHours(double value) { return interval(value, kTicksPerHour); }
TimeSpan TimeSpan::fromMinutes(double value) { return interval(value, kTicksPerMinute); }
TimeSpan TimeSpan::fromSeconds(double value) { return interval(value, kTicksPerSecond); }
TimeSpan TimeSpan::fromMilliseconds(double value) { return interval(value, kTicksPerMillisecond); }

DateTime DateTime::make(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        DateKind kind) {
  if (!validFields(year, month, day, hour, minute, second) || millisecond < 0 || millisecond > 999)
    throw std::invalid_argument("date field out of range");
  int64_t t = daysFromCivil(year, month, day) * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
              second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
  return DateTime{t, kind};
}

DateTime DateTime::fromTicks(int64_t ticks, DateKind kind) {
  checkTicks(ticks);
  return DateTime{ticks, kind};
}

bool DateTime::isLeapYear(int year) { return chr::year{year}.is_leap(); }

int DateTime::daysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw std::invalid_argument("month out of range");
  chr::year_month_day_last last{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

int DateTime::year() const { return static_cast<int>(civil(ticks).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(civil(ticks).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(civil(ticks).day())); }
// Sunday is 0 and Saturday 6.
int DateTime::dayOfWeek() const { return static_cast<int>(chr::weekday{sysDays(ticks)}.c_encoding()); }
// 1 January is 0 days after itself, hence the 1 added.
int DateTime::dayOfYear() const { return static_cast<int>(ticks / kTicksPerDay - daysFromCivil(year(), 1, 1)) + 1; }

DateTime DateTime::addTicks(int64_t value) const {
  // Both operands are bounded, so compare before adding to stay clear of overflow.
  if (value > kMaxTicks - ticks || value < -ticks) throw std::out_of_range("date out of range");
  return DateTime{ticks + value, kind};
}

namespace {
DateTime addUnits(const DateTime& d, double value, double millisPerUnit) {
  // Adding half away from zero before the truncating cast rounds to the nearest millisecond: 1.5
  // becomes 2.0 and gives 2, 1.4 becomes 1.9 and gives 1, -1.5 gives -2. Ticks below a millisecond
  // already in the date are kept.
  double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Written as a negated test so that not-a-number is refused too. It must precede the cast and
  // the multiplication, which could otherwise overflow; addTicks then makes the exact range check.
  if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
    throw std::out_of_range("date out of range");
  return d.addTicks(static_cast<int64_t>(millis) * DateTime::kTicksPerMillisecond);
}
}  // namespace

DateTime DateTime::addMilliseconds(double value) const { return addUnits(*this, value, 1); }
DateTime DateTime::addSeconds(double value) const { return addUnits(*this, value, 1'000); }
DateTime DateTime::addMinutes(double value) const { return addUnits(*this, value, 60'000); }
DateTime DateTime::addHours(double value) const { return addUnits(*this, value, 3'600'000); }
DateTime DateTime::addDays(double value) const { return addUnits(*this, value, 86'400'000); }

DateTime DateTime::addMonths(int months) const {
  // 120,000 months are 10,000 years, more than the whole calendar, so no useful shift is lost and
  // the int sums below cannot overflow.
  if (months < -120'000 || months > 120'000) throw std::out_of_range("months out of range");
  auto ymd = civil(ticks);
  int y = static_cast<int>(ymd.year());
  int m = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1 + months;  // zero-based, unbounded
  // Division rounding down, for negative months as well. January less one month has m = -1: (-1 -
  // 11) / 12 is -1, so m becomes 11, December, and the year drops by one.
  int yearShift = m >= 0 ? m / 12 : (m - 11) / 12;
  m -= yearShift * 12;
  y += yearShift;
  if (y < 1 || y > 9999) throw std::out_of_range("date out of range");
  int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
  int last = daysInMonth(y, m + 1);
  // 31 January plus one month becomes 28 or 29 February instead of running over into March.
  if (d > last) d = last;
  return DateTime{daysFromCivil(y, m + 1, d) * kTicksPerDay + ticks % kTicksPerDay, kind};
}

DateTime DateTime::addYears(int years) const {
  // Tested before the multiplication; 10,000 years are exactly the 120,000 months addMonths
  // accepts. 29 February lands on the 28th when the target year is not a leap year.
  if (years < -10'000 || years > 10'000) throw std::out_of_range("years out of range");
  return addMonths(years * 12);
}

DateTime DateTime::toUniversal(TimeSpan utcOffset) const {
  // Only a universal date is returned as it is. An unspecified one is taken as local and shifted,
  // while toLocal takes it as universal.
  if (kind == DateKind::Utc) return *this;
  return addTicks(-utcOffset.ticks).withKind(DateKind::Utc);
}

DateTime DateTime::toLocal(TimeSpan utcOffset) const {
  if (kind == DateKind::Local) return *this;
  return addTicks(utcOffset.ticks).withKind(DateKind::Local);
}

// Writes exactly 20 characters and drops fractions of a second. The kind is not consulted, so the
// caller passes a date already in universal time.
std::string toUniversalSortable(DateTime d) {
  auto ymd = civil(d.ticks);
  std::string out;
  out.reserve(20);
  put(out, static_cast<int>(ymd.year()), 4);
  out += '-';
  put(out, static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
  out += '-';
  put(out, static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
  out += ' ';
  put(out, d.hour(), 2);
  out += ':';
  put(out, d.minute(), 2);
  out += ':';
  put(out, d.second(), 2);
  out += 'Z';
  return out;
}

namespace {
// Date and time in "yyyy-MM-dd?HH:mm:ss" from `pos`, where ? is `sep`; advances pos.
bool readDate(std::string_view s, size_t& pos, int& y, int& mo, int& d) {
  // The length test stands before the first separator is indexed, and pos moves only on success.
  // The outputs may be partly filled after a failure.
  if (!readDigits(s, pos, 4, y) || pos + 10 > s.size() || s[pos + 4] != '-' || !readDigits(s, pos + 5, 2, mo) ||
      s[pos + 7] != '-' || !readDigits(s, pos + 8, 2, d))
    return false;
  pos += 10;
  return true;
}
bool readTime(std::string_view s, size_t& pos, int& h, int& mi, int& sec) {
  if (!readDigits(s, pos, 2, h) || pos + 8 > s.size() || s[pos + 2] != ':' || !readDigits(s, pos + 3, 2, mi) ||
      s[pos + 5] != ':' || !readDigits(s, pos + 6, 2, sec))
    return false;
  pos += 8;
  return true;
}
}  // namespace

std::optional<DateTime> parseUniversalSortable(std::string_view text) {
  // The fixed length comes first and makes the two index reads valid.
  if (text.size() != 20 || text[10] != ' ' || text[19] != 'Z') return std::nullopt;
  size_t pos = 0;
  int y, mo, d, h, mi, s;
  if (!readDate(text, pos, y, mo, d)) return std::nullopt;
  pos = 11;
  // Checking the fields here turns a date such as 30 February into an empty result; make would
  // throw.
  if (!readTime(text, pos, h, mi, s) || !validFields(y, mo, d, h, mi, s)) return std::nullopt;
  return DateTime::make(y, mo, d, h, mi, s, 0, DateKind::Utc);
}

// Accepts a date alone or a date and time joined by a space or T, with an optional fraction and a
// closing Z, and blanks around it. Anything left over at the end refuses the whole text.
std::optional<DateTime> parseDateTime(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  size_t pos = 0;
  int y, mo, d, h = 0, mi = 0, s = 0;
  int64_t fraction = 0;
  if (!readDate(text, pos, y, mo, d)) return std::nullopt;
  if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
    ++pos;
    if (!readTime(text, pos, h, mi, s)) return std::nullopt;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      int digits = 0;
      // Seven digits are one tick each, so ".25" reads as 25 and is padded to 2,500,000 ticks. An
      // eighth digit stays unread and fails the end test.
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7) {
        fraction = fraction * 10 + (text[pos++] - '0');
        ++digits;
      }
      if (digits == 0) return std::nullopt;
      for (; digits < 7; ++digits) fraction *= 10;
    }
  }
  DateKind kind = DateKind::Unspecified;
  // A bare date leaves pos at 10, so a Z straight after it is not consumed and the text is
  // refused.
  if (pos < text.size() && text[pos] == 'Z' && pos > 10) {
    kind = DateKind::Utc;
    ++pos;
  }
  if (pos != text.size() || !validFields(y, mo, d, h, mi, s)) return std::nullopt;
  // The fraction is added separately because make goes no finer than milliseconds. It is always
  // below one second, so it cannot carry into the next.
  return DateTime{DateTime::make(y, mo, d, h, mi, s).ticks + fraction, kind};
}

// A local date is stored as its universal reading, so it can be read back under another offset;
// the other kinds keep their ticks unchanged.
int64_t toBinary(DateTime d, TimeSpan utcOffset) {
  switch (d.kind) {
    case DateKind::Local: {
      int64_t stored = d.ticks - utcOffset.ticks;
      // A universal reading before year 1 wraps into the top of the 62-bit range.
      if (stored < 0) stored += kTicksCeiling;
      return static_cast<int64_t>(static_cast<uint64_t>(stored) | kKindLocal);
    }
    case DateKind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(d.ticks) | kKindUtc);
    case DateKind::Unspecified: break;
  }
  return d.ticks;
}

DateTime fromBinary(int64_t value, TimeSpan utcOffset) {
  auto bits = static_cast<uint64_t>(value);
  auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // The local bit is tested first, so a value with both kind bits set reads as local.
  if (bits & kKindLocal) {
    // The last day below 2^62 lies far above kMaxTicks and can only be a wrapped negative. Local
    // midnight on day one at two hours east was stored as 2^62 less two hours; this gives back
    // minus two hours, and the offset brings it to 0.
    if (ticks > kTicksCeiling - DateTime::kTicksPerDay) ticks -= kTicksCeiling;
    ticks += utcOffset.ticks;
    // A time of day stored near year 1 with an offset east of it stays on day one.
    if (ticks < 0) ticks += DateTime::kTicksPerDay;
    if (ticks < 0 || ticks > DateTime::kMaxTicks) throw std::invalid_argument("binary date out of range");
    return DateTime{ticks, DateKind::Local};
  }
  if (ticks > DateTime::kMaxTicks) throw std::invalid_argument("binary date out of range");
  return DateTime{ticks, (bits & kKindUtc) ? DateKind::Utc : DateKind::Unspecified};
}

DateTime SystemClock::utcNow() const { return DateTime{fromChronoNow(), DateKind::Utc}; }

// The offset in force at this moment, daylight saving included, in seconds east of UTC turned into
// ticks. Zero when the conversion fails.
TimeSpan SystemClock::utcOffset() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return TimeSpan{};
  return TimeSpan{static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::kTicksPerSecond};
}

DateTime SystemClock::localNow() const { return DateTime{fromChronoNow() + utcOffset().ticks, DateKind::Local}; }

// Only universal time and the offset are kept; local time is worked out on each call, so the two
// cannot drift apart.
FakeClock::FakeClock(DateTime utcNow, TimeSpan utcOffset) : utc_(utcNow.withKind(DateKind::Utc)), offset_(utcOffset) {}

DateTime FakeClock::localNow() const { return (utc_ + offset_).withKind(DateKind::Local); }

// The reverse of localNow: 10:00 with an offset of two hours is stored as 08:00.
void FakeClock::setLocal(DateTime local) { utc_ = (local - offset_).withKind(DateKind::Utc); }

void FakeClock::advance(double seconds) {
  double t = std::round(seconds * static_cast<double>(TimeSpan::kTicksPerSecond));
  // The negated form also refuses not-a-number. The limits lie just inside the 64-bit range, so
  // both the cast and the negation of ticks below are defined.
  if (!(t > -9.2e18 && t < 9.2e18)) throw std::out_of_range("clock advance out of range");
  // A device clock that runs on stops at the last moment it can show rather than failing every frame after.
  const auto ticks = static_cast<int64_t>(t);
  // The step is cut to the room left before adding, so the sum cannot overflow; going back stops
  // at 0 in the same way.
  utc_.ticks = ticks >= 0 ? utc_.ticks + std::min(ticks, DateTime::kMaxTicks - utc_.ticks)
                          : utc_.ticks - std::min(-ticks, utc_.ticks);
}

}  // namespace engine
