#pragma once
// CharacterDress: one worn garment, on the root of the garment's template. It names the slots it takes,
// the body parts and hair layer it hides and the layers in which it is itself hidden; with `follow` its
// model is placed on a bone of the baby every frame. As a drop-area action (Use) it takes itself off.
#include <string>
#include <vector>

#include "baby/character_manage_dresses.h"
#include "engine/animation/animation.h"
#include "objects/area_action_base.h"
#include "state/object_viewer_info.h"

namespace game {

class CharacterDress : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<CharacterDress>& b);

  // ---- Configured ----
  std::vector<CharacterManageDresses::BodyPart> hideParts;
  std::vector<CharacterManageDresses::DressPart> dressParts;
  int hideHairLayer = -1;  // -1: none
  bool follow = false;
  bool followParent = false;
  engine::Ref<engine::Object> model;     // own object, or its first child with getChild
  engine::Ref<engine::Object> position;  // the descendant named positionReference
  std::string reference;                 // bone name; empty: the character itself
  bool isPajama = false;
  bool getChild = false;
  std::string positionReference;
  std::vector<int> layers;
  bool canHide = true;
  float tickness = 0;

  // ---- Run time ----
  engine::Ref<engine::Animation> instance;
  engine::Ref<ObjectViewerInfo> info;  // the wardrobe item it came from
  engine::Ref<engine::Object> refBone;
  engine::Ref<CharacterManageDresses> manager;

  DraggingType type() const override { return DraggingType::Use; }
  bool alwaysEnable() const override { return true; }
  void act() override { Remove(); }
  void Remove();

  void awake() override;
  void lateUpdate() override;

  void setupDress(Character* character, CharacterManageDresses* manager);
  void fastSetup(CharacterManageDresses* manager);
  bool takes(const CharacterDress& other) const;  // they share a slot
  void ShowWithLayers();
  void HideWithLayers(int layer);
  // Direct children first, then each child's subtree.
  engine::Object* find(const std::string& name) const;
  std::vector<engine::Renderer*> renderers() const;

  // The key saved for this garment: its item's index, kept from when it was put on so that the worn list
  // survives the wardrobe's scene objects.
  const std::string& key() const;
  void setInfo(ObjectViewerInfo* item);

 private:
  std::string key_;
};

}  // namespace game
