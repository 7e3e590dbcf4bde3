/*
 * Reads a flag from a save record and uses it to pick one of two pictures, objects or events.
 * babyIsMale() does the lookup for the components that set a picture or an object, some in awake()
 * and some in start(). SexActions fetches its record itself and raises an event. When the lookup
 * finds no record, either route falls back to the male version.
 */
#include "controls/sex_looks.h"

#include "controls/my_button.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/graphic.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

namespace game {

// A missing store and a missing record are treated alike: a warning that names `who`, then true.
// Callers therefore need no error path of their own.
bool babyIsMale(SwapScene* root, const std::string& babyDataString, const engine::Object& who) {
  Data* store = root ? root->data() : SwapScene::GetData();
  BabyData* baby = store ? store->getData<BabyData>(babyDataString) : nullptr;
  if (!baby) {
    engine::Log::warning("\"" + who.name() + "\": no \"" + babyDataString + "\" record to read the baby's sex from");
    return true;
  }
  return baby->male;
}

void MaleFemaleButton::describe(engine::TypeBuilder<MaleFemaleButton>& b) {
  b.field("maleNormal", &MaleFemaleButton::maleNormal)
      .field("malePressed", &MaleFemaleButton::malePressed)
      .field("femaleNormal", &MaleFemaleButton::femaleNormal)
      .field("femalePressed", &MaleFemaleButton::femalePressed)
      .field("babyDataString", &MaleFemaleButton::babyDataString);
}

void MaleFemaleButton::awake() {
  const bool male = babyIsMale(SwapScene::GetScene(), babyDataString, object());
  MyButton* button = getComponent<MyButton>();
  if (!button) return;
  button->normalImage = male ? maleNormal : femaleNormal;
  button->pressedImage = male ? malePressed : femalePressed;
  // Comes after both images are set, so that the icon is put back with the newly chosen one.
  button->unpressIcon();
}

void MaleFemaleEnable::describe(engine::TypeBuilder<MaleFemaleEnable>& b) {
  b.field("maleObject", &MaleFemaleEnable::maleObject)
      .field("femaleObject", &MaleFemaleEnable::femaleObject)
      .field("babyDataString", &MaleFemaleEnable::babyDataString);
}

// Nothing is deactivated here, so the pair shows a single object only if the scene leaves the
// other one inactive. An unset reference is skipped.
void MaleFemaleEnable::awake() {
  const bool male = babyIsMale(SwapScene::GetScene(), babyDataString, object());
  if (engine::Object* o = (male ? maleObject : femaleObject).get()) o->setActive(true);
}

void ScreenTextureSex::describe(engine::TypeBuilder<ScreenTextureSex>& b) {
  b.field("maleTexture", &ScreenTextureSex::maleTexture)
      .field("femaleTexture", &ScreenTextureSex::femaleTexture)
      .field("applyToMesh", &ScreenTextureSex::applyToMesh)
      .field("babyDataString", &ScreenTextureSex::babyDataString);
}

void ScreenTextureSex::start() {
  const bool male = babyIsMale(SwapScene::GetScene(&transform()), babyDataString, object());
  auto texture = male ? maleTexture : femaleTexture;
  // With applyToMesh set, a missing renderer ends the matter: the screen picture is not tried
  // instead.
  if (applyToMesh) {
    if (auto* r = getComponent<engine::Renderer>()) r->material()->setMainTexture(texture);
  } else if (auto* picture = getComponent<engine::ScreenPicture>()) {
    picture->texture = texture;
  }
}

void UIImageSex::describe(engine::TypeBuilder<UIImageSex>& b) {
  b.field("maleSprite", &UIImageSex::maleSprite)
      .field("femaleSprite", &UIImageSex::femaleSprite)
      .field("babyDataString", &UIImageSex::babyDataString);
}

void UIImageSex::start() {
  const bool male = babyIsMale(SwapScene::GetScene(&transform()), babyDataString, object());
  if (auto* image = getComponent<engine::Image>()) image->sprite = male ? maleSprite : femaleSprite;
}

void SexActions::describe(engine::TypeBuilder<SexActions>& b) {
  b.field("whenMale", &SexActions::whenMale).field("whenFemale", &SexActions::whenFemale);
}

// There is no record name to configure, as the record is asked for by type. An exception leaves
// `baby` null, and null counts as male, so a failed lookup still raises whenMale.
void SexActions::start() {
  BabyData* baby = nullptr;
  try {
    baby = DataType<BabyData>();
  } catch (const std::exception& e) {
    engine::Log::warning("SexActions on \"" + object().name() + "\": " + e.what());
  }
  if (!baby || baby->male) whenMale.raise();
  else whenFemale.raise();
}

}  // namespace game
