#pragma once
// One piece of the doctor's advice: a short script (the SequenceAction steps on the element's own object,
// by ascending order) played by the scene's runner, with a rule saying when it is worth giving.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class HelpAction;
class Sequence;
class SequenceAction;

class HelpElement : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpElement>& b);

  engine::Ref<Sequence> sequence;                    // the runner that plays it
  std::vector<engine::Ref<SequenceAction>> actions;  // filled at the first execution when empty
  int priority = 0;

  // Whether the element is worth giving now.
  virtual bool actived() = 0;
  // Plays the steps through the runner, on the back stack (the back key aborts the help).
  void execute(HelpAction* helpAction);
};

}  // namespace game
