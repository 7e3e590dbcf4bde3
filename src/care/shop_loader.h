#pragma once
// On the shop place's entry animation: brings the shop's buttons in once the place has been entered and
// takes them out when the player leaves. While the buttons move, the way back is held.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class ButtonPositioningReference;
class InputObject;
class InputStack;
class PlayAnimation;
class SwapScene;

class ShopLoader : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShopLoader>& b);

  std::vector<engine::Ref<ButtonPositioningReference>> buttons;  // each kept at a scene object's screen point
  std::vector<engine::Ref<InputObject>> inputObjects;            // the shop's inputs
  engine::Ref<SwapScene> scene;

  // Run time, found at creation.
  engine::Ref<PlayAnimation> playAnimation;
  engine::Ref<InputStack> inputStack;

  // "startPlayAnimation": leaving (true) takes the buttons out.
  void startPlayAnimation(bool reversing);
  // "endPlayAnimation": entered (false) brings the buttons in (outside the tutorial, after resetting them).
  void endPlayAnimation(bool reversing);

  engine::Routine connect(bool load);
  engine::Routine exit();
  // Places every button at its reference and fades it in (show) or out, then waits for each fade in list
  // order; inputs come on before a showing with activeInputs and go off after a hiding with activeInputs.
  engine::Routine setupButtons(bool show, bool activeInputs);

  void awake() override;

 private:
  bool tutorial();
  void lock(bool locked);
};

}  // namespace game
