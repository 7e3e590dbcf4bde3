/*
 * Holds typed values in memory as JSON and mirrors them to a file. Loading checks every entry
 * before accepting the file, so the getters can read entries without checking their shape again.
 * Getters work on memory alone, while each set or delete that changes something goes on to the
 * disk. A flag remembers that the disk is out of date, which makes the next set or deleteKey write
 * even if it changes nothing.
 */
#include "engine/preferences.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

// These tags are stored in the file; changing one makes existing files fail validation as a whole.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

// JSON has no infinities or NaN: those floats are kept as these strings.
constexpr const char* kNaN = "nan";
constexpr const char* kInfinity = "inf";
constexpr const char* kMinusInfinity = "-inf";

// The float as the JSON number with its shortest decimal form, so the file reads 0.1 rather than
// 0.10000000149011612; the double of that text converts back to exactly the same float.
Json floatJson(float value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
  // The shortest form of any float fits easily in 64 characters, so the conversion's error code is
  // not checked.
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double wide = value;
  std::from_chars(text, end, wide);
  return wide;
}

// The inverse of floatJson. It also takes whole numbers such as 1, and gives nothing for any other
// string or type.
std::optional<float> jsonFloat(const Json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (s == kInfinity) return std::numeric_limits<float>::infinity();
    if (s == kMinusInfinity) return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

bool isIntValue(const Json& value) {
  // The unsigned test must come first: is_number_integer is true for unsigned values too, and
  // 18446744073709551615 read as int64 would become -1 and pass.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
  }
  return false;
}

// Whether the entry is one this class writes.
bool validEntry(const Json& entry) {
  // The members are checked before they are read, because operator[] on a const JSON object
  // requires the key to exist.
  if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value")) return false;
  const Json& type = entry["type"];
  const Json& value = entry["value"];
  if (type == kInt) return isIntValue(value);
  if (type == kFloat) return jsonFloat(value).has_value();
  if (type == kString) return value.is_string();
  return false;
}
}  // namespace

Preferences::Preferences(FileSystem& fs, std::string fileName) : fs_(fs), fileName_(std::move(fileName)) { reload(); }

void Preferences::reload() {
  // Emptied before anything can fail, so each early return leaves a usable, empty store. A missing
  // file is no error.
  values_ = Json::object();
  unsaved_ = false;
  std::string text;
  try {
    if (!fs_.exists(fileName_)) return;
    text = fs_.readText(fileName_);
  } catch (const FileError& e) {
    Log::error("cannot read the preferences, starting empty: " + std::string(e.what()));
    return;
  }
  // With exceptions off, bad text gives a discarded value instead of throwing.
  Json loaded = Json::parse(text, nullptr, false);
  std::string problem;
  if (loaded.is_discarded()) problem = "not valid JSON";
  else if (!loaded.is_object()) problem = "not a JSON object";
  else
    for (auto& [key, entry] : loaded.items())
      if (!validEntry(entry)) {
        // One bad entry rejects the whole file; the good entries are not kept.
        problem = "bad entry \"" + key + "\"";
        break;
      }
  if (!problem.empty()) {
    Log::warning("preferences file '" + fileName_ + "' is corrupt (" + problem + "), starting empty");
    unsaved_ = true;  // the next set replaces the file
    return;
  }
  values_ = std::move(loaded);
}

// The pointer leads into values_, so use it before the next change. Reading "type" unchecked
// relies on every stored entry having come from set or passed validEntry.
const Json* Preferences::find(const std::string& key, const char* type) const {
  auto it = values_.find(key);
  if (it == values_.end() || (*it)["type"] != type) return nullptr;
  return &(*it)["value"];
}

int Preferences::getInt(const std::string& key, int def) const {
  const Json* value = find(key, kInt);
  return value ? value->get<int>() : def;
}

float Preferences::getFloat(const std::string& key, float def) const {
  const Json* value = find(key, kFloat);
  return value ? jsonFloat(*value).value_or(def) : def;
}

std::string Preferences::getString(const std::string& key, std::string def) const {
  const Json* value = find(key, kString);
  return value ? value->get<std::string>() : def;
}

void Preferences::set(const std::string& key, const char* type, Json value) {
  Json entry = {{"type", type}, {"value", std::move(value)}};
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Skips the disk write for an unchanged value. NaN is stored as a string, so it equals itself
    // here and setting it twice writes once.
    if (*it == entry && !unsaved_) return;
    *it = std::move(entry);
  } else {
    values_[key] = std::move(entry);
  }
  save();
}

void Preferences::setInt(const std::string& key, int value) { set(key, kInt, value); }
void Preferences::setFloat(const std::string& key, float value) { set(key, kFloat, floatJson(value)); }
void Preferences::setString(const std::string& key, const std::string& value) { set(key, kString, value); }

bool Preferences::hasKey(const std::string& key) const { return values_.contains(key); }

void Preferences::deleteKey(const std::string& key) {
  // Deleting an absent key touches the disk only when an earlier write is still owed.
  if (values_.erase(key) > 0 || unsaved_) save();
}

void Preferences::deleteAll() {
  // Memory is emptied even if removing the files fails; the flag then makes the next set or
  // deleteKey write the file anew.
  values_ = Json::object();
  try {
    fs_.remove(fileName_ + ".tmp");
    fs_.remove(fileName_);
    unsaved_ = false;
  } catch (const FileError& e) {
    unsaved_ = true;
    Log::error("cannot delete the preferences: " + std::string(e.what()));
  }
}

void Preferences::save() {
  std::string temporary = fileName_ + ".tmp";
  try {
    // Without the replace handler, a string with invalid UTF-8 would make dump throw an error that
    // the catch below does not take. The file gets replacement characters, while memory keeps the
    // original bytes.
    fs_.write(temporary, values_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    fs_.move(temporary, fileName_);
    // Cleared only once the move has succeeded, since until then the real file still has the old
    // content.
    unsaved_ = false;
  } catch (const FileError& e) {
    unsaved_ = true;
    Log::error("cannot save the preferences to '" + fileName_ + "', keeping them in memory: " + std::string(e.what()));
  }
}

}  // namespace engine
