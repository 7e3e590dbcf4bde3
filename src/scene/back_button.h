#pragma once
// Small back-navigation components: an on-screen back button, and a panel that the back stack closes.
#include <string>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/back_stack.h"

namespace game {

class GameData;

// The on-screen back key: "ButtonClicked" closes the top element of the back stack. While the tutorial runs
// it does nothing, unless permitted, and then it works once.
class BackButton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BackButton>& b);
  std::string gameDataString = "game";
  bool permitInTutorial = false;

  void start() override;
  void ButtonClicked();

 private:
  engine::Ref<BackStack> backStack;
  // The save section read on each click (records belong to the store, which may be replaced).
  GameData* gameData();
};

// A panel that goes on the back stack while enabled; closing it plays its hide animation or disables it.
class BackableObject : public engine::Behaviour, public IBackStack {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BackableObject>& b);
  engine::Ref<engine::Animator> showHideAnimator;  // optional
  std::string showTrigger = "Show";
  std::string hideTrigger = "Hide";
  bool added = false;

  void onEnable() override;
  void onDisable() override;
  bool back() override;
  // Closes the panel through the back stack (scene events call it).
  void Back();
};

}  // namespace game
