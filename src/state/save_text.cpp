/*
 * Turns save sections into compact JSON text and reads such text back into a tree. compose
 * collects one text per section, from a SectionTexts cache when given one, and joins them with a
 * TextWriter before adding version and date. The writer leaves its string oversized while it
 * works, so it must be destroyed before the string is used. Reading goes the other way:
 * parseObject lets the JSON parser drive a TreeBuilder, which assembles containers from the inside
 * out.
 */
#include "state/save_text.h"

#include <openssl/evp.h>
#include <utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace game {
using engine::Json;

void SaveSections::set(std::string_view key, DataNode node) {
  for (auto it = members_.begin(); it != members_.end(); ++it)
    if (it->first == key) {
      // The loop must stop here because erase invalidates the iterator. One removal is enough,
      // since this is the only method that adds members and so a name occurs at most once.
      members_.erase(it);
      break;
    }
  members_.emplace_back(std::string(key), std::move(node));
}

// A null result means there is no such section, while a pointer to a null node means the section
// exists and compose writes it as {}. The pointer goes stale at the next set.
const DataNode* SaveSections::find(std::string_view key) const {
  for (auto& [k, node] : members_)
    if (k == key) return &node;
  return nullptr;
}

// Nodes are matched by identity, not by content, and `node` must not be null. Only `last_` is
// searched, so asking twice for one node before roll serialises it again.
const std::string& SectionTexts::text(const DataNode& node) {
  auto same = std::find_if(last_.begin(), last_.end(), [&](auto& entry) { return entry.first == node; });
  if (same != last_.end()) {
    next_.emplace_back(std::move(same->first), std::move(same->second));
    // The text has been moved out, so the slot must stop matching this node; otherwise a second
    // request would return the emptied string.
    same->first = nullptr;
  } else {
    next_.emplace_back(node, save_text::toJson(*node));
  }
  return next_.back().second;
}

void SectionTexts::roll() {
  last_ = std::move(next_);
  next_.clear();
}

namespace save_text {
namespace {

// Bytes copied into a JSON string as they are: printable ASCII other than the quote and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  // Bytes from 0x80 up stay false, which sends any non-ASCII text through the UTF-8 check in
  // escaped.
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// Appends to a string through a cursor: while writing, the string's size is the room made so far and
// the text ends at the cursor; the string is cut to the text at the end.
class TextWriter {
 public:
  // Starting at the current size makes the writer append, which appendJson relies on.
  explicit TextWriter(std::string& out) : out_(out), n_(out.size()) {}
  ~TextWriter() { out_.resize(n_); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void put(char c) {
    *room(1) = c;
    ++n_;
  }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    n_ += text.size();
  }
  template <class N>
  void integer(N value) {
    // The longest 64-bit value takes 20 characters, sign included, so 24 always suffice.
    char* at = room(24);
    n_ = static_cast<size_t>(std::to_chars(at, at + 24, value).ptr - out_.data());
  }
  // Record numbers that are not integers are floats: seven significant digits, plain between 1e-5 and 1e7.
  void floating(double value) {
    // JSON has no NaN or infinity, and a double beyond float range cannot be cast below with a
    // defined result, so all of these become 0.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
      put('0');
      return;
    }
    char* at = room(32);
    // For example 0.1 gives 0.1 and 12345678 gives 1.234568e+07. A whole value such as 5.0 gives
    // 5, which parseObject reads back as an integer.
    auto r = std::to_chars(at, at + 32, static_cast<float>(value), std::chars_format::general, 7);
    n_ = static_cast<size_t>(r.ptr - out_.data());
  }
  void escaped(std::string_view text);
  void json(const Json& value);

 private:
  // Room for k more bytes at the cursor.
  char* room(size_t k) {
    // Grows at least twofold so that many small puts stay cheap: an empty string asked for 24
    // bytes becomes 280 long. Growing may move the buffer, so an earlier pointer from room must
    // not be used after another call.
    if (n_ + k > out_.size()) out_.resize(std::max(2 * out_.size(), n_ + k + 256));
    return out_.data() + n_;
  }
  std::string& out_;
  size_t n_;
};

void TextWriter::escaped(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && kPlain[static_cast<unsigned char>(text[i])]) ++i;
  // Text made only of plain bytes, the empty string included, is copied in one block.
  if (i == text.size()) {
    char* at = room(text.size() + 2);
    at[0] = '"';
    std::memcpy(at + 1, text.data(), text.size());
    at[text.size() + 1] = '"';
    n_ += text.size() + 2;
    return;
  }
  // Declared at this level because `text` may view it until the end of the function.
  std::string repaired;
  bool ascii = true;
  // The bytes before `i` are known to be plain ASCII, so the search starts there.
  for (size_t k = i; k < text.size(); ++k)
    if (static_cast<unsigned char>(text[k]) >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii && !utf8::is_valid(text.begin(), text.end())) {
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired));
    text = repaired;
  }
  static const char* hex = "0123456789abcdef";
  // Measured after the repair, which can lengthen the text: one bad byte becomes the three bytes
  // of U+FFFD. The loop below writes without further checks and depends on this bound.
  char* at = room(6 * text.size() + 2);  // the longest escape, \u00XX, is six bytes
  char* p = at;
  *p++ = '"';
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != '"' && c != '\\') {
      *p++ = ch;
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\b': *p++ = 'b'; break;
      case '\f': *p++ = 'f'; break;
      case '\n': *p++ = 'n'; break;
      case '\r': *p++ = 'r'; break;
      case '\t': *p++ = 't'; break;
      default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = hex[c >> 4];
        *p++ = hex[c & 15];
    }
  }
  *p++ = '"';
  n_ += static_cast<size_t>(p - at);
}

