#pragma once
// The changing table's controller. Entering the dressing place through its entry animation moves the baby
// onto the table behind a black fade; leaving brings it back to its place. A finished bath chains into it
// with the entry played fast (the screen is already black). Entry animations read whether the baby is being
// dressed on this visit.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class Ciuccio;
class FullscreenFade;
class IllnessObjective;
class Objective;
class PlayAnimation;

class DressBaby : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DressBaby>& b);

  // ---- Configured ----
  engine::Ref<engine::Object> child;       // the baby
  engine::Ref<engine::Object> target;      // its place on the changing table
  engine::Ref<engine::Object> backTarget;  // its place after dressing
  engine::Ref<FullscreenFade> fadeCamera;
  float fadeTime = 1;
  std::vector<engine::Ref<Ciuccio>> ciucci;  // taken out when dressing starts
  std::vector<engine::Ref<engine::Object>> objectsToEnable;
  std::vector<engine::Ref<engine::Behaviour>> behavioursToEnable;
  engine::Ref<Objective> washObjective;
  bool followObjective = true;               // the bath comes first while the wash objective is current
  engine::Ref<PlayAnimation> playAnimation;  // the dressing place's entry animation
  engine::Ref<IllnessObjective> illnessObjective;

  // ---- Run time ----
  bool dressing = false;    // dressing applies on this visit
  bool nextFast = false;    // the entry was played fast (chained from the bath); refreshed at each entry's end
  bool goDressing = false;  // the baby is to be dressed on this visit

  // "startPlayAnimation" from the entry animation; on the way out the return starts.
  void startPlayAnimation(bool reverse);
  // "endPlayAnimation": at the end of an entry the dressing starts when it applies.
  void endPlayAnimation(bool reverse);
  // Brings the baby back to its place.
  void returnBack();

 private:
  engine::Routine dressingRoutine();
  engine::Routine returnRoutine();
  // Moves the veil from its present side to `toBlack` over fadeTime.
  engine::Routine fade(bool toBlack);
  bool tutorial();
  bool washCurrent();
  // Copies the baby's state with the dressing flag, writes it and changes the clip at once; with `wake`
  // the baby is woken with that state.
  void writeDressing(bool value, bool wake);
  void switchObjects(bool on);
  void placeBaby(engine::Object* where);
};

}  // namespace game
