#pragma once
// The save text: its JSON writer and reader and its MD5 line. The writer is compact and locale-free:
// members in insertion order, ints in decimal, floats with at most seven significant digits, text escaped
// as JSON requires (invalid UTF-8 replaced by U+FFFD). The reader keeps members in order and keeps both
// members when an object repeats a name, so the records can tell a repeated key from a single one.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/datetime.h"
#include "state/base_data.h"

namespace game {

// The top object of a save text being written: one member per section, in order; setting a member again
// replaces it and moves it to the end.
class SaveSections {
 public:
  void set(std::string_view key, DataNode node);
  const DataNode* find(std::string_view key) const;
  const std::vector<std::pair<std::string, DataNode>>& members() const { return members_; }

 private:
  std::vector<std::pair<std::string, DataNode>> members_;
};

// The compact texts of the section objects of the text composed last. The objects a save writes are never
// modified afterwards, so a section whose object is that same object has that same text.
class SectionTexts {
 public:
  // The text of `node`: the last compose's when it had this object, else serialised; kept for the next.
  const std::string& text(const DataNode& node);
  // Forgets the texts of the objects not asked for since the last call.
  void roll();

 private:
  std::deque<std::pair<DataNode, std::string>> last_, next_;  // a deque keeps the texts given out in place
};

namespace save_text {
// Appends the compact text of `value`.
void appendJson(std::string& out, const engine::Json& value);
std::string toJson(const engine::Json& value);
// The compact text of the sections followed by "version" and "date" ("yyyy-MM-dd HH:mm:ssZ"); with
// `texts`, the sections' texts come from and go to it.
std::string compose(const SaveSections& sections, int version, engine::DateTime date, SectionTexts* texts = nullptr);
// The text's top-level object, or nullopt when the text is not exactly one JSON object.
std::optional<engine::Json> parseObject(std::string_view text);
// The MD5 digest of the bytes as 32 uppercase hexadecimal digits.
std::string md5Hex(std::string_view bytes);
}  // namespace save_text

}  // namespace game