void TextWriter::json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean: put(value.get<bool>() ? "true" : "false"); break;
    case Json::value_t::number_integer: integer(value.get<Json::number_integer_t>()); break;
    case Json::value_t::number_unsigned: integer(value.get<Json::number_unsigned_t>()); break;
    case Json::value_t::number_float: floating(value.get<double>()); break;
    case Json::value_t::string: escaped(value.get_ref<const std::string&>()); break;
    case Json::value_t::array: {
      put('[');
      bool first = true;
      for (auto& item : value.get_ref<const Json::array_t&>()) {
        if (!first) put(',');
        first = false;
        json(item);
      }
      put(']');
      break;
    }
    case Json::value_t::object: {
      put('{');
      bool first = true;
      for (auto& [k, item] : value.get_ref<const Json::object_t&>()) {
        if (!first) put(',');
        first = false;
        escaped(k);
        put(':');
        json(item);
      }
      put('}');
      break;
    }
    // Null ends up here, as do the value kinds that have no JSON text form.
    default: put("null"); break;
  }
}

// Builds the tree of a JSON text, keeping every member of an object in order, repeated names included.
// Each open object or array gathers its values first and becomes a JSON value when it closes, so no value
// is copied while the containers grow.
class TreeBuilder {
 public:
  Json root;
  bool null() { return place(Json(nullptr)); }
  bool boolean(bool v) { return place(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return place(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return place(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return place(Json(v)); }
  // Texts are copied: the lexer keeps its buffer for the next one.
  bool string(std::string& v) { return place(Json(v)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(true); }
  bool key(std::string& k) {
    frames_[depth_ - 1].key = k;
    return true;
  }
  bool end_object() {
    // The frame is popped before place runs, so the finished object lands in its parent, or in
    // `root` when it was outermost.
    Frame& f = frames_[--depth_];
    Json object(Json::value_t::object);
    // Appending to the underlying container bypasses the map's own insertion, which would drop a
    // repeated name: {"a":1,"a":2} keeps both members.
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.reserve(f.members.size());
    for (auto& [k, v] : f.members) members.emplace_back(std::move(k), std::move(v));
    f.members.clear();
    return place(std::move(object));
  }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Frame& f = frames_[--depth_];
    Json array(Json::value_t::array);
    array.get_ref<Json::array_t&>() = std::move(f.items);
    f.items.clear();
    return place(std::move(array));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Frame {
    bool object = false;
    std::string key;  // the name of the next member
    std::vector<std::pair<std::string, Json>> members;
    std::vector<Json> items;
  };
  bool open(bool object) {
    // Frames are added only when nesting gets deeper than before; closed ones are reused.
    if (depth_ == frames_.size()) frames_.emplace_back();
    frames_[depth_++].object = object;
    return true;
  }
  bool place(Json&& v) {
    if (depth_ == 0) {
      root = std::move(v);
      return true;
    }
    Frame& top = frames_[depth_ - 1];
    // The parser reports a member's key before its value, so `key` is fresh whenever a value is
    // placed in an object.
    if (top.object) top.members.emplace_back(std::move(top.key), std::move(v));
    else top.items.push_back(std::move(v));
    return true;
  }
  std::vector<Frame> frames_;  // the open containers, innermost last; kept for their capacity
  size_t depth_ = 0;
};

}  // namespace

// The temporary writer dies at the end of this statement, which cuts `out` to its text.
void appendJson(std::string& out, const Json& value) { TextWriter(out).json(value); }

std::string toJson(const Json& value) {
  std::string out;
  appendJson(out, value);
  return out;
}

std::string compose(const SaveSections& sections, int version, engine::DateTime date, SectionTexts* texts) {
  std::vector<const std::string*> parts;
  std::vector<std::string> own;
  parts.reserve(sections.members().size());
  // `parts` points at the elements of `own`, so the vector must never reallocate while it is
  // filled.
  if (!texts) own.reserve(sections.members().size());
  static const std::string empty = "{}";
  size_t size = 64;
  for (auto& [key, node] : sections.members()) {
    const std::string* part = &empty;
    if (node && texts) {
      part = &texts->text(node);
    } else if (node) {
      own.push_back(toJson(*node));
      part = &own.back();
    }
    parts.push_back(part);
    // The 4 covers two quotes, a colon and a comma; the initial 64 covers the braces, version and
    // date.
    size += key.size() + part->size() + 4;
  }
  std::string out;
  out.reserve(size);
  {
    // The inner block ends the writer before `out` is returned, so the caller gets the trimmed
    // string.
    TextWriter w(out);
    w.put('{');
    size_t k = 0;
    for (auto& member : sections.members()) {
      w.escaped(member.first);
      w.put(':');
      w.put(*parts[k++]);
      // The comma is unconditional because "version" always follows, even when there are no
      // sections.
      w.put(',');
    }
    w.put("\"version\":");
    w.integer(version);
    w.put(",\"date\":\"");
    w.put(engine::toUniversalSortable(date));
    w.put("\"}");
  }
  if (texts) texts->roll();
  return out;
}

std::optional<Json> parseObject(std::string_view text) {
  TreeBuilder builder;
  // The last argument makes the parser reject anything but whitespace after the value.
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true);
  if (!ok || !builder.root.is_object()) return std::nullopt;
  return std::move(builder.root);
}

std::string md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest returns 1 on success; a failure throws so that no bogus digest reaches the caller.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 digest failed");
  static const char* hex = "0123456789ABCDEF";
  std::string out(2 * length, '0');
  for (unsigned int i = 0; i < length; ++i) {
    out[2 * i] = hex[digest[i] >> 4];
    out[2 * i + 1] = hex[digest[i] & 15];
  }
  return out;
}

}  // namespace save_text
}  // namespace game
