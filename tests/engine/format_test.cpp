/*
 * Checks the engine's text formatting and number parsing, mostly with tables of input and exact
 * expected output. Numbers, dates and time spans go through the placeholders of formatText, format
 * and formatValue, and a LogCapture counts the errors that a bad format string must log. Separate
 * tests cover the digit group separator, rounding to even and the parsers, which return an empty
 * optional for text they refuse. The last test joins both halves: what the formatter writes for a
 * finite number must parse back to the same value.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// One row of a table. The arguments are built in place from plain values, so each row also checks
// the conversion of its C++ types to FormatArg.
struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

// The 123 milliseconds show that fractions are cut, not rounded, to the digits asked for: "ff"
// gives 12 and "fffffff" gives 1230000. One-digit day and month tell "d/M" (1/5) from "dd/MM".
const DateTime kMorning = DateTime::make(2024, 5, 1, 10, 20, 30, 123);
// Has no milliseconds, so "ss.FFF" drops the zeros and the dot with them. Hour 15 tells "HH" (15)
// from "hh" (03).
const DateTime kAfternoon = DateTime::make(2024, 5, 1, 15, 5, 9);
// Hour 0 must read as 12 on the twelve-hour clock, and "yy" of 2009 must keep its zero: 09.
const DateTime kMidnight = DateTime::make(2009, 12, 31);
// No days, 1 hour, 2 minutes, 3 seconds and 500 milliseconds. The zero days are left out by "g"
// (1:02:03.5) but written by "G" (0:01:02:03.5000000).
const TimeSpan kSpan = TimeSpan::make(0, 1, 2, 3, 500);
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Format, Table) {
  // F, N and P round the exact binary value, while a custom pattern rounds the decimal digits:
  // 1.005 is stored slightly below that, so "F2" gives 1.00 but "0.00" gives 1.01. In X the width
  // of the argument's type counts: -1 gives eight digits as int and sixteen as long long. Past the
  // exponent threshold a number stays plain if its own digits reach the units: 1e15 becomes 1E+15,
  // but 1234567890123456 is written out. A result that rounds to zero loses its minus sign.
  const std::vector<FormatCase> cases = {
      // Placeholders, braces and alignment.
      {"plain text", {}, "plain text"},
      {"{0} {1} {0}", {1, "a"}, "1 a 1"},
      {"{{{0}}}", {5}, "{5}"},
      {"{{}}", {}, "{}"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"[{0 , -4 }]", {7}, "[7   ]"},
      {"[{0,6:F2}]", {3.14159}, "[  3.14]"},
      {"[{0,3}]", {"abcd"}, "[abcd]"},
      {"[{0,3}]", {"\xC3\xA9"}, "[  \xC3\xA9]"},
      // Plain values of every argument type.
      {"{0}", {-7}, "-7"},
      {"{0} {1}", {true, false}, "True False"},
      {"{0}{1}{2}", {'x', std::string("y"), std::string_view("z")}, "xyz"},
      {"{0}", {4294967295u}, "4294967295"},
      {"{0}", {std::numeric_limits<unsigned long long>::max()}, "18446744073709551615"},
      {"{0}", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
      {"{0:X}", {"text ignores the spec"}, "text ignores the spec"},
      {"{0:D3}", {true}, "True"},
      // Doubles: shortest round trip, exponent form from 1E+15 up and from 1E-05 down.
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1.5}, "1.5"},
      {"{0}", {100.0}, "100"},
      {"{0}", {-2.5}, "-2.5"},
      {"{0}", {0.1 + 0.2}, "0.30000000000000004"},
      {"{0}", {1.0 / 3}, "0.3333333333333333"},
      {"{0}", {1e14}, "100000000000000"},
      {"{0}", {1e15}, "1E+15"},
      {"{0}", {1234567890123456.0}, "1234567890123456"},
      {"{0}", {123456789012345680.0}, "1.2345678901234568E+17"},
      {"{0}", {0.0001}, "0.0001"},
      {"{0}", {0.00001}, "1E-05"},
      {"{0}", {0.000012345}, "1.2345E-05"},
      {"{0}", {1.7976931348623157e308}, "1.7976931348623157E+308"},
      {"{0}", {5e-324}, "5E-324"},
      {"{0}", {0.0}, "0"},
      {"{0}", {-0.0}, "0"},
      {"{0}", {std::nan("")}, "NaN"},
      {"{0} {1}", {kInf, -kInf}, "Infinity -Infinity"},
      {"{0:F2}", {kInf}, "Infinity"},
      // Floats keep their precision: shortest at single precision, exponent form from 1E+07.
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {static_cast<double>(0.1f)}, "0.10000000149011612"},
      {"{0}", {0.3f}, "0.3"},
      {"{0}", {1234567.0f}, "1234567"},
      {"{0}", {1e7f}, "1E+07"},
      {"{0}", {16777216.0f}, "16777216"},
      {"{0}", {3.4028235e38f}, "3.4028235E+38"},
      // Integer standard specs.
      {"{0:D5}", {42}, "00042"},
      {"{0:D5}", {-42}, "-00042"},
      {"{0:d}", {-5}, "-5"},
      {"{0:D2}", {12345}, "12345"},
      {"{0:X}", {255}, "FF"},
      {"{0:x4}", {255}, "00ff"},
      {"{0:X}", {-1}, "FFFFFFFF"},
      {"{0:X8}", {-255}, "FFFFFF01"},
      {"{0:X}", {-1LL}, "FFFFFFFFFFFFFFFF"},
      {"{0:X}", {0}, "0"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N}", {-1234}, "-1,234.00"},
      {"{0:N0}", {999}, "999"},
      {"{0:F}", {5}, "5.00"},
      {"{0:E2}", {12345}, "1.23E+004"},
      {"{0:P0}", {1}, "100 %"},
      {"{0:G}", {123}, "123"},
      {"{0:G2}", {123456}, "1.2E+05"},
      // Fixed, number, percent: half away from zero on the exact binary value.
      {"{0:F0}", {2.5}, "3"},
      {"{0:F0}", {0.5}, "1"},
      {"{0:F0}", {-2.5}, "-3"},
      {"{0:F0}", {1.49}, "1"},
      {"{0:F2}", {0.125}, "0.13"},
      {"{0:F2}", {1.005}, "1.00"},
      {"{0:F2}", {2.675}, "2.67"},
      {"{0:F3}", {3.14159}, "3.142"},
      {"{0:F}", {1234.5}, "1234.50"},
      {"{0:F2}", {0.0}, "0.00"},
      {"{0:F2}", {-0.001}, "0.00"},
      {"{0:F1}", {9.96}, "10.0"},
      {"{0:F0}", {1e20}, "100000000000000000000"},
      {"{0:F20}", {0.1}, "0.10000000000000000555"},
      {"{0:F2}", {0.1f}, "0.10"},
      {"{0:F9}", {0.1f}, "0.100000001"},
      {"{0:N2}", {1234567.891}, "1,234,567.89"},
      {"{0:N1}", {-1234.5}, "-1,234.5"},
      {"{0:N2}", {999.995}, "1,000.00"},
      {"{0:N0}", {0.4}, "0"},
      {"{0:P0}", {0.5}, "50 %"},
      {"{0:P}", {0.5}, "50.00 %"},
      {"{0:P1}", {0.1234}, "12.3 %"},
      {"{0:P1}", {0.125}, "12.5 %"},
      {"{0:P}", {12.345}, "1,234.50 %"},
      {"{0:P0}", {-0.5}, "-50 %"},
      {"{0:p0}", {0.005}, "1 %"},
      // Exponential and general.
      {"{0:E}", {1054.32179}, "1.054322E+003"},
      {"{0:e}", {-1.0573e-05}, "-1.057300e-005"},
      {"{0:E2}", {1234.5678}, "1.23E+003"},
      {"{0:E0}", {25.0}, "3E+001"},
      {"{0:E}", {0.0}, "0.000000E+000"},
      {"{0:E1}", {9.96}, "1.0E+001"},
      {"{0:G}", {3.141592653589793}, "3.141592653589793"},
      {"{0:G3}", {3.141592653589793}, "3.14"},
      {"{0:G17}", {3.141592653589793}, "3.1415926535897931"},
      {"{0:G1}", {-60.0}, "-6E+01"},
      {"{0:G3}", {123456.0}, "1.23E+05"},
      {"{0:G2}", {0.0001234}, "0.00012"},
      {"{0:G7}", {12345.6789}, "12345.68"},
      {"{0:g}", {1e20}, "1e+20"},
      {"{0:R}", {1.5}, "1.5"},
      // Custom numeric patterns.
      {"{0:0}", {2.5}, "3"},
      {"{0:0}", {7}, "7"},
      {"{0:00}", {7}, "07"},
      {"{0:00}", {123}, "123"},
      {"{0:0}:{1:00}:{2:00}", {1, 5, 9}, "1:05:09"},
      {"{0:00}", {59.7f}, "60"},
      {"{0:0.00}", {1.5}, "1.50"},
      {"{0:#.##}", {1.5}, "1.5"},
      {"{0:#.##}", {0.0}, ""},
      {"{0:0.##}", {0.0}, "0"},
      {"{0:#0.0#}", {-3.14159}, "-3.14"},
      {"{0:0.00}", {-0.001}, "0.00"},
      {"{0:0.00}", {1.005}, "1.01"},
      {"{0:0.0000000000}", {0.1f}, "0.1000000000"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:#,##0.00}", {-1234.5}, "-1,234.50"},
      {"{0:#,#}", {12}, "12"},
      {"{0:0,,.0}", {1234567}, "1.2"},
      {"{0:0,}", {1234567}, "1235"},
      {"{0:0.0,,}", {1234567}, "1234567.0"},
      {"{0:# ### ### ### ### ###}", {1234567}, "   1 234 567"},
      {"{0:# ### ### ### ### ###}", {123}, "     123"},
      {"{0:# ### ### ### ### ###}", {0}, "     "},
      {"{0:0;(0);zero}", {5}, "5"},
      {"{0:0;(0);zero}", {-5}, "(5)"},
      {"{0:0;(0);zero}", {0}, "zero"},
      {"{0:#,##0;(#,##0)}", {-1234}, "(1,234)"},
      {"{0:0.0;minus}", {-0.01}, "0.0"},
      {"{0:0' pts'}", {12}, "12 pts"},
      {"{0:\"<\"0\">\"}", {3}, "<3>"},
      {"{0:\\#0}", {5}, "#5"},
      {"{0:0%}", {0.25}, "25%"},
      {"{0:0.0E+00}", {12345.0}, "1.2E+04"},
      {"{0:0.###E0}", {0.000123}, "1.23E-4"},
      {"{0:0e0}", {5}, "5e0"},
      // Dates: plain is the invariant general form.
      {"{0}", {kMorning}, "05/01/2024 10:20:30"},
      {"{0:G}", {kAfternoon}, "05/01/2024 15:05:09"},
      {"{0:u}", {kMorning}, "2024-05-01 10:20:30Z"},
      {"{0:u}", {kMorning.withKind(DateKind::Local)}, "2024-05-01 10:20:30Z"},
      {"{0:s}", {kMorning}, "2024-05-01T10:20:30"},
      {"{0:d}", {kMorning}, "05/01/2024"},
      {"{0:D}", {kMorning}, "Wednesday, 01 May 2024"},
      {"{0:f}", {kMorning}, "Wednesday, 01 May 2024 10:20"},
      {"{0:F}", {kMorning}, "Wednesday, 01 May 2024 10:20:30"},
      {"{0:g}", {kMorning}, "05/01/2024 10:20"},
      {"{0:t}", {kMorning}, "10:20"},
      {"{0:T}", {kMorning}, "10:20:30"},
      {"{0:M}", {kMorning}, "May 01"},
      {"{0:y}", {kMorning}, "2024 May"},
      {"{0:r}", {kMorning}, "Wed, 01 May 2024 10:20:30 GMT"},
      {"{0:o}", {kMorning.withKind(DateKind::Utc)}, "2024-05-01T10:20:30.1230000Z"},
      {"{0:o}", {kMorning}, "2024-05-01T10:20:30.1230000"},
      {"{0:yyyy-MM-dd HH:mm:ss.fff}", {kMorning}, "2024-05-01 10:20:30.123"},
      {"{0:d/M/yy h:m:s tt}", {kMorning}, "1/5/24 10:20:30 AM"},
      {"{0:hh:mm tt}", {kAfternoon}, "03:05 PM"},
      {"{0:h t}", {kMidnight}, "12 A"},
      {"{0:yy yyy yyyy}", {kMidnight}, "09 2009 2009"},
      {"{0:yyyy}", {DateTime::minValue()}, "0001"},
      {"{0:dddd, MMMM dd}", {kMorning}, "Wednesday, May 01"},
      {"{0:ddd MMM}", {kMidnight}, "Thu Dec"},
      {"{0:'Day' d}", {kMorning}, "Day 1"},
      {"{0:HH\\h}", {kMorning}, "10h"},
      {"{0:%d}", {kMorning}, "1"},
      {"{0:%f}", {kMorning}, "1"},
      {"{0:ff fffffff}", {kMorning}, "12 1230000"},
      {"{0:HH:mm:ss.FFF}", {kAfternoon}, "15:05:09"},
      {"{0:ss.FFFF}", {kMorning}, "30.123"},
      {"{0:yyyyMMddTHHmmss}", {kMorning}, "20240501T102030"},
      {"{0:'a\\'b' \"at\" HH--mm}", {kMorning}, "a'b at 10--20"},  // a backslash escapes inside quotes too
      {"{0:KK|}", {kMorning.withKind(DateKind::Utc)}, "ZZ|"},
      // Time spans.
      {"{0}", {TimeSpan::make(0, 1, 2, 3)}, "01:02:03"},
      {"{0}", {TimeSpan::make(1, 2, 3, 4, 500)}, "1.02:03:04.5000000"},
      {"{0}", {TimeSpan::fromMinutes(-90)}, "-01:30:00"},
      {"{0}", {TimeSpan{1}}, "00:00:00.0000001"},
      {"{0}", {TimeSpan{}}, "00:00:00"},
      {"{0:c}", {TimeSpan::make(-3, 0, 0, 0)}, "-3.00:00:00"},
      {"{0:g}", {kSpan}, "1:02:03.5"},
      {"{0:G}", {kSpan}, "0:01:02:03.5000000"},
      {"{0:hh\\:mm\\:ss}", {kSpan}, "01:02:03"},
      {"{0:mm':'ss'.'ff}", {kSpan}, "02:03.50"},
      {"{0:%d}", {TimeSpan::make(12, 0, 0, 0)}, "12"},
      {"{0:ddd}", {TimeSpan::make(12, 0, 0, 0)}, "012"},
      {"{0:%h}", {TimeSpan::fromHours(-5)}, "5"},
      {"{0:'a\\'\"h\"hh}", {kSpan}, "a\\h01"},  // in a span's quotes a backslash is itself
  };
  // One capture spans the whole table, as no row here may log an error.
  LogCapture log;
  for (const auto& c : cases) {
    // The vector is passed as a span, since the number of arguments differs from row to row and
    // the variadic format cannot take them.
    EXPECT_EQ(formatText(c.format, std::span<const FormatArg>(c.args)), c.expected) << "format: " << c.format;
  }
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// A faulty placeholder comes out as written, with one error line naming the format string.
TEST(Format, BadFormatStringsAreCopiedAndLogged) {
  // Only the faulty placeholder is copied; good ones beside it are still filled in, as in "{x}
  // {0}". Whether a spec is valid depends on the argument: "hh:mm" works for a date, but a time
  // span needs the colon escaped or quoted, and "D" takes integers but not 1.5. The last row has
  // two faults and still logs one line.
  const std::vector<FormatCase> cases = {
      {"{1}", {5}, "{1}"},
      {"a {0", {5}, "a {0"},
      {"a } b {0}", {5}, "a } b 5"},
      {"{x} {0}", {5}, "{x} 5"},
      {"{0,} {0}", {5}, "{0,} 5"},
      {"{0:{1}}", {5}, "{0:{1}}"},
      {"{-1}", {5}, "{-1}"},
      {"{0:Q}", {5}, "{0:Q}"},
      {"{0:C}", {5}, "{0:C}"},
      {"{0:D}", {1.5}, "{0:D}"},
      {"{0:X2}", {1.5f}, "{0:X2}"},
      {"{0:F1000}", {1.5}, "{0:F1000}"},
      {"{0:Q}", {kMorning}, "{0:Q}"},
      {"{0:ffffffff}", {kMorning}, "{0:ffffffff}"},
      {"{0:HH 'open}", {kMorning}, "{0:HH 'open}"},
      {"{0:zzz}", {kMorning}, "{0:zzz}"},
      {"{0:hh:mm}", {kSpan}, "{0:hh:mm}"},
      {"{0:hhh}", {kSpan}, "{0:hhh}"},
      {"{0:x}", {kSpan}, "{0:x}"},
      {"{0:'open}", {kSpan}, "{0:'open}"},
      {"{0:HH 'a\\'}", {kMorning}, "{0:HH 'a\\'}"},
      {"{0:HH\\}", {kMorning}, "{0:HH\\}"},
      {"{0:hh%}", {kSpan}, "{0:hh%}"},
      {"{0:%%}", {kMorning}, "{0:%%}"},
      {"{5} and {6} of {0}", {1}, "{5} and {6} of 1"},
  };
  for (const auto& c : cases) {
    // A new capture for each row, so that the count starts at zero.
    LogCapture log;
    EXPECT_EQ(formatText(c.format, std::span<const FormatArg>(c.args)), c.expected) << "format: " << c.format;
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "format: " << c.format;
    // Counts only the errors that contain the format string, so the one line must show which
    // format is at fault.
    EXPECT_EQ(log.count(LogLevel::Error, c.format), 1) << "format: " << c.format;
  }
}

TEST(Format, VariadicAndSingleValue) {
  // "P0" multiplies by 100, so 0.25 becomes 25 %.
  EXPECT_EQ(format("{0} has {1:N0} coins ({2:P0})", "Ann", 12500, 0.25), "Ann has 12,500 coins (25 %)");
  EXPECT_EQ(format("no arguments"), "no arguments");
  EXPECT_EQ(formatText("{0}-{1}", {1u, 2L}), "1-2");
  EXPECT_EQ(formatValue(3.14159, "F2"), "3.14");
  EXPECT_EQ(formatValue(kMorning, "HH:mm"), "10:20");
  LogCapture log;
  // With a single value there is no placeholder to copy, so a bad spec falls back to the plain
  // form of the value. The error is logged all the same.
  EXPECT_EQ(formatValue(1.5, "D"), "1.5");
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST(Format, AnotherGroupSeparatorChangesOnlyTheDigitGroups) {
  // Sets only the group separator; the decimal point keeps its default.
  const NumberStyle spaced{.groupSeparator = " "};
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* spaced;
    const char* invariant;
  } cases[] = {
      {"{0:N0}", {12345}, "12 345", "12,345"},
      {"{0:N2}", {-1234567.891}, "-1 234 567.89", "-1,234,567.89"},
      {"{0:P1}", {12.3456}, "1 234.6 %", "1,234.6 %"},
      {"{0:#,##0}", {1234567}, "1 234 567", "1,234,567"},
      {"{0:#,0.00}", {9876.5f}, "9 876.50", "9,876.50"},
      {"{0:N0}|{1}|{2:F1}|{3:D6}", {999, 12345, 1234.56, 42}, "999|12345|1234.6|000042", "999|12345|1234.6|000042"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatText(c.format, std::span<const FormatArg>(c.args), spaced), c.spaced) << c.format;
    // Run again without a style, to show that the default is the comma and that the call before
    // left nothing behind.
    EXPECT_EQ(formatText(c.format, std::span<const FormatArg>(c.args)), c.invariant) << c.format;
  }
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. This differs from the "F0"
// format, which takes halves away from zero and gives 3 for 2.5.
TEST(Format, RoundHalfEven) {
  const std::vector<std::pair<double, double>> cases = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {7.0, 7},
      {4503599627370497.0, 4503599627370497.0},
  };
  // The largest input is 2^52 + 1, where doubles have no fraction left. Adding 0.5 and cutting off
  // would turn it into 4503599627370498, so it must come back unchanged.
  for (auto [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(Format, ParseIntegers) {
  struct Case {
    const char* text;
    // Empty means that the text must be refused. The type is wider than the 32-bit result, so one
    // type holds every expected value.
    std::optional<int64_t> value;
  };
  // Spaces around the number and leading zeros are accepted, but the whole text must be one
  // number: "12a", "1 2" and "1,000" are refused, not read up to the first bad character. A value
  // one past either end of the range is refused too and does not wrap around.
  const std::vector<Case> int32Cases = {
      {"42", 42},
      {" -42 ", -42},
      {"+7", 7},
      {"\t12\n", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"", {}},
      {"  ", {}},
      {"-", {}},
      {"1.0", {}},
      {"1,000", {}},
      {"12a", {}},
      {"- 5", {}},
      {"+-1", {}},
      {"0x10", {}},
      {"1 2", {}},
      {"99999999999999999999999", {}},
  };
  for (const auto& c : int32Cases) {
    auto v = parseInt(c.text);
    EXPECT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    // EXPECT_EQ does not stop the test, so the values are compared only when both exist. The line
    // above has already reported a mismatch.
    if (v && c.value) {
      EXPECT_EQ(*v, *c.value) << c.text;
    }
  }
  EXPECT_EQ(parseInt16("32767"), int16_t{32767});
  EXPECT_EQ(parseInt16("-32768"), int16_t{-32768});
  // One past the largest value; a plain cast to 16 bits would have turned it into -32768.
  EXPECT_EQ(parseInt16("32768"), std::nullopt);
  EXPECT_EQ(parseInt16("-32769"), std::nullopt);
  EXPECT_EQ(parseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  // The limit comes from numeric_limits because the literal without its sign would not fit into
  // int64_t.
  EXPECT_EQ(parseInt64(" -9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(parseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parseInt64("-9223372036854775809"), std::nullopt);
}

TEST(Format, ParseFloatingPoint) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Too small and too large are treated differently: 1e-400 becomes 0, but 1e400 is refused and
  // does not become infinity. Infinity must be spelled out, in any case shown here, and "inf" is
  // refused. Unlike a C parser, this one also refuses hexadecimal numbers.
  const std::vector<Case> cases = {
      {"1.5", 1.5},    {" -0.25 ", -0.25},   {".5", 0.5},        {"5.", 5.0},
      {"+3", 3.0},     {"0.1", 0.1},         {"1e3", 1000.0},    {"1E+15", 1e15},
      {"1E-05", 1e-5}, {"-2.5e-3", -0.0025}, {"Infinity", kInf}, {"-infinity", -kInf},
      {"1e-400", 0.0}, {"1,5", {}},          {"1.2.3", {}},      {"", {}},
      {".", {}},       {"e5", {}},           {"1e", {}},         {"1e+", {}},
      {"1e400", {}},   {"-1e400", {}},       {"0x1p3", {}},      {"abc", {}},
      {"inf", {}},     {"1.5f", {}},         {"1 .5", {}},       {"--1", {}},
  };
  for (const auto& c : cases) {
    auto v = parseDouble(c.text);
    EXPECT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v && c.value) {
      EXPECT_EQ(*v, *c.value) << c.text;
    }
  }
  // Checked on its own because NaN is not equal to itself, so a table row with EXPECT_EQ would
  // fail.
  auto nan = parseDouble(" NaN ");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));

  EXPECT_EQ(parseFloat("0.1"), 0.1f);
  EXPECT_EQ(parseFloat("3.4028235e38"), 3.4028235e38f);
  // Fits a double but lies above the largest float, 3.4028235e38, so the range of the result type
  // decides.
  EXPECT_EQ(parseFloat("3.5e38"), std::nullopt);
  // Too small for a float, which gives zero as it does for doubles.
  EXPECT_EQ(parseFloat("1e-50"), 0.0f);
  EXPECT_EQ(parseFloat("x"), std::nullopt);
}

// Whatever the formatter writes for a double reads back to the same double.
TEST(Format, PlainDoublesReadBack) {
  // Chosen for the edges: numbers with no exact binary form, the smallest and largest doubles, and
  // both sides of the switch to exponent form.
  std::vector<double> values = {0.1,
                                1.0 / 3,
                                2.0 / 3,
                                1e15,
                                1e16,
                                123456789.123,
                                5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                -98765.4321e-10,
                                0.00001,
                                9007199254740993.0};
  // A fixed start, so each run tests the same 200 bit patterns and a failure can be repeated. The
  // unsigned multiplication below wraps around by definition.
  uint64_t bits = 0x3FF0000000000001ULL;
  for (int i = 0; i < 200; ++i) {
    bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
    double v;
    // Copies the bits into a double, which spreads the values over the whole exponent range.
    // Reading them through a cast pointer would be undefined.
    std::memcpy(&v, &bits, sizeof v);
    // Some patterns are NaN or infinity. NaN would never compare equal, so only finite values are
    // kept.
    if (std::isfinite(v)) values.push_back(v);
  }
  for (double v : values) {
    std::string text = format("{0}", v);
    EXPECT_EQ(parseDouble(text), v) << text;
    // Formatted as a float, the text has only the digits needed at single precision, so it must be
    // read back with parseFloat and not with parseDouble.
    std::string single = format("{0}", static_cast<float>(v));
    // Many of the doubles are too large for a float and have no finite value to read back.
    if (std::isfinite(static_cast<float>(v))) {
      EXPECT_EQ(parseFloat(single), static_cast<float>(v)) << single;
    }
  }
}

}  // namespace
}  // namespace engine
