/*
 * Turns rich text into a flat list of elements, each carrying the style in force where it stands.
 * readMarkup walks the decoded code points and offers each complete tag to noParseTag and then
 * applyTag; a tag that neither accepts is emitted as ordinary characters. StyleState travels
 * through the whole read: opening tags push onto it, closing tags pop from it, and element()
 * copies its innermost values. It also records the paired tags still open, which openTagsAtEnd
 * replays. The rest converts colours and makes text literal.
 */
#include "engine/ui/text/markup.h"

#include <utf8.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <tuple>

namespace engine {
namespace {

struct DecodedChar {
  char32_t c;
  int offset;  // in bytes
};

// The input must already be valid UTF-8, since the decoder used here doesn't check.
std::vector<DecodedChar> decode(const std::string& valid) {
  std::vector<DecodedChar> out;
  out.reserve(valid.size());
  for (auto it = valid.begin(); it != valid.end();) {
    // Taken before next() moves the iterator, so it is the first byte of the code point: "aéb"
    // gives 0, 1 and 3.
    int offset = static_cast<int>(it - valid.begin());
    out.push_back({static_cast<char32_t>(utf8::unchecked::next(it)), offset});
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Quotes come off only as a pair; a lone one stays and makes the value fail to parse later.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> parseFloat(std::string_view v) {
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f, std::chars_format::fixed);
  // The number must fill the whole value, so "12px" fails, and so does "1e3" because the fixed
  // format stops at the exponent. from_chars accepts "inf" and "nan", hence the finite test.
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f)) return std::nullopt;
  return f;
}

std::optional<int> parseIndex(std::string_view v) {
  int i = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || i < 0) return std::nullopt;
  return i;
}

// The style in force while the text is read.
struct StyleState {
  // These styles carry no value, so a nesting depth is enough. The ones below need stacks, because
  // closing a tag must bring back the value of the one around it.
  int bold = 0, italic = 0, noBreak = 0;
  std::vector<Color> colors;
  std::vector<std::pair<float, bool>> sizes;  // size, relative
  std::vector<int> materials;
  std::vector<float> speeds;
  // The paired tags in force, outermost first: lower-case name and the tag as written.
  std::vector<std::pair<std::string, std::string>> open;
  bool noParse = false;  // inside <noparse>: every character is literal

  TextElement element(ElementKind kind, char32_t c, int offset) const {
    TextElement e;
    e.kind = kind;
    e.codePoint = c;
    e.sourceOffset = offset;
    e.bold = bold > 0;
    e.italic = italic > 0;
    e.noBreak = noBreak > 0;
    if (!colors.empty()) e.color = colors.back();
    if (!sizes.empty()) std::tie(e.size, e.sizeRelative) = sizes.back();
    if (!materials.empty()) e.material = materials.back();
    if (!speeds.empty()) e.speed = speeds.back();
    return e;
  }
};

// False on an empty stack is what makes an unmatched closing tag come out as literal text.
template <class V>
bool pop(std::vector<V>& stack) {
  if (stack.empty()) return false;
  stack.pop_back();
  return true;
}

bool popCount(int& depth) {
  if (depth == 0) return false;
  --depth;
  return true;
}

bool popKind(const std::string& n, StyleState& st) {
  if (n == "b") return popCount(st.bold);
  if (n == "i") return popCount(st.italic);
  if (n == "nobr") return popCount(st.noBreak);
  if (n == "color") return pop(st.colors);
  if (n == "size") return pop(st.sizes);
  if (n == "material") return pop(st.materials);
  if (n == "speed") return pop(st.speeds);
  return false;
}

// A closing tag ends the innermost open tag of its kind.
bool closeTag(std::string_view name, StyleState& st) {
  std::string n = lower(name);
  if (!popKind(n, st)) return false;
  for (auto it = st.open.rbegin(); it != st.open.rend(); ++it)
    if (it->first == n) {
      // A reverse iterator's base() is one past the element it refers to, so std::next is needed
      // to erase this entry and not its successor.
      st.open.erase(std::next(it).base());
      break;
    }
  return true;
}

// "<noparse>" outside and "</noparse>" inside switch literal reading; false for any other tag.
bool noParseTag(std::string_view body, StyleState& st) {
  // The whole body must match, and only the tag that changes the current state does, so a second
  // "<noparse>" inside a literal stretch is shown as text.
  if (lower(body) != (st.noParse ? "/noparse" : "noparse")) return false;
  st.noParse = !st.noParse;
  return true;
}

