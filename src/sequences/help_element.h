#pragma once
// A piece of the doctor's advice: a short script of steps on the element's own object, played through a
// runner, and a rule saying whether it is worth giving now. The standard rule looks at the day's
// objectives, the interface's place and states, and five flags of the interface context.
#include <vector>

#include "baby/animation_boolean.h"
#include "controls/gui_state.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class GUIInfo;
class HelpAction;
class Objective;
class Sequence;
class SequenceAction;

class HelpElement : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpElement>& b);

  engine::Ref<Sequence> sequence;                    // the runner that plays it
  std::vector<engine::Ref<SequenceAction>> actions;  // empty: the steps of this object, gathered once
  int priority = 0;

  // Whether the element is worth giving now.
  virtual bool actived() = 0;
  // Plays the steps on the runner as a help execution that the back key can abort; `helpAction` is told
  // when it ends. Without a runner the help ends at once, after an error line.
  void execute(HelpAction* helpAction);
};

class StandardHelpElement : public HelpElement {
 public:
  using Base = HelpElement;
  using BooleanValue = AnimationBooleanTests::BooleanValue;
  static void describe(engine::TypeBuilder<StandardHelpElement>& b);

  std::vector<engine::Ref<Objective>> activeObjectives;    // non-empty: one of them must be current
  std::vector<engine::Ref<Objective>> inactiveObjectives;  // none of them may be current
  engine::Ref<GUIInfo> guiInfo;                            // whose flags and place are tested
  std::vector<GUIState::Place> places;                     // non-empty: the context's place is one of them
  BooleanValue lighted = BooleanValue::True;
  BooleanValue wash = BooleanValue::Ignored;
  BooleanValue quiltUp = BooleanValue::Ignored;
  BooleanValue gifts = BooleanValue::Ignored;
  BooleanValue sleeping = BooleanValue::Ignored;
  std::vector<engine::Ref<GUIState>> states;  // non-empty: one of them must match
  bool normallySkip = false;                  // never chosen by the button; can still be started directly

  // False at the first test that fails. Without a context, a flag that is not ignored and a place list fail.
  bool actived() override;
};

}  // namespace game
