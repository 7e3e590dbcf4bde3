#pragma once
// Pictures and objects that come in a boy's and a girl's version. Each component picks its version once,
// from the `male` flag of the baby's save record, when it is created or first active; a later change of
// the record shows only after the scene is loaded again. Without a record the boy's version is shown.
#include <memory>
#include <string>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "scene/extended_behaviour.h"

namespace game {

class SwapScene;

// The `male` flag of the record `babyDataString` in the store of `root` (the current root when null).
bool babyIsMale(SwapScene* root, const std::string& babyDataString, const engine::Object& who);

// Gives the picture button beside it the boy's or the girl's images, shown unpressed (at creation).
class MaleFemaleButton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MaleFemaleButton>& b);
  std::shared_ptr<engine::Texture> maleNormal, malePressed, femaleNormal, femalePressed;
  std::string babyDataString = "baby";
  void awake() override;
};

// Activates the boy's or the girl's object (at creation); the other keeps its state from the scene.
class MaleFemaleEnable : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MaleFemaleEnable>& b);
  engine::Ref<engine::Object> maleObject, femaleObject;
  std::string babyDataString = "baby";
  void awake() override;
};

// Shows the boy's or the girl's texture on its screen-space picture or, with applyToMesh, as the main
// texture of its renderer's material (when first active).
class ScreenTextureSex : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ScreenTextureSex>& b);
  std::shared_ptr<engine::Texture> maleTexture, femaleTexture;
  bool applyToMesh = false;
  std::string babyDataString = "baby";
  void start() override;
};

// Shows the boy's or the girl's sprite on its canvas image (when first active).
class UIImageSex : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<UIImageSex>& b);
  std::shared_ptr<engine::Sprite> maleSprite, femaleSprite;
  std::string babyDataString = "baby";
  void start() override;
};

// Raises whenMale or whenFemale (when first active).
class SexActions : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SexActions>& b);
  EditorEvent<> whenMale, whenFemale;
  void start() override;
};

}  // namespace game