// "<quad ...>" attributes: key=value pairs separated by spaces.
bool readQuad(std::string_view attrs, const StyleState& st, int offset, std::vector<TextElement>& out) {
  TextElement e = st.element(ElementKind::Quad, kObjectCharacter, offset);
  // A quad doesn't take the colour of an enclosing color tag; no value means the component's own
  // colour.
  e.color.reset();
  while (!attrs.empty()) {
    if (attrs.front() == ' ') {
      attrs.remove_prefix(1);
      continue;
    }
    size_t end = attrs.find(' ');
    // Splitting at spaces happens before quotes are removed, so a quoted value can't contain a
    // space.
    std::string_view pair = attrs.substr(0, end);
    attrs = end == std::string_view::npos ? std::string_view() : attrs.substr(end);
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return false;
    std::string key = lower(pair.substr(0, eq));
    std::string_view value = unquote(pair.substr(eq + 1));
    if (key == "material") {
      auto m = parseIndex(value);
      if (!m) return false;
      e.material = *m;
      continue;
    }
    auto f = parseFloat(value);
    if (!f) return false;
    // A negative size, width or height fails its condition and ends in the last else, which
    // rejects the whole quad just as an unknown key does. x and y may be negative.
    if (key == "size" && *f >= 0) {
      e.size = *f;
      e.sizeRelative = false;
    } else if (key == "x") {
      e.quadRect.x = *f;
    } else if (key == "y") {
      e.quadRect.y = *f;
    } else if (key == "width" && *f >= 0) {
      e.quadRect.width = *f;
    } else if (key == "height" && *f >= 0) {
      e.quadRect.height = *f;
    } else {
      return false;
    }
  }
  // Added only after every attribute has passed, so a rejected quad leaves out untouched and can
  // still be read as literal text.
  out.push_back(e);
  return true;
}

// Applies the tag between "<" and ">"; false when it is not a well-formed known tag (it is then literal).
bool applyStyle(std::string_view body, StyleState& st, int offset, std::vector<TextElement>& out) {
  if (body.empty()) return false;
  if (body.front() == '/') return closeTag(body.substr(1), st);
  bool selfClosing = false;
  // The slash and the spaces before it go first, so "br /" is read as "br".
  if (body.back() == '/') {
    selfClosing = true;
    body.remove_suffix(1);
    while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
  }
  size_t n = 0;
  while (n < body.size() && std::isalpha(static_cast<unsigned char>(body[n]))) ++n;
  std::string name = lower(body.substr(0, n));
  std::string_view rest = body.substr(n);

  if (name == "quad") {
    if (!rest.empty() && rest.front() != ' ') return false;
    return readQuad(rest, st, offset, out);
  }
  if (name == "br") {
    if (!rest.empty()) return false;
    out.push_back(st.element(ElementKind::Character, '\n', offset));
    return true;
  }
  if (name == "b" || name == "i" || name == "nobr") {
    // A self-closed style tag is refused: it would open a style that nothing in the tag ends.
    if (!rest.empty() || selfClosing) return false;
    ++(name == "b" ? st.bold : name == "i" ? st.italic : st.noBreak);
    return true;
  }
  // From here on each tag needs "=" and at least one character after it.
  if (rest.size() < 2 || rest.front() != '=') return false;
  std::string_view value = unquote(rest.substr(1));
  if (name == "sprite") {
    auto index = parseIndex(value);
    if (!index) return false;
    TextElement e = st.element(ElementKind::Sprite, kObjectCharacter, offset);
    e.color.reset();
    e.spriteIndex = *index;
    out.push_back(e);
    return true;
  }
  if (selfClosing) return false;
  if (name == "color") {
    auto c = value.starts_with('#') ? hexColor(value) : namedColor(lower(value));
    if (!c) return false;
    st.colors.push_back(*c);
    return true;
  }
  if (name == "size") {
    bool relative = value.ends_with('%');
    auto f = parseFloat(relative ? value.substr(0, value.size() - 1) : value);
    if (!f || *f <= 0) return false;
    // "50%" is stored as 0.5 and relative, which sizeAt turns into 10 at font size 20; plain "50"
    // stays 50 at any font size.
    st.sizes.emplace_back(relative ? *f / 100.0f : *f, relative);
    return true;
  }
  if (name == "material") {
    auto m = parseIndex(value);
    if (!m) return false;
    st.materials.push_back(*m);
    return true;
  }
  if (name == "speed") {
    auto f = parseFloat(value);
    if (!f || *f < 0) return false;
    st.speeds.push_back(*f);
    return true;
  }
  return false;
}

