#pragma once
// Composite text formatting ("{0,-8:F2}") and number parsing in the invariant culture. A bad format
// string never throws: the faulty placeholder is copied to the output as written and one error line
// naming the format string goes to the log. Anything that rounds to zero prints without a minus sign.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/datetime.h"

namespace engine {

// One value for the formatter. Built implicitly from the usual scalar, text and date types; copies
// any text it is given.
class FormatArg {
 public:
  enum class Type { Signed, Unsigned, Floating, Bool, Text, Date, Span };

  FormatArg(int v) : type_(Type::Signed), bits_(32), signed_(v) {}
  FormatArg(long v) : type_(Type::Signed), bits_(8 * sizeof(long)), signed_(v) {}
  FormatArg(long long v) : type_(Type::Signed), bits_(64), signed_(v) {}
  FormatArg(unsigned v) : type_(Type::Unsigned), bits_(32), unsigned_(v) {}
  FormatArg(unsigned long v) : type_(Type::Unsigned), bits_(8 * sizeof(long)), unsigned_(v) {}
  FormatArg(unsigned long long v) : type_(Type::Unsigned), bits_(64), unsigned_(v) {}
  FormatArg(float v) : type_(Type::Floating), single_(true), floating_(v) {}
  FormatArg(double v) : type_(Type::Floating), floating_(v) {}
  FormatArg(bool v) : type_(Type::Bool), bool_(v) {}
  FormatArg(char c) : type_(Type::Text), text_(1, c) {}
  FormatArg(const char* s) : type_(Type::Text), text_(s ? s : "") {}
  FormatArg(std::string s) : type_(Type::Text), text_(std::move(s)) {}
  FormatArg(std::string_view s) : type_(Type::Text), text_(s) {}
  FormatArg(DateTime d) : type_(Type::Date), date_(d) {}
  FormatArg(TimeSpan s) : type_(Type::Span), span_(s) {}

  Type type() const { return type_; }
  // Width in bits of an integer argument (hex of a negative value is two's complement at this width).
  int bits() const { return bits_; }
  bool isSinglePrecision() const { return single_; }
  int64_t signedValue() const { return signed_; }
  uint64_t unsignedValue() const { return unsigned_; }
  double floatingValue() const { return floating_; }
  bool boolValue() const { return bool_; }
  const std::string& text() const { return text_; }
  DateTime date() const { return date_; }
  TimeSpan span() const { return span_; }

 private:
  Type type_;
  int bits_ = 0;
  bool single_ = false;
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  double floating_ = 0;
  bool bool_ = false;
  std::string text_;
  DateTime date_;
  TimeSpan span_;
};

// Placeholders: {index[,alignment][:spec]}; "{{" and "}}" stand for single braces. A positive alignment
// pads on the left, a negative one on the right, counting UTF-8 code points.
//
// Plain values: integers in decimal; bool as True/False; doubles as the shortest text that reads back
// to the same value (floats: the shortest at single precision), in exponent form (1E+15, 1E-05) when the
// decimal exponent is -5 or less, or at least 15 (7 for floats) and at least the number of significant
// digits; NaN, Infinity, -Infinity; dates as
// MM/dd/yyyy HH:mm:ss; time spans as [-][d.]hh:mm:ss[.fffffff].
//
// Number specs: D, X/x (integers only), F, N, P (" %" suffix), E (three exponent digits), G, R, each
// with an optional precision, or a custom pattern of 0 # . , % E0 E+0 'text' "text" \c and ; sections.
// Standard specs round the exact value of a double half away from zero (1.005 F2 is 1.00, 2.5 F0 is 3);
// custom patterns first take 15 significant digits of a double (7 of a float), then round the same way.
// Literals in a custom pattern are kept, also those left of the first digit: 1234567 with
// "# ### ### ### ### ###" gives "   1 234 567", and 0 gives five spaces.
//
// Date specs: the standard letters d D f F g G m M o O r R s t T u y Y (invariant patterns; u and s show
// the reading as it is), or custom patterns of yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s
// f..fffffff F..FFFFFFF tt t g K : / 'text' "text" \c %c. K writes Z for a Utc date and nothing
// otherwise; z is not supported. Time-span specs: c t T g G, or custom d h hh m mm s ss f.. F.. with
// literals quoted or escaped. Text, chars and bools ignore the spec.
std::string formatText(std::string_view format, std::initializer_list<FormatArg> args);
std::string formatText(std::string_view format, std::span<const FormatArg> args);

// What a caller may change of the invariant culture's numbers: the digit-group separator that N, P and
// custom patterns with "," write (the invariant ","; a space gives "12 345").
struct NumberStyle {
  std::string_view groupSeparator = ",";
};
std::string formatText(std::string_view format, std::span<const FormatArg> args, const NumberStyle& style);

// Call it qualified (engine::format) to keep clear of std::format.
template <class... A>
std::string format(std::string_view f, const A&... a) {
  return formatText(f, std::initializer_list<FormatArg>{FormatArg(a)...});
}

// One value with a spec as in "{0:spec}". A bad spec is logged and the value is given in its plain form.
std::string formatValue(const FormatArg& value, std::string_view spec);

// Nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

// Number parsing in the invariant culture: optional white space around, an optional leading + or -,
// then digits. Floating point also takes a "." with digits on either side, an exponent (e or E, sign,
// digits) and Infinity / NaN in any case. No group separators. Out of range fails; a floating value
// too small for the type reads as zero.
std::optional<int16_t> parseInt16(std::string_view text);
std::optional<int32_t> parseInt(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// The device culture's order of names: alphabetical with letter case ignored, case deciding only between
// names that are otherwise equal (lower case first). Negative, zero or positive, as a three-way compare.
int cultureCompare(std::string_view a, std::string_view b);

}  // namespace engine
