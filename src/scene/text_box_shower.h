#pragma once
// The modal text box: one shown at a time. This is the part the scene framework relies on (the open flag, show
// and close through the back stack); its pictures, option texts and exclusive inputs come with the box itself.
#include "engine/component.h"
#include "engine/registry.h"
#include "scene/back_stack.h"

namespace game {

class TextBoxShower : public engine::Behaviour, public IBackStack {
 public:
  static void describe(engine::TypeBuilder<TextBoxShower>& b);

  // true: the box goes on the back stack; false: it stays off it and blocks the back key until the next
  // scene change.
  bool blockForSync = true;
  // A box is open.
  static bool inShow;

  void show();
  virtual void setup(bool enable);
  bool back() override;
  // Clears the open flag; the scene root calls it whenever it sets a scene up.
  static void resetAll() { inShow = false; }
};

}  // namespace game