bool applyTag(std::string_view body, StyleState& st, int offset, std::vector<TextElement>& out) {
  const size_t elements = out.size();
  if (!applyStyle(body, st, offset, out)) return false;
  // A tag that made no element and closes nothing opened a style.
  if (out.size() == elements && !body.starts_with('/')) {
    size_t n = 0;
    while (n < body.size() && std::isalpha(static_cast<unsigned char>(body[n]))) ++n;
    // The lower-case name is what closeTag searches for, while the tag text keeps its value and
    // letter case for replay.
    st.open.emplace_back(lower(body.substr(0, n)), "<" + std::string(body) + ">");
  }
  return true;
}

std::vector<TextElement> readMarkup(std::string_view source, bool richText, StyleState& st) {
  const std::string text = utf8::replace_invalid(std::string(source));
  std::vector<DecodedChar> chars = decode(text);
  std::vector<TextElement> out;
  out.reserve(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].c;
    // Dropped without an element, yet later offsets still count its byte.
    if (c == '\r') continue;
    if (richText && c == '<') {
      // The scan also stops at another "<", so in "a < b <i>" the first one becomes literal and
      // the second still gets its chance as a tag.
      size_t close = i + 1;
      while (close < chars.size() && chars[close].c != '>' && chars[close].c != '<') ++close;
      if (close < chars.size() && chars[close].c == '>') {
        // Turns code point indexes into byte positions. For "é<b>" the "<" is at byte 2 and the
        // ">" at byte 4, so the body starts at 3 and has length 1.
        int from = chars[i].offset + 1;
        std::string_view body = std::string_view(text).substr(from, chars[close].offset - from);
        // noParseTag must come first, since it alone can end a literal stretch, where applyTag is
        // not called. On success i moves to the ">", which the loop's increment then skips.
        if (noParseTag(body, st) || (!st.noParse && applyTag(body, st, chars[i].offset, out))) {
          i = close;
          continue;
        }
      }
    }
    out.push_back(st.element(ElementKind::Character, c, chars[i].offset));
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> hexColor(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  // Alpha starts at 255 so that the six-digit form is opaque.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  // i counts digits after the "#", two per byte: "#FF8000" fills bytes 0 to 2 with 255, 128 and 0.
  // The length check above keeps i + 2 in range.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> namedColor(std::string_view name) {
  struct Named {
    const char* name;
    std::uint8_t r, g, b;
  };
  static const Named kNames[] = {
      {"aqua", 0, 255, 255},    {"black", 0, 0, 0},       {"blue", 0, 0, 255},          {"brown", 165, 42, 42},
      {"cyan", 0, 255, 255},    {"darkblue", 0, 0, 160},  {"fuchsia", 255, 0, 255},     {"green", 0, 128, 0},
      {"grey", 128, 128, 128},  {"gray", 128, 128, 128},  {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},
      {"magenta", 255, 0, 255}, {"maroon", 128, 0, 0},    {"navy", 0, 0, 128},          {"olive", 128, 128, 0},
      {"orange", 255, 165, 0},  {"purple", 128, 0, 128},  {"red", 255, 0, 0},           {"silver", 192, 192, 192},
      {"teal", 0, 128, 128},    {"white", 255, 255, 255}, {"yellow", 255, 255, 0},
  };
  // The comparison is exact, so applyStyle lower-cases the value before calling.
  for (const Named& n : kNames)
    if (name == n.name) return Color::fromBytes(n.r, n.g, n.b);
  return std::nullopt;
}

std::vector<TextElement> parseMarkup(std::string_view source, bool richText) {
  StyleState st;
  return readMarkup(source, richText, st);
}

// Runs a full read and keeps only the final state. "<b><color=red>x</b>" gives "<color=red>",
// because the bold was closed.
std::string openTagsAtEnd(std::string_view text) {
  StyleState st;
  readMarkup(text, true, st);
  std::string out;
  for (const auto& tag : st.open) out += tag.second;
  // Goes last because no other tag can open while literal reading is on, so it is innermost.
  if (st.noParse) out += "<noparse>";
  return out;
}

std::string literalMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Only "<" can start a tag in readMarkup. The wrapped one is followed by another "<", which
    // ends its scan at once, so it stays literal and the closing tag is still recognised.
    if (c == '<') out += "<noparse><</noparse>";
    else out.push_back(c);
  }
  return out;
}

}  // namespace engine
