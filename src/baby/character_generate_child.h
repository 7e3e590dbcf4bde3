#pragma once
// CharacterGenerateChild: applies the "baby" record's looks to the character: the skin texture by colour,
// the eye texture, the hair model and texture by sex and hair number, the bonnet, and the face
// deformations (handed to CharacterDeformations). Texture paths are formats with {0} the number.
#include <memory>
#include <string>
#include <vector>

#include "baby/character_add_instance.h"
#include "baby/character_deformations.h"
#include "baby/character_hair_setup.h"
#include "baby/character_set_texture.h"
#include "state/baby_data.h"

namespace game {

class CharacterManageDresses;

class CharacterGenerateChild : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterGenerateChild>& b);
  CharacterGenerateChild();

  // Offsets between the record's hair number and the wardrobe's hair index, per sex.
  static inline int maleHairsBase = 0;
  static inline int femaleHairsBase = 0;

  std::string maleHairs, femaleHairs;  // hair texture paths
  std::string eyes;                    // eye texture path
  int eyesBase = 1;
  std::vector<engine::Ref<CharacterSetTexture>> hairSetTextures;
  engine::Ref<CharacterAddInstance> maleHairAdd, femaleHairAdd;
  engine::Ref<CharacterMaterialReferenceFromInstance> hairMaterialReference;
  std::vector<engine::Ref<engine::Renderer>> eyeRenderers;
  std::shared_ptr<engine::TemplateResource> hairMaleModel, hairFemaleModel;
  engine::Ref<CharacterAddInstance> hairModel;
  engine::Ref<CharacterMaterialReferenceFromInstance> hairMaterial;
  std::string hairTargetMale, hairTargetFemale;
  std::vector<std::shared_ptr<engine::TemplateResource>> extraModelsMale, extraModelsFemale;
  std::vector<int> extraModelsMaleHairs, extraModelsFemaleHairs;
  std::string blackTexture, whiteTexture, brownTexture;
  engine::Ref<CharacterDeformations> deformator;
  std::vector<int> whiteMaleHairs, whiteFemaleHairs, blackMaleHairs, blackFemaleHairs;
  std::vector<engine::Ref<CharacterSetTexture>> bodyTextures;
  engine::Ref<CharacterAddInstance> capModel;

  bool initialized = false;
  engine::Ref<CharacterManageDresses> dresses;

  // The record whose looks are applied: a fresh one of our own until a scene controller hands its own
  // (which must outlive this component).
  BabyData& babyData() { return *babyData_; }
  void setBabyData(BabyData* record);

  void initialize(Character* character) override;
  void setupHair();
  void changeHair(int h);
  static int normalizedHairNumber(const BabyData& record);
  void showHair(bool show);
  void hideHair(int layer);
  CharacterHairSetup* hairGroup();

  // What was applied last, for the transcript and for tests.
  std::shared_ptr<engine::Texture> skinTexture, eyeTexture, hairTexture;

 private:
  std::shared_ptr<engine::Texture> loadTexture(const std::string& format, int number) const;
  void logLook() const;
  std::unique_ptr<BabyData> ownData_;
  BabyData* babyData_ = nullptr;
  engine::Ref<Character> character_;
  std::vector<engine::Ref<CharacterHairSetup>> hairGroups_;
  bool groupsFound_ = false;
};

}  // namespace game
