/*
 * Turns numbers, dates, time spans, booleans and text into strings according to short format
 * specs, and parses numbers back from text. A composite format string is split into literal text
 * and brace placeholders; each placeholder picks an argument, and the argument's type picks the
 * formatter. Most number formats go through one decimal form, a digit string with a scale, which
 * is rounded first and then laid out as fixed, general, exponential or custom text. Date and
 * time-span patterns share one scanner that hands runs of equal letters to a type-specific
 * callback. Formatters append to a caller's string and return false for a spec they can't read;
 * the public functions log that and still return text. Parsers return an empty optional instead of
 * logging.
 */
#include "engine/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kMaxPrecision = 999;
constexpr int kDoubleGeneralDigits = 15;
constexpr int kSingleGeneralDigits = 7;
constexpr int kDoubleCustomDigits = 15;
constexpr int kSingleCustomDigits = 7;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Pads on the left with zeros but never cuts: 7 with minDigits 3 gives "007", 1234 with 3 stays
// "1234". The 24-byte buffer is enough for the 20 digits of the largest uint64_t.
void appendPadded(std::string& out, uint64_t value, int minDigits) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  for (int n = static_cast<int>(r.ptr - buf); n < minDigits; ++n) out += '0';
  out.append(buf, r.ptr);
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: 0.d1d2d3... x 10^scale, with no leading or trailing zero digit.
// Zero has no digits and scale 0.
struct Decimal {
  // Kept even when the digits are empty, so showsMinus decides whether the sign is written.
  bool negative = false;
  std::string digits;
  // Place of the decimal point counted from the first digit: 123.45 is "12345" with scale 3, 1200
  // is "12" with scale 4, 0.0012 is "12" with scale -2.
  int scale = 0;
};

// Restores the Decimal invariant after digits were read or cut. The scale is counted from the
// front, so dropping zeros at the back doesn't change the value; only a number left without digits
// needs its scale reset.
void trimTrailingZeros(Decimal& n) {
  size_t last = n.digits.find_last_not_of('0');
  n.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (n.digits.empty()) n.scale = 0;
}

Decimal fromInteger(bool negative, uint64_t magnitude) {
  Decimal n;
  n.negative = negative;
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  n.digits.assign(buf, r.ptr);
  // Set before trimming, while the length still equals the number of integer digits: 1200 gets
  // scale 4 and then loses its two zeros.
  n.scale = static_cast<int>(n.digits.size());
  trimTrailingZeros(n);
  return n;
}

// Reads the "[-]d[.ddd]e[+-]xx" text of std::to_chars in scientific form.
Decimal fromScientific(const char* p, const char* end) {
  Decimal n;
  if (p < end && *p == '-') {
    n.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') n.digits += *p;
  int exponent = 0;
  if (p < end) {
    ++p;
    bool negativeExponent = p < end && *p == '-';
    // std::from_chars takes no leading plus for an integer, so either sign is skipped here and the
    // minus is applied afterwards.
    if (p < end && (*p == '+' || *p == '-')) ++p;
    std::from_chars(p, end, exponent);
    if (negativeExponent) exponent = -exponent;
  }
  // Scientific text has one digit before the point, a Decimal has none, hence the extra one:
  // 1.5e+02 becomes 0.15 x 10^3.
  n.scale = exponent + 1;
  trimTrailingZeros(n);
  return n;
}

// Every digit of the double's exact binary value.
Decimal exactDecimal(double v) {
  // v = m * 2^(e - 53) with m below 2^53: at most 17 + 0.7 * (53 - e) significant digits when that is
  // positive, 17 + 0.31 * (e - 53) otherwise, and never more than 767.
  int e = 0;
  // For 1.0 frexp gives e = 1, so k = 52 and 18 + 373 / 10 = 55 digits are requested. Asking for
  // too many is harmless, since the surplus zeros are trimmed; too few would make to_chars round,
  // and later rounding would then act on an already rounded number.
  std::frexp(v, &e);
  int k = 53 - e;
  int significant = k > 0 ? 18 + (7 * k + 9) / 10 : 18 + (-k * 31 + 99) / 100;
  significant = std::min(significant, 767);
  // Room for 767 digits plus the sign, the point and the exponent.
  char buf[800];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
  return fromScientific(buf, r.ptr);
}

// The shortest digits that read back to the same double (or float).
Decimal shortestDecimal(double v, bool single) {
  char buf[64];
  // The narrowing to float matters: 0.1f gives "1e-01", while the same value printed as a double
  // needs many more digits to be told from its neighbours.
  auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                  : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  return fromScientific(buf, r.ptr);
}

// Keeps the first `pos` digits, rounding half away from zero on the digits dropped.
void roundAt(Decimal& n, int pos) {
  if (pos < 0) pos = 0;
  // Nothing to drop. The digits may be fewer than asked for; the append functions write the
  // missing zeros themselves.
  if (pos >= static_cast<int>(n.digits.size())) return;
  bool up = n.digits[static_cast<size_t>(pos)] >= '5';
  n.digits.resize(static_cast<size_t>(pos));
  if (up) {
    // The carry runs through trailing nines, which become zeros and so are dropped: "1996" cut to
    // three digits is "199", and rounding up leaves "2".
    size_t i = n.digits.size();
    while (i > 0 && n.digits[i - 1] == '9') --i;
    // All kept digits were nines, or none were kept. The carry makes a new leading digit, so the
    // point moves one place: 9.96 cut to two digits turns from "99" with scale 1 into "1" with
    // scale 2, which is 10.
    if (i == 0) {
      n.digits = "1";
      ++n.scale;
    } else {
      n.digits.resize(i);
      ++n.digits[i - 1];
    }
  }
  trimTrailingZeros(n);
}

// Must be asked after rounding: -0.001 with two decimals has no digits left and prints as "0.00"
// without a sign.
bool showsMinus(const Decimal& n) { return n.negative && !n.digits.empty(); }

// Writes the letter, the sign and the zero-padded magnitude. A minus is written whatever plusSign
// says; plusSign only governs exponents of zero and above.
void appendExponent(std::string& out, int value, char letter, int minDigits, bool plusSign) {
  out += letter;
  if (value < 0) {
    out += '-';
    value = -value;
  } else if (plusSign) {
    out += '+';
  }
  appendPadded(out, static_cast<uint64_t>(value), minDigits);
}

// Digits in plain form unless the decimal point lies beyond maxDigits or more than three zeros left of
// the first digit. `n` is already rounded.
void appendGeneral(std::string& out, const Decimal& n, int maxDigits, char expLetter) {
  if (showsMinus(n)) out += '-';
  int digPos = n.scale;
  bool scientific = false;
  // Scale -3 is still plain, so 0.0001 prints in full and 0.00001 becomes "1E-05". At the other
  // end 123456 rounded to three digits has scale 6, above 3, and becomes "1.23E+05". In scientific
  // form digPos is set to 1 to put one digit before the point.
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  size_t d = 0;
  if (digPos > 0) {
    do {
      // Integer places past the last stored digit are the zeros that trimming removed.
      out += d < n.digits.size() ? n.digits[d++] : '0';
    } while (--digPos > 0);
  } else {
    out += '0';
  }
  if (d < n.digits.size() || digPos < 0) {
    out += '.';
    for (; digPos < 0; ++digPos) out += '0';
    // `d` stands on the first digit not yet written, so the rest of the string is exactly the
    // fraction. With no zeros or digits to show the point is left out as well.
    out.append(n.digits, d, std::string::npos);
  }
  if (scientific) appendExponent(out, n.scale - 1, expLetter, 2, true);
}

// `group` is the digit-group separator; empty: no grouping.
void appendFixed(std::string& out, Decimal n, int decimals, std::string_view group) {
  // The cut is counted from the first significant digit, so the integer places have to be added:
  // 123.456 with two decimals keeps 3 + 2 = 5 digits. `n` is taken by value because this changes
  // it, and the sign test below relies on the rounded digits.
  roundAt(n, n.scale + decimals);
  if (showsMinus(n)) out += '-';
  int size = static_cast<int>(n.digits.size());
  if (n.scale <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < n.scale; ++i) {
      out += i < size ? n.digits[static_cast<size_t>(i)] : '0';
      // Integer digits still to come after this one. For 1234567 that is 6 after the first digit
      // and 3 after the fourth, giving "1,234,567" with a comma as separator.
      int left = n.scale - 1 - i;
      if (!group.empty() && left > 0 && left % 3 == 0) out += group;
    }
  }
  if (decimals > 0) {
    out += '.';
    for (int k = 0; k < decimals; ++k) {
      // Negative for zeros between the point and the first digit: 0.05 has scale -1, so k = 0
      // gives index -1 and writes '0', and k = 1 gives index 0 and writes '5'.
      int i = n.scale + k;
      out += i >= 0 && i < size ? n.digits[static_cast<size_t>(i)] : '0';
    }
  }
}

