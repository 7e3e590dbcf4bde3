#pragma once
// The bath's controller, on the bath place's object with the basin's lid. Entering the bath place while the
// wash objective is current makes the bath due; opening the lid then moves the baby into the water behind a
// black veil: undressed, its diaper hidden, the sponge and the ducks usable. The bath ends when the sponge
// has finished (the dressing place follows at once, the veil still black) or when the bath place is left
// (the veil fades back and the garments come back). Whatever ends it, a baby moved into the water is always
// brought out again, with its garments and diaper, and the bath place is released.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterBase;
class CharacterManageDresses;
class Ciuccio;
class FullscreenFade;
class GUIInfo;
class GameData;
class IllnessObjective;
class InputObject;
class LavatoioAnimation;
class Objective;
class PlayAnimation;
class SlotPositioning;

class WashBaby : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WashBaby>& b);

  // ---- Configured ----
  engine::Ref<engine::Object> child;       // the baby
  engine::Ref<engine::Object> target;      // the baby's place in the water
  engine::Ref<engine::Object> backTarget;  // the baby's place after the bath
  engine::Ref<FullscreenFade> fadeCamera;
  float fadeTime = 1;                                                          // seconds of each fade
  std::vector<engine::Ref<engine::Object>> objectsToEnable, objectsToDisable;  // while bathing
  std::vector<engine::Ref<engine::Behaviour>> enable;                          // enabled while bathing
  std::vector<engine::Ref<engine::Behaviour>> enableAtStart;                   // enabled once the baby is in the water
  engine::Ref<InputObject> sponge;                      // the sponge's input, enabled by the soap
  engine::Ref<engine::AudioSource> sound;               // the water, while the baby is in it
  std::vector<engine::Ref<SlotPositioning>> paperelle;  // duck slots emptied when leaving
  std::vector<engine::Ref<Ciuccio>> ciucci;             // pacifiers taken out when entering and leaving
  std::string gameDataString = "game";
  engine::Ref<Objective> washObjective;
  bool followObjective = false;  // the bath is due while the wash objective is current
  engine::Ref<IllnessObjective> illnessObjective;
  engine::Ref<PlayAnimation> playAnimation;       // the bath place's entry
  engine::Ref<PlayAnimation> playAnimationDress;  // the dressing place's entry

  // ---- Run time ----
  bool washing = false;    // a bath is due on this visit
  bool expanded = false;   // a bath has started at the opened basin
  bool inWash = false;     // re-enable the basin when the entry ends
  bool completed = false;  // the sponge finished the wash
  engine::Ref<LavatoioAnimation> lavatoio;
  GameData* game = nullptr;
  engine::Ref<GUIInfo> guiInfo;
  // A bath has moved (or is moving) the baby into the water and no return has brought it out since.
  bool bathing = false;

  // From the bath place's entry animation.
  void startPlayAnimation(bool reverse);
  void endPlayAnimation(bool reverse);
  // From the basin.
  void objectExpansion(bool expand);
  // From the soap: the sponge can be used.
  void completedAnimationNTimes();

  void awake() override;
  // A bath cut off (the bath place deactivated, the scene unloaded) brings the baby out at once.
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Routine wash();
  engine::Routine returnBack();
  engine::Routine fade(bool fadeIn);
  void intoWater();
  void outOfWater();
  void cutOff();
  void writeWashing(bool value);
  void removePacifiers();
  void showDiaper(bool show);
  bool washDue();
  bool illnessCurrent();
  bool tutorialRuns();
  bool withTutorial();
  GUIInfo* gui();
  CharacterBase* characterBase();
  CharacterManageDresses* dresses();
  engine::Ref<CharacterBase> characterBase_;
  engine::Ref<CharacterManageDresses> dresses_;
};

}  // namespace game
