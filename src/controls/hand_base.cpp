/*
 * Places, shows and turns a hand picture through two components of its own object, an image and a
 * canvas rectangle, which are looked up when first needed and then kept. Positions come in as
 * pixels and are stored as anchors, so each read or write of the position first refreshes the
 * screen size. Without the image or the rectangle, the calls that need it do nothing or return an
 * empty result.
 */
#include "controls/hand_base.h"

#include "engine/app.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace game {

void HandBase::describe(engine::TypeBuilder<HandBase>& b) {
  b.field("image", &HandBase::image).field("rectTransform", &HandBase::rectTransform);
}

// A failed lookup is tried again on the next call, but its error line is written once.
engine::Image* HandBase::findImage(bool report) {
  if (!image) image = getComponent<engine::Image>();
  if (!image && report && !reportedImage_) {
    reportedImage_ = true;
    engine::logError(*this, "image: no canvas image on the hand's object, the hand cannot be shown");
  }
  return image.get();
}

engine::RectTransform* HandBase::findRect() {
  if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
  if (!rectTransform && !reportedRect_) {
    reportedRect_ = true;
    engine::logError(*this, "rectTransform: the hand's object is no canvas element, the hand cannot be placed");
  }
  return rectTransform.get();
}

void HandBase::refreshScreenSize() {
  const engine::App& app = world().app();
  currentSize = {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
  // A side of 0 gets a reciprocal of 0, so no division by zero occurs.
  invertedCurrentSize = {currentSize.x > 0 ? 1 / currentSize.x : 0, currentSize.y > 0 ? 1 / currentSize.y : 0};
}

engine::Vec2 HandBase::position() {
  refreshScreenSize();
  // While the size is unchanged, the pixels last set come back without rounding through the
  // anchors. After (400, 300) on 800 x 600 and a change to 1600 x 1200, the anchor (0.5, 0.5)
  // gives (800, 600).
  if (currentSize == lastPositionSize_) return lastPosition_;
  engine::RectTransform* r = findRect();
  return r ? r->anchorMin() * currentSize : engine::Vec2(0, 0);
}

void HandBase::setPosition(engine::Vec2 p) {
  refreshScreenSize();
  engine::RectTransform* r = findRect();
  if (!r) return;
  lastPosition_ = p;
  lastPositionSize_ = currentSize;
  const engine::Vec2 anchor = p * invertedCurrentSize;
  r->setAnchorMin(anchor);
  r->setAnchorMax(anchor);
}

std::shared_ptr<engine::Sprite> HandBase::sprite() {
  engine::Image* i = findImage();
  return i ? i->activeSprite() : nullptr;
}

void HandBase::setSprite(std::shared_ptr<engine::Sprite> s) {
  if (engine::Image* i = findImage()) i->overrideSprite = std::move(s);
}

bool HandBase::visible() {
  engine::Image* i = findImage();
  return i && i->enabled();
}

void HandBase::setVisible(bool v) {
  if (engine::Image* i = findImage(v)) i->setEnabled(v);
}

void HandBase::setRotation(float degrees) {
  engine::Vec3 e = transform().localEulerAngles();
  e.z = degrees;
  transform().setLocalEulerAngles(e);
}

}  // namespace game