void appendExponential(std::string& out, Decimal n, int decimals, char letter) {
  // One digit stands before the point, so `decimals` digits after it need one more kept.
  roundAt(n, decimals + 1);
  if (showsMinus(n)) out += '-';
  out += n.digits.empty() ? '0' : n.digits[0];
  if (decimals > 0) {
    out += '.';
    for (int i = 1; i <= decimals; ++i)
      out += i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<size_t>(i)] : '0';
  }
  // Zero has scale 0, and scale - 1 would show an exponent of -1, so it is handled apart. At least
  // three exponent digits are written: 1234.5 with two decimals gives "1.23E+003".
  appendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true);
}

// ---------------------------------------------------------------------------------------------
// Standard specs: one ASCII letter and an optional precision. Anything else is a custom pattern.
enum class SpecKind { Standard, Custom, Bad };
// The defaults are what an empty spec means: general format with no precision.
struct StandardSpec {
  char letter = 'G';
  int precision = -1;  // -1: none given
};

// Decides only on shape: "F2" is standard, "F2x" and "0.00" are custom, "F1000" is bad. Whether
// the letter means anything for the value's type is left to the caller, so "Q" comes back as
// standard and is refused later.
SpecKind parseSpec(std::string_view spec, StandardSpec& out) {
  out = StandardSpec{};
  if (spec.empty()) return SpecKind::Standard;
  char c = spec[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return SpecKind::Custom;
  long long precision = 0;
  for (size_t i = 1; i < spec.size(); ++i) {
    if (!isDigit(spec[i])) return SpecKind::Custom;
    // Stops growing once above the limit, so a long run of digits can't overflow. The loop still
    // goes on, because a later character that is no digit makes the whole spec a custom pattern.
    if (precision <= kMaxPrecision) precision = precision * 10 + (spec[i] - '0');
  }
  if (precision > kMaxPrecision) return SpecKind::Bad;
  out.letter = c;
  // Tells "F" (-1, use the default) from "F0" (no decimals).
  out.precision = spec.size() == 1 ? -1 : static_cast<int>(precision);
  return SpecKind::Standard;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char expLetterFor(char specLetter) { return specLetter >= 'a' && specLetter <= 'z' ? 'e' : 'E'; }

// F, N, P and E on exact digits; false for any other letter.
bool appendFloatingStandard(std::string& out, const Decimal& exact, StandardSpec s, const NumberStyle& style) {
  // Omitted precision means two decimals for F, N and P and six for E. F passes an empty
  // separator, which turns grouping off.
  switch (upper(s.letter)) {
    case 'F': appendFixed(out, exact, s.precision < 0 ? 2 : s.precision, {}); return true;
    case 'N': appendFixed(out, exact, s.precision < 0 ? 2 : s.precision, style.groupSeparator); return true;
    case 'P': {
      Decimal hundredfold = exact;
      // Multiplies by a hundred by moving the point, without touching the digits: 0.1234 goes from
      // scale 0 to 2 and prints as "12.34 %". Zero is skipped because its scale has to stay 0.
      if (!hundredfold.digits.empty()) hundredfold.scale += 2;
      appendFixed(out, hundredfold, s.precision < 0 ? 2 : s.precision, style.groupSeparator);
      out += " %";
      return true;
    }
    // The letter is passed as written, so 'e' gives a lower-case exponent mark.
    case 'E': appendExponential(out, exact, s.precision < 0 ? 6 : s.precision, s.letter); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Custom numeric patterns.

// After a quote or a backslash `ch` read at f[src - 1] of a custom number pattern: the position past the quoted
// text and its closing quote (or the end), or past the escaped character. Copies the literal text to `out`
// when given.
size_t pastNumberLiteral(std::string_view f, size_t src, char ch, std::string* out) {
  // An unclosed quote makes find return npos, and a backslash at the very end points one past the
  // text; the clamp to f.size() covers both.
  size_t end = std::min(ch == '\\' ? src + 1 : f.find(ch, src), f.size());
  if (out) out->append(f.substr(src, end - src));
  // A closing quote is stepped over without being copied. An escaped character has no closer, and
  // neither has an unclosed quote.
  return ch == '\\' || end == f.size() ? end : end + 1;
}

// Start of the section for a positive (0), negative (1) or zero (2) value; the first section when the
// wanted one is missing or empty.
size_t findSection(std::string_view f, int section) {
  // In "0;(0);-" section 1 starts at 2 and section 2 at 6. In "0;;-" section 1 is empty, so the
  // result is 0. Since 0 is the start of the first section, callers can compare the result with 0
  // to see whether the fallback was taken.
  if (section == 0) return 0;
  size_t src = 0;
  while (src < f.size()) {
    char ch = f[src++];
    switch (ch) {
      case '\'':
      case '"':
      // Quoted and escaped text is skipped so that a ';' inside it doesn't count as a section
      // break.
      case '\\': src = pastNumberLiteral(f, src, ch, nullptr); break;
      case ';':
        if (--section != 0) break;
        if (src < f.size() && f[src] != ';') return src;
        return 0;
      default: break;
    }
  }
  return 0;
}

struct SectionLayout {
  int digitCount = 0;       // '0' and '#' placeholders
  int decimalPos = -1;      // placeholders left of the decimal point
  int firstZero = INT_MAX;  // index of the first '0'
  int lastZero = 0;         // one past the index of the last '0'
  int scaleAdjust = 0;      // powers of ten from % and from commas right before the point
  bool scientific = false;
  bool grouping = false;
};

// First pass over a section. Rounding, zero filling and grouping depend on the whole layout, so it
// is measured here before formatCustomNumber writes anything. Both passes must step over literals
// and exponents alike, or the counts would not fit the text.
SectionLayout scanSection(std::string_view f, size_t section) {
  SectionLayout s;
  int commaPos = -1;
  int commaCount = 0;
  size_t src = section;
  while (src < f.size() && f[src] != ';') {
    char ch = f[src++];
    switch (ch) {
      case '#': ++s.digitCount; break;
      case '0':
        if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
        ++s.digitCount;
        s.lastZero = s.digitCount;
        break;
      case '.':
        if (s.decimalPos < 0) s.decimalPos = s.digitCount;
        break;
      case ',':
        // A comma counts only after a placeholder and before the point. Repeated commas at the
        // same position are added up, because they may turn out to be divisors: "0,," has commaPos
        // 1 and commaCount 2, which gives scaleAdjust -6 and shows 1234567 as "1".
        if (s.digitCount > 0 && s.decimalPos < 0) {
          if (commaPos >= 0) {
            if (commaPos == s.digitCount) {
              ++commaCount;
              break;
            }
            // Placeholders came between this comma and the previous one, so the previous one can't
            // stand right before the point and must mean grouping.
            s.grouping = true;
          }
          commaPos = s.digitCount;
          commaCount = 1;
        }
        break;
      case '%': s.scaleAdjust += 2; break;
      case '\'':
      case '"':
      case '\\': src = pastNumberLiteral(f, src, ch, nullptr); break;
      case 'E':
      case 'e':
        // An E is an exponent only if a zero follows, directly or after a sign; otherwise it is
        // plain text. The zeros are skipped here so that they aren't counted as digit
        // placeholders.
        if ((src < f.size() && f[src] == '0') ||
            (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
          while (++src < f.size() && f[src] == '0') {}
          s.scientific = true;
        }
        break;
      default: break;
    }
  }
  if (s.decimalPos < 0) s.decimalPos = s.digitCount;
  if (commaPos >= 0) {
    // Commas right before the decimal point divide by a thousand each; elsewhere they turn on grouping.
    if (commaPos == s.decimalPos) s.scaleAdjust -= commaCount * 3;
    else s.grouping = true;
  }
  return s;
}

// Picks the section by sign, rounds to its placeholders, then walks the pattern a second time and
// fills in digits. The rounding comes first because it can change both the section and the number
// of integer digits.
std::string formatCustomNumber(Decimal n, std::string_view f, const NumberStyle& style) {
  size_t section = findSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
  SectionLayout s;
  while (true) {
    s = scanSection(f, section);
    if (!n.digits.empty()) {
      n.scale += s.scaleAdjust;
      // Scientific patterns keep as many digits as there are placeholders. Others keep the integer
      // digits plus the fraction placeholders: 3.14159 with "0.00" has scale 1 and 3 - 1 fraction
      // places, so three digits stay.
      roundAt(n, s.scientific ? s.digitCount : n.scale + s.digitCount - s.decimalPos);
      if (n.digits.empty()) {
        // Rounded to zero: the zero section, if there is one, takes over.
        size_t zero = findSection(f, 2);
        if (zero != section) {
          section = zero;
          // The next pass finds no digits, skips the scaling and rounding and leaves the loop, so
          // a section changes at most once.
          continue;
        }
      }
    } else {
      n.scale = 0;
    }
    break;
  }

  // Integer positions that must show a zero, and fraction positions (as negative counts) that must.
  int firstDigit = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
  // In "0.0#" the last '0' ends at 2 and the point is at 1, so this is -1: the first fraction
  // place is always shown, the second only when a digit is left. The value 5 prints as "5.0".
  int lastDigit = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
  // digPos counts down the integer positions still to write (then into the fraction, negative);
  // adjust > 0 is the number of leading digits that have no placeholder of their own, adjust < 0 the
  // number of leading placeholders that have no digit.
  int digPos, adjust;
  // The number fills the integer placeholders exactly, and the exponent takes up the difference.
  if (s.scientific) {
    digPos = s.decimalPos;
    adjust = 0;
  } else {
    // 12345 with "#0" has scale 5 and two integer placeholders, so adjust is 3 and three digits go
    // out before the first placeholder's own. 5 with "000" has adjust -2, so two placeholders come
    // before the digit and the result is "005".
    digPos = std::max(n.scale, s.decimalPos);
    adjust = n.scale - s.decimalPos;
  }
  std::vector<int> separators;  // integer positions followed by a group separator, ascending
  if (s.grouping) {
    // With a negative adjust this comes down to the number's own integer digits. Forced zeros
    // count too, so separators appear among them, but a '#' without a digit brings none: 1234567
    // gets positions 3 and 6.
    int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    int numDigits = std::max(firstDigit, totalDigits);
    for (int g = 3; numDigits > g; g += 3) separators.push_back(g);
  }
  int nextSeparator = static_cast<int>(separators.size()) - 1;

  std::string out;
  // Only the first section adds the minus. A negative section of its own spells out the sign as it
  // likes: "0;(0)" shows -5 as "(5)".
  if (section == 0 && showsMinus(n)) out += '-';
  size_t cur = 0;
  bool decimalWritten = false;
  bool scientific = s.scientific;
  // Writes one digit and, if it closes a group, the separator after it. It reads digPos by
  // reference, so it has to be called before digPos is counted down. Separators are used from the
  // highest position to the lowest.
  auto emit = [&](char c) {
    out += c;
    if (digPos > 1 && nextSeparator >= 0 && digPos == separators[static_cast<size_t>(nextSeparator)] + 1) {
      out += style.groupSeparator;
      --nextSeparator;
    }
  };
  for (size_t src = section; src < f.size() && f[src] != ';';) {
    char ch = f[src++];
    // Leading digits without a placeholder go out before the first one. The point triggers this
    // too, so ".00" shows 12.5 as "12.50" although the pattern has no integer placeholder.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      for (; adjust > 0; --adjust, --digPos) emit(cur < n.digits.size() ? n.digits[cur++] : '0');
    }
    switch (ch) {
      case '#':
      case '0': {
        char c = 0;
        if (adjust < 0) {
          ++adjust;
          // This placeholder lies left of the number's first digit: it shows a zero from the first
          // '0' of the pattern onward and nothing before that.
          c = digPos <= firstDigit ? '0' : 0;
        } else {
          c = cur < n.digits.size() ? n.digits[cur++] : digPos > lastDigit ? '0' : 0;
        }
        if (c) emit(c);
        // Counted down even when nothing was written, since the placeholder still uses up its
        // position.
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point appears only if something follows it: a forced zero, or digits left for a
        // fraction placeholder. "#.##" shows 5 as "5".
        if (lastDigit < 0 || (s.decimalPos < s.digitCount && cur < n.digits.size())) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case '%': out += '%'; break;
      case ',': break;
      case '\'':
      case '"':
      case '\\': src = pastNumberLiteral(f, src, ch, &out); break;
      case 'E':
      case 'e': {
        // Plain text when the section has no exponent, and also after the first exponent was
        // written, since the flag is cleared below.
        if (!scientific) {
          out += ch;
          if (src < f.size() && (f[src] == '+' || f[src] == '-')) out += f[src++];
          while (src < f.size() && f[src] == '0') out += f[src++];
          break;
        }
        bool plus = false;
        int zeros = 0;
        // Without a sign the current character is already the first zero. With a sign the count
        // starts at 0, and the loop below steps over the sign first, so "E00" and "E+00" both
        // count two.
        if (src < f.size() && f[src] == '0') {
          ++zeros;
        } else if (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0') {
          plus = f[src] == '+';
        } else {
          out += ch;
          break;
        }
        while (++src < f.size() && f[src] == '0') ++zeros;
        // The digits before the point use up decimalPos powers of ten: 1234 with "0.00E+00" has
        // scale 4 and one integer placeholder, so the exponent is 3 and the text "1.23E+03".
        appendExponent(out, n.digits.empty() ? 0 : n.scale - s.decimalPos, ch, std::min(zeros, 10), plus);
        scientific = false;
        break;
      }
      default: out += ch; break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Numbers.

bool formatInteger(bool negative, uint64_t magnitude, int bits, std::string_view spec, const NumberStyle& style,
                   std::string& out) {
  // Takes sign and magnitude apart so that the full signed and unsigned 64-bit ranges fit. `bits`
  // is the width of the value's type and matters only for negative numbers in hexadecimal.
  StandardSpec s;
  switch (parseSpec(spec, s)) {
    case SpecKind::Bad: return false;
    case SpecKind::Custom: out += formatCustomNumber(fromInteger(negative, magnitude), spec, style); return true;
    case SpecKind::Standard: break;
  }
  char letter = upper(s.letter);
  // Written straight from the integer, without a Decimal. For D the precision counts digits and
  // not the sign, so -5 with "D3" is "-005"; a missing precision is -1 and pads nothing.
  if (letter == 'D' || (letter == 'G' && s.precision <= 0)) {
    if (negative) out += '-';
    appendPadded(out, magnitude, letter == 'D' ? s.precision : 0);
    return true;
  }
  if (letter == 'X') {
    uint64_t value = magnitude;
    if (negative) {
      // Builds the two's complement pattern of the original width: -1 with 8 bits becomes 64 one
      // bits, then 0xFF, and prints "FF". A 64-bit value needs no mask, and shifting by 64 would
      // be undefined.
      value = 0 - magnitude;
      if (bits < 64) value &= (uint64_t{1} << bits) - 1;
    }
    char buf[20];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    for (int n = static_cast<int>(r.ptr - buf); n < s.precision; ++n) out += '0';
    // std::to_chars writes lower-case hexadecimal, so only 'X' needs converting.
    for (char* p = buf; p < r.ptr; ++p) out += s.letter == 'X' ? upper(*p) : *p;
    return true;
  }
  Decimal n = fromInteger(negative, magnitude);
  if (letter == 'G') {
    roundAt(n, s.precision);
    appendGeneral(out, n, s.precision, expLetterFor(s.letter));
    return true;
  }
  // Letters without a meaning for integers, such as R, end up here and give false.
  return appendFloatingStandard(out, n, s, style);
}

bool formatFloating(double v, bool single, std::string_view spec, const NumberStyle& style, std::string& out) {
  // NaN and the infinities are answered before the spec is read, so even a malformed spec succeeds
  // for them. They also must not reach the Decimal functions, which expect digits.
  if (std::isnan(v)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  StandardSpec s;
  switch (parseSpec(spec, s)) {
    case SpecKind::Bad: return false;
    case SpecKind::Custom: {
      Decimal n = exactDecimal(v);
      // Cuts the exact expansion to the digits the type can be trusted for, so 0.1 doesn't show
      // its binary tail under a long pattern. The pattern's own rounding comes on top of this.
      roundAt(n, single ? kSingleCustomDigits : kDoubleCustomDigits);
      out += formatCustomNumber(std::move(n), spec, style);
      return true;
    }
    case SpecKind::Standard: break;
  }
  char letter = upper(s.letter);
  // R ignores its precision, and "G0" means the same as "G".
  if (letter == 'R' || (letter == 'G' && s.precision <= 0)) {
    Decimal n = shortestDecimal(v, single);
    // The limit grows with the shortest form, so a double that needs 17 digits isn't pushed into
    // scientific form just for having them. With few digits the type's limit counts: 1e14 prints
    // in full, 1e15 has scale 16 and gives "1E+15".
    int maxDigits = std::max(static_cast<int>(n.digits.size()), single ? kSingleGeneralDigits : kDoubleGeneralDigits);
    appendGeneral(out, n, maxDigits, expLetterFor(s.letter));
    return true;
  }
  // Rounding works on the exact binary value, not on the shortest text: the double written 2.675
  // lies slightly below that, so "F2" gives "2.67".
  Decimal n = exactDecimal(v);
  if (letter == 'G') {
    roundAt(n, s.precision);
    appendGeneral(out, n, s.precision, expLetterFor(s.letter));
    return true;
  }
  return appendFloatingStandard(out, n, s, style);
}

// ---------------------------------------------------------------------------------------------
// Dates.

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// At least 1, because f[pos] itself counts; pos must lie inside the text.
size_t repeatCount(std::string_view f, size_t pos) {
  size_t i = pos + 1;
  while (i < f.size() && f[i] == f[pos]) ++i;
  return i - pos;
}

constexpr int64_t kPow10[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000};

// Fraction of the second in `len` digits (1-7), truncated; trimmed of trailing zeros when `trim`.
void appendFraction(std::string& out, int64_t ticksInSecond, int len, bool trim) {
  // The second is held in seven digits, so dividing by 10^(7 - len) keeps the leading ones:
  // 1234567 with len 3 gives 123. The padding keeps zeros after the point, so 50000 becomes "005".
  int64_t frac = ticksInSecond / kPow10[7 - len];
  if (trim) {
    while (len > 0 && frac % 10 == 0) {
      frac /= 10;
      --len;
    }
    // Trimming a zero fraction uses up every digit, and nothing is written.
    if (len == 0) return;
  }
  appendPadded(out, static_cast<uint64_t>(frac), len);
}

// How a backslash inside a quoted literal of a custom pattern reads.
enum class QuotedBackslash { escapes, isLiteral };

// The quoted literal starting at f[i] copied to `out` (where backslashes escape, one takes the next character
// as it is, even the quote); its length with both quotes, 0 when it is not closed.
size_t quotedLiteral(std::string_view f, size_t i, QuotedBackslash backslash, std::string& out) {
  const char quote = f[i];
  for (size_t j = i + 1; j < f.size();) {
    char c = f[j++];
    // A closed literal is at least two characters long with its quotes, so 0 is free to mean
    // failure. Text copied before a failure stays in `out`.
    if (c == quote) return j - i;
    if (c == '\\' && backslash == QuotedBackslash::escapes) {
      if (j == f.size()) return 0;
      out += f[j++];
    } else {
      out += c;
    }
  }
  return 0;
}

// Walks a custom date or time-span pattern. Quoted literals ('text', "text"), "\c" (the character c) and
// "%c" (c as a pattern of its own) are read here; every other character comes with the length of its run
// of equal characters to `letter(ch, run)`, which writes what the run means and returns false when the
// run is no valid part of a pattern. False for a bad pattern.
template <class Letter>
bool scanCustomPattern(std::string_view f, QuotedBackslash backslash, std::string& out, const Letter& letter) {
  for (size_t i = 0; i < f.size();) {
    const char ch = f[i];
    size_t len = 0;
    if (ch == '\'' || ch == '"') {
      len = quotedLiteral(f, i, backslash, out);
    } else if (ch == '%') {
      // A '%' needs a character after it, and "%%" is refused, so the call below goes only one
      // level deep.
      if (i + 1 >= f.size() || f[i + 1] == '%') return false;
      // The one-character view makes the letter a run of its own: "%dd" calls the callback twice
      // with length 1, where "dd" calls it once with length 2. It also lets a single letter be
      // used as a pattern where a one-character spec would name a standard format.
      if (!scanCustomPattern(f.substr(i + 1, 1), backslash, out, letter)) return false;
      len = 2;
    } else if (ch == '\\') {
      if (i + 1 >= f.size()) return false;
      out += f[i + 1];
      len = 2;
    } else {
      len = repeatCount(f, i);
      if (!letter(ch, len)) return false;
    }
    // Only an unclosed quoted literal leaves the length at 0; going on would also keep `i` in
    // place forever.
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// The callback below gives each letter run its meaning. Standard date formats come through here as
// well, as the patterns of standardDatePattern.
bool formatDateCustom(DateTime d, std::string_view f, std::string& out) {
  const int year = d.year(), month = d.month(), day = d.day(), hour = d.hour();
  const int64_t fraction = d.ticks % DateTime::kTicksPerSecond;
  auto letter = [&](char ch, size_t len) {
    switch (ch) {
      case 'g': out += "A.D."; return true;
      case 'h': {
        // Hours 0 and 12 both read 12 on a twelve-hour clock, and 13 reads 1.
        int h = hour % 12;
        appendPadded(out, static_cast<uint64_t>(h == 0 ? 12 : h), len >= 2 ? 2 : 1);
        return true;
      }
      case 'H': appendPadded(out, static_cast<uint64_t>(hour), len >= 2 ? 2 : 1); return true;
      case 'm': appendPadded(out, static_cast<uint64_t>(d.minute()), len >= 2 ? 2 : 1); return true;
      case 's': appendPadded(out, static_cast<uint64_t>(d.second()), len >= 2 ? 2 : 1); return true;
      case 'f':
      case 'F':
        // Also keeps the index 7 - len into kPow10 from wrapping below zero.
        if (len > 7) return false;
        if (ch == 'F' && fraction / kPow10[7 - len] == 0) {
          // Nothing to show: drop the point before it too.
          if (!out.empty() && out.back() == '.') out.pop_back();
        } else {
          appendFraction(out, fraction, static_cast<int>(len), ch == 'F');
        }
        return true;
      case 't':
        if (len == 1) out += hour < 12 ? 'A' : 'P';
        else out += hour < 12 ? "AM" : "PM";
        return true;
      case 'd':
        // One or two letters give the number, three the first three letters of the name, more the
        // full name. Months below follow the same rule.
        if (len <= 2) appendPadded(out, static_cast<uint64_t>(day), static_cast<int>(len));
        else if (len == 3) out.append(kDayNames[d.dayOfWeek()], 3);
        else out += kDayNames[d.dayOfWeek()];
        return true;
      case 'M':
        if (len <= 2) appendPadded(out, static_cast<uint64_t>(month), static_cast<int>(len));
        else if (len == 3) out.append(kMonthNames[month - 1], 3);
        else out += kMonthNames[month - 1];
        return true;
      case 'y':
        // Up to two letters give the last two digits of the year. Longer runs give the whole year
        // with zeros in front, and the padding is capped at 16.
        if (len <= 2) appendPadded(out, static_cast<uint64_t>(year % 100), static_cast<int>(len));
        else appendPadded(out, static_cast<uint64_t>(year), static_cast<int>(std::min<size_t>(len, 16)));
        return true;
      case 'z': return false;  // needs the zone of the reading, which a DateTime does not carry
      case 'K':
        // Writes 'Z' for UTC and nothing for the other kinds, so the text then carries no zone
        // mark.
        if (d.kind == DateKind::Utc) out.append(len, 'Z');
        return true;
      default:
        out.append(len, ch);  // any other character is a literal
        return true;
    }
  };
  return scanCustomPattern(f, QuotedBackslash::escapes, out, letter);
}

std::string_view standardDatePattern(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    // The quotes around GMT are needed: a bare M would be read as the month. Like the 'Z' of 'u',
    // it is fixed text that doesn't depend on d.kind, and the time is not converted.
    case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: return {};
  }
}

bool formatDate(DateTime d, std::string_view spec, std::string& out) {
  if (spec.empty()) spec = "G";
  // A single character always names a standard format, so "d" is the short date; the day alone has
  // to be asked for as "%d". An unknown letter has an empty pattern and fails.
  if (spec.size() == 1) {
    std::string_view pattern = standardDatePattern(spec[0]);
    return !pattern.empty() && formatDateCustom(d, pattern, out);
  }
  return formatDateCustom(d, spec, out);
}

// ---------------------------------------------------------------------------------------------
// Time spans.

struct SpanParts {
  bool negative;
  // Whole days with no upper limit of 24 or 30 on them; the other parts are remainders below the
  // next larger unit.
  uint64_t days;
  int hours, minutes, seconds;
  int64_t fraction;  // ticks within the second
};

SpanParts splitSpan(TimeSpan s) {
  SpanParts p{};
  p.negative = s.ticks < 0;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has no
  // signed counterpart.
  uint64_t t = p.negative ? 0 - static_cast<uint64_t>(s.ticks) : static_cast<uint64_t>(s.ticks);
  p.days = t / TimeSpan::kTicksPerDay;
  p.hours = static_cast<int>(t / TimeSpan::kTicksPerHour % 24);
  p.minutes = static_cast<int>(t / TimeSpan::kTicksPerMinute % 60);
  p.seconds = static_cast<int>(t / TimeSpan::kTicksPerSecond % 60);
  p.fraction = static_cast<int64_t>(t % TimeSpan::kTicksPerSecond);
  return p;
}

// The sign is not part of a custom pattern: p.negative isn't read, so one hour and minus one hour
// give the same text. Unlike in dates, an 'F' run with nothing to show leaves the point before it
// in place.
bool formatSpanCustom(const SpanParts& p, std::string_view f, std::string& out) {
  auto letter = [&](char ch, size_t len) {
    switch (ch) {
      case 'd':
        if (len > 8) return false;
        appendPadded(out, p.days, static_cast<int>(len));
        return true;
      case 'h':
      case 'm':
      case 's': {
        if (len > 2) return false;
        int v = ch == 'h' ? p.hours : ch == 'm' ? p.minutes : p.seconds;
        appendPadded(out, static_cast<uint64_t>(v), static_cast<int>(len));
        return true;
      }
      case 'f':
      case 'F':
        if (len > 7) return false;
        appendFraction(out, p.fraction, static_cast<int>(len), ch == 'F');
        return true;
      default: return false;  // literals must be quoted or escaped
    }
  };
  return scanCustomPattern(f, QuotedBackslash::isLiteral, out, letter);
}

bool formatSpan(TimeSpan s, std::string_view spec, std::string& out) {
  SpanParts p = splitSpan(s);
  // The letter of a one-character spec, 'c' for an empty one, and 0 for anything longer, which
  // then matches no standard format below.
  char c = spec.size() == 1 ? spec[0] : spec.empty() ? 'c' : 0;
  // The constant form, the same for all three letters: days and fraction appear only when they
  // aren't zero, and the fraction always has seven digits. One day, 2 h, 3 min and 4 s give
  // "1.02:03:04".
  if (c == 'c' || c == 't' || c == 'T') {
    if (p.negative) out += '-';
    if (p.days) {
      appendPadded(out, p.days, 1);
      out += '.';
    }
    appendPadded(out, static_cast<uint64_t>(p.hours), 2);
    out += ':';
    appendPadded(out, static_cast<uint64_t>(p.minutes), 2);
    out += ':';
    appendPadded(out, static_cast<uint64_t>(p.seconds), 2);
    if (p.fraction) {
      out += '.';
      appendPadded(out, static_cast<uint64_t>(p.fraction), 7);
    }
    return true;
  }
  if (c == 'g' || c == 'G') {
    // The same span is "1:2:03:04" with 'g' and "1:02:03:04.0000000" with 'G': the long form keeps
    // zero days, pads the hours and doesn't trim the fraction.
    bool full = c == 'G';
    if (p.negative) out += '-';
    if (p.days || full) {
      appendPadded(out, p.days, 1);
      out += ':';
    }
    appendPadded(out, static_cast<uint64_t>(p.hours), full ? 2 : 1);
    out += ':';
    appendPadded(out, static_cast<uint64_t>(p.minutes), 2);
    out += ':';
    appendPadded(out, static_cast<uint64_t>(p.seconds), 2);
    if (full || p.fraction) {
      out += '.';
      appendFraction(out, p.fraction, 7, !full);
    }
    return true;
  }
  // Any other single letter is refused here; as a pattern it has to be written "%h".
  if (spec.size() == 1) return false;
  return formatSpanCustom(p, spec, out);
}

// ---------------------------------------------------------------------------------------------

bool tryFormat(const FormatArg& a, std::string_view spec, const NumberStyle& style, std::string& out) {
  // Sends the value to the formatter for its type. When this returns false `out` may already hold
  // part of the text, so callers must drop it.
  switch (a.type()) {
    case FormatArg::Type::Signed: {
      int64_t v = a.signedValue();
      bool negative = v < 0;
      uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      return formatInteger(negative, magnitude, a.bits(), spec, style, out);
    }
    case FormatArg::Type::Unsigned: return formatInteger(false, a.unsignedValue(), a.bits(), spec, style, out);
    case FormatArg::Type::Floating: return formatFloating(a.floatingValue(), a.isSinglePrecision(), spec, style, out);
    // Booleans and text ignore the spec, so no spec is wrong for them.
    case FormatArg::Type::Bool: out += a.boolValue() ? "True" : "False"; return true;
    case FormatArg::Type::Text: out += a.text(); return true;
    case FormatArg::Type::Date: return formatDate(a.date(), spec, out);
    case FormatArg::Type::Span: return formatSpan(a.span(), spec, out);
  }
  return false;
}

// Counts the bytes that don't continue a UTF-8 sequence (10xxxxxx), so a two-byte letter counts as
// one and columns line up better than with a byte count.
size_t codePoints(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Both limits are tested after each digit, so the value before the next multiplication is below a
// million and the int can't overflow.
constexpr int kIndexLimit = 1'000'000;
constexpr int kWidthLimit = 1'000'000;

struct Item {
  size_t index = 0;
  int width = 0;
  bool left = false;
  // A view into the format string, so it is valid only as long as that string is.
  std::string_view spec;
  size_t end = 0;  // one past the closing brace
};

// Parses the placeholder starting at the '{' at `start`. On failure `reason` says why.
bool parseItem(std::string_view f, size_t start, Item& item, const char*& reason) {
  // The accepted form is {index[,[-]width][:spec]}. "{0,-8:F2}" gives index 0, width 8,
  // left-aligned, spec "F2". Spaces may follow the index and surround the alignment, but not come
  // before the index.
  size_t pos = start + 1;
  const size_t n = f.size();
  auto skipSpaces = [&] {
    while (pos < n && f[pos] == ' ') ++pos;
  };
  if (pos >= n || !isDigit(f[pos])) {
    reason = "expected an argument index";
    return false;
  }
  int index = 0;
  while (pos < n && isDigit(f[pos])) {
    index = index * 10 + (f[pos++] - '0');
    if (index >= kIndexLimit) {
      reason = "argument index too large";
      return false;
    }
  }
  item.index = static_cast<size_t>(index);
  skipSpaces();
  if (pos < n && f[pos] == ',') {
    ++pos;
    skipSpaces();
    if (pos < n && f[pos] == '-') {
      item.left = true;
      ++pos;
    }
    if (pos >= n || !isDigit(f[pos])) {
      reason = "expected an alignment";
      return false;
    }
    while (pos < n && isDigit(f[pos])) {
      item.width = item.width * 10 + (f[pos++] - '0');
      if (item.width >= kWidthLimit) {
        reason = "alignment too large";
        return false;
      }
    }
    skipSpaces();
  }
  if (pos < n && f[pos] == ':') {
    size_t specStart = ++pos;
    // The spec runs to the first closing brace, quoted or not, and its spaces belong to it. An
    // opening brace is refused.
    while (pos < n && f[pos] != '}') {
      if (f[pos] == '{') {
        reason = "'{' inside a format spec";
        return false;
      }
      ++pos;
    }
    item.spec = f.substr(specStart, pos - specStart);
  }
  if (pos >= n || f[pos] != '}') {
    reason = pos >= n ? "unclosed placeholder" : "unexpected character in placeholder";
    return false;
  }
  item.end = pos + 1;
  return true;
}

}  // namespace

std::string formatText(std::string_view format, std::initializer_list<FormatArg> args) {
  return formatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string formatText(std::string_view f, std::span<const FormatArg> args) {
  return formatText(f, args, NumberStyle{});
}

// Copies literal text in whole stretches and stops at braces. A faulty placeholder is copied as it
// stands and the work goes on, so a mistake in a format string never loses the rest of the text.
std::string formatText(std::string_view f, std::span<const FormatArg> args, const NumberStyle& style) {
  std::string out;
  out.reserve(f.size() + 16);
  std::string problem;  // the first one, for the log
  // Only the first problem is kept, so one call logs at most one line.
  auto fault = [&](std::string_view what) {
    if (problem.empty()) problem = what;
  };
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    if (c != '{' && c != '}') {
      size_t next = f.find_first_of("{}", i);
      if (next == std::string_view::npos) next = f.size();
      out.append(f.substr(i, next - i));
      i = next;
      continue;
    }
    // A doubled brace is one literal brace. This has to be tested before a '{' is taken as the
    // start of a placeholder.
    if (i + 1 < f.size() && f[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '}') {
      fault("unmatched '}'");
      out += c;
      ++i;
      continue;
    }
    Item item;
    const char* reason = nullptr;
    if (!parseItem(f, i, item, reason)) {
      // Resumes after the next closing brace, or at the end if there is none, so the copied part
      // always moves `i` forward.
      size_t close = f.find('}', i + 1);
      size_t stop = close == std::string_view::npos ? f.size() : close + 1;
      fault(std::string(reason) + " in \"" + std::string(f.substr(i, stop - i)) + "\"");
      out.append(f.substr(i, stop - i));
      i = stop;
      continue;
    }
    std::string_view placeholder = f.substr(i, item.end - i);
    i = item.end;
    if (item.index >= args.size()) {
      fault("argument index out of range in \"" + std::string(placeholder) + "\" (" + std::to_string(args.size()) +
            " arguments)");
      out.append(placeholder);
      continue;
    }
    // Formatted into a string of its own, both to measure it for padding and to leave no
    // half-written text in `out` on failure.
    std::string value;
    if (!tryFormat(args[item.index], item.spec, style, value)) {
      fault("bad format spec in \"" + std::string(placeholder) + "\"");
      out.append(placeholder);
      continue;
    }
    size_t length = codePoints(value);
    // Compared before subtracting, as the unsigned difference would wrap for a value longer than
    // the width. Such a value is written whole.
    size_t pad = static_cast<size_t>(item.width) > length ? static_cast<size_t>(item.width) - length : 0;
    if (!item.left) out.append(pad, ' ');
    out += value;
    if (item.left) out.append(pad, ' ');
  }
  if (!problem.empty()) Log::error("format: " + problem + " in format string \"" + std::string(f) + "\"");
  return out;
}

std::string formatValue(const FormatArg& value, std::string_view spec) {
  std::string out;
  if (tryFormat(value, spec, NumberStyle{}, out)) return out;
  Log::error("format: bad format spec \"" + std::string(spec) + "\"");
  out.clear();
  // After a bad spec the partial text is dropped and the value is written in its default format,
  // since an empty spec is valid for every type handled by tryFormat.
  tryFormat(value, {}, NumberStyle{}, out);
  return out;
}

double roundHalfEven(double value) {
  double r = std::round(value);
  // std::round sends ties away from zero, so they are redone on the half: 2.5 gives round(1.25) =
  // 1 and so 2, while 3.5 gives round(1.75) = 2 and so 4. NaN and infinity fail the tie test and
  // pass through.
  if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Parsing.

namespace {

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Sign and digits only; the range check is the caller's.
std::optional<int64_t> parseInteger(std::string_view text, int64_t min, int64_t max) {
  std::string_view s = trimSpace(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Checked up front because from_chars would stop quietly at the first other character. It also
  // rejects a second sign, an empty text and a sign alone.
  if (s.empty() || !std::all_of(s.begin(), s.end(), isDigit)) return std::nullopt;
  uint64_t magnitude = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  if (negative) {
    // The magnitude of `min`, reached without negating it, which would overflow for INT64_MIN: for
    // 16 bits it is 32767 + 1 = 32768.
    if (magnitude > static_cast<uint64_t>(-(min + 1)) + 1) return std::nullopt;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<uint64_t>(max)) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

template <class T>
std::optional<T> parseFloating(std::string_view text) {
  std::string_view s = trimSpace(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Special names are matched after the sign, whole and in any case. A sign before NaN is accepted
  // and has no effect.
  if (equalsIgnoringCase(s, "Infinity"))
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  if (equalsIgnoringCase(s, "NaN")) return std::numeric_limits<T>::quiet_NaN();
  // digits [. digits] [e [sign] digits], with a digit on at least one side of the point.
  size_t pos = 0;
  // The text is checked by hand so that only this grammar passes, and the digit counts are kept to
  // tell overflow from underflow further down.
  size_t intDigits = 0, fracDigits = 0;
  bool seenNonZero = false;
  long firstNonZero = 0;  // position of the first significant digit relative to the point
  while (pos < s.size() && isDigit(s[pos])) {
    if (s[pos] != '0' && !seenNonZero) {
      seenNonZero = true;
      firstNonZero = static_cast<long>(intDigits);
    }
    ++intDigits;
    ++pos;
  }
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    while (pos < s.size() && isDigit(s[pos])) {
      if (s[pos] != '0' && !seenNonZero) {
        seenNonZero = true;
        firstNonZero = static_cast<long>(intDigits) + static_cast<long>(fracDigits);
      }
      ++fracDigits;
      ++pos;
    }
  }
  // Accepts "5." and ".5" but not a lone point or an empty text.
  if (intDigits + fracDigits == 0) return std::nullopt;
  long exponent = 0;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negativeExponent = s[pos++] == '-';
    if (pos >= s.size() || !isDigit(s[pos])) return std::nullopt;
    // Further digits are read but no longer added once the exponent reaches the cap, so it stays
    // below a million and can't overflow. That is already far outside the range of either type.
    for (; pos < s.size() && isDigit(s[pos]); ++pos)
      if (exponent < 100'000) exponent = exponent * 10 + (s[pos] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  if (pos != s.size()) return std::nullopt;
  T value{};
  // Converts from the start of the text again; the sign is gone by now, as from_chars would not
  // take a plus.
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ptr != s.data() + s.size()) return std::nullopt;
  // from_chars reports too large and too small alike. "1e400" gives 1 - 0 - 1 + 400 = 400 and is
  // refused; "0.001e-400" gives 1 - 3 - 1 - 400 = -403 and counts as zero.
  if (r.ec == std::errc::result_out_of_range) {
    // Decimal exponent of the first significant digit: below zero it underflowed, otherwise overflowed.
    long magnitude = static_cast<long>(intDigits) - firstNonZero - 1 + exponent;
    if (!seenNonZero || magnitude < 0) value = T{0};
    else return std::nullopt;
  } else if (r.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<int16_t> parseInt16(std::string_view text) {
  // The range is checked inside parseInteger, so the narrowing cast below can't change the value.
  auto v = parseInteger(text, INT16_MIN, INT16_MAX);
  if (!v) return std::nullopt;
  return static_cast<int16_t>(*v);
}

std::optional<int32_t> parseInt(std::string_view text) {
  auto v = parseInteger(text, INT32_MIN, INT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<int64_t> parseInt64(std::string_view text) { return parseInteger(text, INT64_MIN, INT64_MAX); }

std::optional<float> parseFloat(std::string_view text) { return parseFloating<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parseFloating<double>(text); }

// Orders by letters without case first, then by length, and by case only when nothing else
// differs: "apple" comes before "Apple", and both before "apples". Only A to Z are folded; other
// bytes compare by their unsigned value.
int cultureCompare(std::string_view a, std::string_view b) {
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int fa = fold(static_cast<unsigned char>(a[i])), fb = fold(static_cast<unsigned char>(b[i]));
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;  // the same letter: lower case (the higher byte) first
  return 0;
}

}  // namespace engine
