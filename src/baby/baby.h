#pragma once
// Baby: the animated baby model of the walks and games, driven by a state-machine animator and built from
// the "baby", "babyStatus" and "dressed" records: skin, eyes, face shape, hair model, eyebrows that come
// with age, teeth that appear by couples, an age-driven scale and the saved garments. InstantiateBaby makes
// one from a weighted list of complete baby descriptions. Garment templates are found by saved id in a
// table resource ({"kind": "clothesReferences", "objects": [{"id": "hat", "obj": "garments/hat"}]}).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baby/character_manage_dresses.h"
#include "baby/extended_skinned_mesh_renderer.h"
#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"

namespace game {

// A table from saved id to object template.
class ObjectSavingReferences : public engine::Resource {
 public:
  struct Object {
    std::string id;
    std::string obj;  // template resource name
  };
  std::vector<Object> objects;
  // Built from the list on first use; a later entry with the same id wins.
  const std::map<std::string, std::string>& Objects() const;

 private:
  mutable std::optional<std::map<std::string, std::string>> table_;
};

// The garment table.
class ClothesReferences : public ObjectSavingReferences {};
// Adds the resource kind "clothesReferences" to a world.
void registerClothesReferences(engine::World& world);

// The saved id of the object that carries it.
class ObjectSavingReference : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectSavingReference>& b) {
    b.field("reference", &ObjectSavingReference::reference);
  }
  std::string reference;
};

class Baby : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  struct HairModel {
    int number = 0;
    std::shared_ptr<engine::TemplateResource> model;
    engine::Ref<engine::Object> layer;  // may be empty
  };
  struct TeethCouple {
    engine::Ref<engine::SkinnedMeshRenderer> toothOne, toothTwo;
    float firstDay = 0, secondDay = 0;
  };

  static void describe(engine::TypeBuilder<Baby>& b);

  // ---- Configured ----
  std::shared_ptr<ClothesReferences> dressReferences;
  engine::Ref<engine::SkinnedMeshRenderer> baseSkeleton;
  std::vector<engine::Ref<engine::Object>> followingObjects;
  std::vector<engine::Ref<engine::Object>> hideList;  // hide groups, by object name
  std::vector<engine::Ref<engine::Renderer>> bodyParts, otherParts;
  std::vector<engine::Ref<engine::Object>> ClothesLayers;  // the first is the default
  std::vector<TeethCouple> teethCouples;
  std::vector<engine::Ref<engine::Renderer>> eyes;
  engine::Ref<engine::Object> eyebrows;
  std::vector<engine::Ref<engine::Object>> bottomReferences;
  std::shared_ptr<engine::TemplateResource> defaultMaleHairModel, defaultFemaleHairModel;
  engine::Ref<engine::Object> defaultMaleHairLayer, defaultFemaleHairLayer;
  std::vector<HairModel> maleHairModels, femaleHairModels;
  std::vector<std::shared_ptr<engine::Texture>> maleHairTexture, femaleHairTexture;  // entry hair number - 1
  std::vector<std::shared_ptr<engine::Texture>> bodyTextures, eyeColors;
  std::vector<std::string> deformations;  // animator floats for the record's face values, in order
  float eyebrowsDays = 20, eyebrowsDaysFinished = 60;
  float startingScaleDay = 0, stoppingScaleDay = 60;
  static constexpr float kUpdateGrowthInterval = 3600;
  float updateGrowthInterval = kUpdateGrowthInterval;  // seconds; above 0
  bool saveData = true;
  bool setupClothes = true;
  bool grow = true;
  EditorEvent<> onBabyCreated;

  // ---- Run time ----
  BabyStatusData* babyStatusData = nullptr;
  BabyData* babyData = nullptr;
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::Object>> currentClothes;
  std::map<std::string, std::vector<engine::Ref<engine::Renderer>>> hideDictionary;
  float DressesTickness = 0;
  std::optional<MinMaxBounds> currentBounds;
  engine::Ref<engine::Object> hairInstance;

  // Builds the model; the garment record may be absent.
  void SetupBaby(BabyData* baby, CharacterManageDresses::DressingData* dressing);
  // Replaces the garments by those of the ids, in order.
  void SetupClothes(const std::vector<std::string>& ids);
  void SetupTrigger(const std::string& name);
  void SetupInt(const std::string& name, int value);
  // The height of the feet, and the height of the baby's transform above them.
  float VerticalPosition() const;
  float VerticalDisplacement() const { return transform().position().y - VerticalPosition(); }
  void GenerateCurrentBounds();
  // The age in days: whole seconds since the status record's creation over a day, plus its extra days.
  float age() const;
  // A status record of this baby's own (not in the save store) that takes the place of the stored one.
  BabyStatusData& ownStatus();
  // Whether the model has been built.
  bool isSetUp() const { return setUp_; }

  void start() override;
  void update() override;

 private:
  void setupHair(const std::shared_ptr<engine::Texture>& hairTexture);
  void setupEyebrows(const std::shared_ptr<engine::Texture>& hairTexture);
  void buildHideDictionary();
  void bindToSkeleton(engine::Object& o);
  engine::Routine growth();
  std::unique_ptr<BabyStatusData> ownStatus_;
  bool setUp_ = false;
  bool hideBuilt_ = false;
  bool growing_ = false;
};

// A complete description of a baby for InstantiateBaby. Scene data: {"weight": 1, "gameDays": 30,
// "babyData": {saved "baby" record}, "dressingData": {"dresses": [...]}}.
struct CompleteBabyData {
  float weight = 1;
  int gameDays = 0;
  std::shared_ptr<BabyData> babyData = std::make_shared<BabyData>();
  std::shared_ptr<CharacterManageDresses::DressingData> dressingData =
      std::make_shared<CharacterManageDresses::DressingData>();
};

class InstantiateBaby : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<InstantiateBaby>& b);
  std::shared_ptr<engine::TemplateResource> baby;  // a template whose root carries Baby
  std::vector<CompleteBabyData> babyData;
  EditorEvent<> onBabyCreated;
  int combinationCounter = 0;
  float totalWeight = 0;
  engine::Ref<Baby> babyInstance;
  // Shared by every instance, made once.
  static engine::Random& random();

  void CreateBaby(const CompleteBabyData& description);
  void CalculateTotalWeight();
  // The description for x in [0, totalWeight): the first whose weight exceeds what is left of x.
  const CompleteBabyData& choose(float x) const;

  void start() override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::Baby::HairModel> {
  static bool read(const Json& j, game::Baby::HairModel& v, LoadContext& ctx);
  static void copy(const game::Baby::HairModel& src, game::Baby::HairModel& dst, CloneContext& ctx);
};
template <>
struct FieldCodec<game::Baby::TeethCouple> {
  static bool read(const Json& j, game::Baby::TeethCouple& v, LoadContext& ctx);
  static void copy(const game::Baby::TeethCouple& src, game::Baby::TeethCouple& dst, CloneContext& ctx);
};
template <>
struct FieldCodec<game::CompleteBabyData> : CopyByValue<game::CompleteBabyData> {
  static bool read(const Json& j, game::CompleteBabyData& v, LoadContext& ctx);
};
}  // namespace engine
