#include "controls/text_box.h"

#include <utf8.h>

#include "controls/selectable_text.h"
#include "engine/device/input.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"

namespace game {

void TextBox::describe(engine::TypeBuilder<TextBox>& b) {
  b.field("charMax", &TextBox::charMax)
      .field("text", &TextBox::text)
      .field("mutualSelectableText", &TextBox::mutualSelectableText)
      .field("mutual", &TextBox::mutual)
      .field("skip", &TextBox::skip)
      .method("act", &TextBox::act)
      .method("end", &TextBox::end);
}

std::string truncateCharacters(const std::string& s, int maxChars) {
  auto it = s.begin();
  int n = 0;
  while (it != s.end() && n < maxChars) {
    auto next = it;
    try {
      utf8::next(next, s.end());
    } catch (const utf8::exception&) {
      break;
    }
    it = next;
    ++n;
  }
  return std::string(s.begin(), it);
}

// The text shown: the advanced text when the object has one, else its 3D text. What the player typed shows
// as typed, never as markup.
void TextBox::show(const std::string& s) {
  auto showOn = [&](auto& t) { t.text = t.richText ? engine::literalMarkup(s) : s; };
  if (auto* rich = getComponent<engine::RichText>()) showOn(*rich);
  else if (auto* mesh = getComponent<engine::TextMesh>()) showOn(*mesh);
}

void TextBox::awake() {
  if (auto* rich = getComponent<engine::RichText>()) text = rich->text;
  else if (auto* mesh = getComponent<engine::TextMesh>()) text = mesh->text;
}

void TextBox::act() {
  if (skip) return;
  stopAllRoutines();
  startRoutine("editing", editingRoutine());
}

engine::Routine TextBox::editingRoutine() {
  auto& keyboard = world().service<engine::Input>().keyboard;
  editing_ = true;
  keyboard.hideInput = false;
  if (keyboard.active()) keyboard.close();
  keyboard.open(text, engine::TouchScreenKeyboard::Type::Default, true);
  const bool wasEmpty = text.empty();
  while (keyboard.status() == engine::TouchScreenKeyboard::Status::Visible) {
    std::string s = truncateCharacters(keyboard.text, charMax);
    if (s.size() < keyboard.text.size()) keyboard.text = s;
    show(s);
    co_yield nullptr;
  }
  if (keyboard.status() == engine::TouchScreenKeyboard::Status::Done) text = truncateCharacters(keyboard.text, charMax);
  show(text);
  broadcastMessage("textChanged");
  if (SelectableText* option = mutualSelectableText.get(); option && wasEmpty != text.empty())
    option->enable(true, false, mutual, text.empty());
  end();
}

void TextBox::end() {
  auto& keyboard = world().service<engine::Input>().keyboard;
  if (editing_ && keyboard.active()) keyboard.close();
  editing_ = false;
  skip = false;
  stopAllRoutines();
}

}  // namespace game
