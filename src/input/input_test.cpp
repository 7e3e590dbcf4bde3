/*
 * Logs typed input events and manages a screen picture for test screens. The InputTest handlers
 * write one line each and return an empty mask. The GuiElement methods reach the picture through
 * `guitex` and do nothing once it is gone; size lives in the picture's pixel inset, while position
 * and layer share the object's transform.
 */
#include "input/input_test.h"

#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "engine/world.h"

namespace game {

// ---- InputTest ----

void InputTest::awake() {
  InputController::awake();
  // Set after the base class has run its awake(), so this value is the one that stands.
  filter = InputTypes::All;
}

InputController::Mask InputTest::acceleration(engine::Vec3 a) {
  engine::Log::info(engine::format("Acceleration ({0:F1}, {1:F1}, {2:F1})", a.x, a.y, a.z));
  return std::nullopt;
}

InputController::Mask InputTest::touch(const InputTypes::TouchInfo& info, bool end) {
  engine::Log::info("PartialTouch " + std::to_string(info.n) + " " + (end ? "true" : "false"));
  return std::nullopt;
}

InputController::Mask InputTest::drag(const InputTypes::DragInfo&, bool) {
  engine::Log::info("Drag");
  return std::nullopt;
}

InputController::Mask InputTest::rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info, bool) {
  using B = InputTypes::RotoTranslateScaleInfo::Behaviour;
  switch (info.currentBehaviours[0]) {
    case B::Rotation: engine::Log::info("Rotation"); break;
    case B::Translation: engine::Log::info("Translation"); break;
    case B::Scale: engine::Log::info("Scale"); break;
    case B::None: engine::Log::info("None"); break;
  }
  return std::nullopt;
}

// ---- GuiElement ----

GuiElement::GuiElement(engine::World& world, engine::Transform* parent, std::vector<std::any> inputBanks, bool visible)
    : banks(std::move(inputBanks)) {
  engine::Object* o = world.createObject("GuiElement", parent ? &parent->object() : nullptr);
  engine::ScreenPicture* picture = o->addComponent<engine::ScreenPicture>();
  picture->setEnabled(visible);
  guitex = engine::Ref<engine::ScreenPicture>(picture);
  o->transform().setLocalScale({0, 0, 1});
}

engine::Object* GuiElement::object() const {
  const engine::ScreenPicture* p = guitex.get();
  // Null once the picture has been destroyed, so callers must check.
  return p ? &p->object() : nullptr;
}

void GuiElement::setVisibility(bool visible) {
  if (engine::ScreenPicture* p = guitex.get()) p->setEnabled(visible);
}

void GuiElement::setTexture(const std::shared_ptr<engine::Texture>& texture) {
  engine::ScreenPicture* p = guitex.get();
  // A null texture leaves the previous picture and its size in place.
  if (!p || !texture) return;
  p->texture = texture;
  setSize(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

void GuiElement::setSize(float width, float height) {
  // Half the size is subtracted to centre the picture: 120 by 120 gives an inset starting at (-60,
  // -60).
  if (engine::ScreenPicture* p = guitex.get()) p->pixelInset = {-width / 2, -height / 2, width, height};
}

void GuiElement::setPosition(engine::Vec2 position) {
  engine::ScreenPicture* p = guitex.get();
  if (!p) return;
  // Passing the current size back changes only the inset's origin, which centres the picture on
  // the new position again.
  setSize(p->pixelInset.width, p->pixelInset.height);
  engine::Transform& t = p->transform();
  t.setPosition({position.x, position.y, t.position().z});
}

void GuiElement::setLayer(float layer) {
  engine::ScreenPicture* p = guitex.get();
  if (!p) return;
  engine::Transform& t = p->transform();
  const engine::Vec3 at = t.position();
  // Only z changes here and only x and y in setPosition(), so the two can be called in either
  // order.
  t.setPosition({at.x, at.y, layer});
}

}  // namespace game
