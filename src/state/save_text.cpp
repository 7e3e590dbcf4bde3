#include "state/save_text.h"

#include <openssl/evp.h>
#include <utf8.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace game {
using engine::Json;

void SaveSections::set(std::string_view key, DataNode node) {
  for (auto it = members_.begin(); it != members_.end(); ++it)
    if (it->first == key) {
      members_.erase(it);
      break;
    }
  members_.emplace_back(std::string(key), std::move(node));
}

const DataNode* SaveSections::find(std::string_view key) const {
  for (auto& [k, node] : members_)
    if (k == key) return &node;
  return nullptr;
}

namespace save_text {
namespace {

void appendEscaped(std::string& out, std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  std::string repaired;
  if (!ascii && !utf8::is_valid(text.begin(), text.end())) {
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired));
    text = repaired;
  }
  static const char* hex = "0123456789abcdef";
  out += '"';
  size_t run = 0;  // start of the characters not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

template <class N>
void appendInteger(std::string& out, N value) {
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// Record numbers that are not integers are floats: seven significant digits, plain between 1e-5 and 1e7.
void appendFloat(std::string& out, double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    out += '0';
    return;
  }
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::general, 7);
  out.append(buffer, r.ptr);
}

// Builds the tree of a JSON text, keeping every member of an object in order, repeated names included.
class TreeBuilder {
 public:
  using Members = Json::object_t::Container;
  Json root;
  bool null() { return place(nullptr); }
  bool boolean(bool v) { return place(v); }
  bool number_integer(Json::number_integer_t v) { return place(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return place(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return place(v); }
  bool string(std::string& v) { return place(std::move(v)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) {
    stack_.push_back(insert(Json::object()));
    return true;
  }
  bool key(std::string& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    stack_.push_back(insert(Json::array()));
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  template <class V>
  bool place(V&& v) {
    insert(Json(std::forward<V>(v)));
    return true;
  }
  Json* insert(Json&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json* top = stack_.back();
    if (top->is_array()) {
      auto& items = top->get_ref<Json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    auto& members = static_cast<Members&>(top->get_ref<Json::object_t&>());
    members.emplace_back(std::move(key_), std::move(v));
    return &members.back().second;
  }
  std::vector<Json*> stack_;
  std::string key_;
};

}  // namespace

void appendJson(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: appendInteger(out, value.get<Json::number_integer_t>()); break;
    case Json::value_t::number_unsigned: appendInteger(out, value.get<Json::number_unsigned_t>()); break;
    case Json::value_t::number_float: appendFloat(out, value.get<double>()); break;
    case Json::value_t::string: appendEscaped(out, value.get_ref<const std::string&>()); break;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (auto& item : value.get_ref<const Json::array_t&>()) {
        if (!first) out += ',';
        first = false;
        appendJson(out, item);
      }
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto& [k, item] : value.get_ref<const Json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        appendEscaped(out, k);
        out += ':';
        appendJson(out, item);
      }
      out += '}';
      break;
    }
    default: out += "null"; break;
  }
}

std::string toJson(const Json& value) {
  std::string out;
  appendJson(out, value);
  return out;
}

std::string compose(const SaveSections& sections, int version, engine::DateTime date) {
  std::string out;
  out.reserve(4096);
  out += '{';
  for (auto& [key, node] : sections.members()) {
    appendEscaped(out, key);
    out += ':';
    if (node) appendJson(out, *node);
    else out += "{}";
    out += ',';
  }
  out += "\"version\":";
  appendInteger(out, version);
  out += ",\"date\":\"";
  out += engine::toUniversalSortable(date);
  out += "\"}";
  return out;
}

std::optional<Json> parseObject(std::string_view text) {
  TreeBuilder builder;
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true);
  if (!ok || !builder.root.is_object()) return std::nullopt;
  return std::move(builder.root);
}

std::string md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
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
