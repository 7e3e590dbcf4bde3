#pragma once
// The controllers of the two scenes other than the room that show the baby.
//
// GenerateChildrenNursery: a transition step of the hospital nursery. When the scene fades in it puts the
// player's newborn in the first cot and the other newborns in random cots among the next ones, gives the
// others a fresh look (sex, skin, hair, face), lights each cot's name plate in the colour of its newborn's
// sex, makes some newborns calm and some restless, and puts the bonnet on the first girl met. Only the
// player's newborn is saved.
//
// GenerateChildrenOutdoor: creates the player's baby outdoors when it is created, marks its behaviour
// record and its character as outdoor and gives it the saved look; when it starts it runs the scene's
// start-up operations on its own object.
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "scene/swap_scene_action.h"

namespace game {

class CharacterBase;
class GrowthManager;
class GUIInfo;
class SeedGenerator;
class SwapScene;

class GenerateChildrenNursery : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<GenerateChildrenNursery>& b);

  // ---- Configured ----
  std::vector<engine::Ref<engine::Object>> babyPositions;  // the cots; entry 0 is the player's
  std::shared_ptr<engine::TemplateResource> babyTemplate;  // a newborn
  std::vector<engine::Ref<engine::Renderer>> targs;        // the name plate of each cot
  std::shared_ptr<engine::Material> maleMaterial, femaleMaterial;
  float standardDeviation = 0.1f;  // spread of the other newborns' face deformations
  engine::Ref<SeedGenerator> generator;
  std::string babyData = "baby";
  int extraDeformations = 1;  // trailing deformation values left at -1
  static inline int maxBabies = 3;
  static void resetStatics() { maxBabies = 3; }

  // Each of 0 .. count - 1 once, in random order (each step uniform among those not yet given).
  static std::vector<int> GetIndexes(engine::Random& r, int count);

  // The newborns made by the last fade-in, by newborn number (0 is the player's), and their cots.
  std::vector<engine::Ref<engine::Object>> newborns;
  std::vector<int> cots;

  engine::Routine fadeIn() override;

 private:
  void createNewborns(engine::Random& r);
};

class GenerateChildrenOutdoor : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GenerateChildrenOutdoor>& b);

  engine::Ref<SwapScene> scene;
  std::shared_ptr<engine::TemplateResource> child;  // the baby's template
  engine::Ref<GrowthManager> growthManager;         // may be empty
  std::string babyDataString = "baby";

  // Run time.
  engine::Ref<GUIInfo> guiInfo;
  engine::Ref<engine::Object> baby;

  void awake() override;
  void start() override;

 private:
  engine::Routine keepOutdoor(engine::Ref<CharacterBase> behaviour);
};

}  // namespace game
