#pragma once
// The buttons into and out of the rails walk: ButtonBuggy, the room's walk button, loads the walk's scene;
// LoadSceneBuggy, the walk's quit button, ends the walk where it stands, with nothing won.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class BuggyMover;

class ButtonBuggy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonBuggy>& b);
  std::string buggyScene;
  // Its bar button was clicked: the scene manager loads buggyScene.
  void clickAction();
};

class LoadSceneBuggy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LoadSceneBuggy>& b);
  engine::Ref<BuggyMover> buggyMover;
  // The button on this object was pressed: while enabled, the walk ends without a result.
  void ActionSelected();
};

}  // namespace game
