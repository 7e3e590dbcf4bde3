#pragma once
// A tap-to-edit text field: a tap opens the on-screen keyboard, the field mirrors what is typed (at most
// charMax characters), keeps it when the keyboard reports done and restores the previous text on cancel;
// then it broadcasts "textChanged" to its object and children, after which `text` holds the result. The
// text shows as typed (markup in it is not applied); `text` keeps it as typed.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"

namespace game {

class SelectableText;

class TextBox : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextBox>& b);

  int charMax = 10;                                  // the longest text kept, in characters
  std::string text;                                  // the committed text
  engine::Ref<SelectableText> mutualSelectableText;  // told when the field turns from empty to filled or back
  int mutual = 0;                                    // the index handed to that option text
  bool skip = false;                                 // while set, taps are ignored; ending an edit clears it

  // The tap target (a touch gesture on the same object): starts editing.
  void act() override;
  // Ends the editing: closes the keyboard, clears `skip`.
  void end();
  bool editing() const { return editing_; }

  void awake() override;

 private:
  engine::Routine editingRoutine();
  void show(const std::string& s);
  bool editing_ = false;
};

// The first `maxChars` characters of a UTF-8 text (a bad sequence ends the text there).
std::string truncateCharacters(const std::string& s, int maxChars);

}  // namespace game
