/*
 * Implements the drawable interface elements and the tests that decide whether a screen point hits
 * them. A graphic's shown colour combines its own colour, a tint and the alpha of the canvas
 * groups; crossFadeColor() records a fade and hands the graphic to the world's UiSystem, and
 * advanceFade() then moves the tint step by step. Image works out its preferred size and drawn
 * rectangle from the active sprite, and marks its layout when that sprite or its type changes. A
 * pointer test goes from the rectangle through the masks, for which insideMasks() climbs the
 * object tree, to the canvas groups.
 */
#include "engine/ui/graphic.h"

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr ui::EnumNames<Image::Type, 4> kImageTypes{{{"Simple", Image::Type::Simple},
                                                     {"Sliced", Image::Type::Sliced},
                                                     {"Tiled", Image::Type::Tiled},
                                                     {"Filled", Image::Type::Filled}}};
constexpr ui::EnumNames<Image::FillMethod, 5> kFillMethods{{{"Horizontal", Image::FillMethod::Horizontal},
                                                            {"Vertical", Image::FillMethod::Vertical},
                                                            {"Radial90", Image::FillMethod::Radial90},
                                                            {"Radial180", Image::FillMethod::Radial180},
                                                            {"Radial360", Image::FillMethod::Radial360}}};
}  // namespace

// ---- Graphic ----

void Graphic::describe(TypeBuilder<Graphic>& b) {
  b.field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .field("material", &Graphic::material);
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

void Graphic::awake() {
  if (!getComponent<RectTransform>()) object().addComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return object().getComponentInParent<Canvas>(true); }

Color Graphic::visibleColor() const {
  Color c = color * tint_;
  c.a *= ui::groupAlpha(object());
  return c;
}

// With both channel flags off nothing happens and a running fade goes on. A channel that is
// switched off is pinned to its present tint, so crossFadeAlpha() called during a colour fade
// freezes red, green and blue where they have got to.
void Graphic::crossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useAlpha && !useRGB) return;
  Color to = target;
  if (!useRGB) to.r = tint_.r, to.g = tint_.g, to.b = tint_.b;
  if (!useAlpha) to.a = tint_.a;
  // Setting the tint at once for a duration of 0 or less also keeps advanceFade() from dividing by
  // zero.
  if (duration <= 0 || !object().activeInHierarchy()) {
    tint_ = to;
    fade_.active = false;
    return;
  }
  fade_ = {true, tint_, to, duration, 0, ignoreTimeScale, world().frame()};
  world().service<UiSystem>().addFade(this);
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  crossFadeColor(Color{1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

bool Graphic::advanceFade(float dt, float udt, long frame) {
  if (!fade_.active) return false;
  if (!object().activeInHierarchy()) {  // a fade ends with its object's deactivation, where it got to
    fade_.active = false;
    return false;
  }
  // No time counts in the frame the fade was started in, so a long frame cannot swallow the start
  // of the fade.
  if (frame <= fade_.startFrame) return true;
  fade_.elapsed += fade_.ignoreTimeScale ? udt : dt;
  // The clamp makes the last step land exactly on the target: with a duration of 0.5 and 0.2
  // elapsed t is 0.4, and with 0.6 elapsed it is 1.
  float t = maths::clamp01(fade_.elapsed / fade_.duration);
  tint_ = maths::lerp(fade_.from, fade_.to, t);
  if (t >= 1) fade_.active = false;
  return fade_.active;
}

bool Graphic::raycast(Vec2 screenPoint, const Camera* camera) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  RectTransform* rt = rectTransform();
  if (!rt || !rt->contains(screenPoint, camera)) return false;
  // The last argument includes this object, so a mask sitting beside the graphic limits its hits
  // too.
  if (!ui::insideMasks(object(), screenPoint, camera, true)) return false;
  if (!ui::groupsBlockRaycasts(object())) return false;
  return isRaycastLocationValid(screenPoint, camera);
}

// ---- Image ----

void Image::describe(TypeBuilder<Image>& b) {
  ui::enumField(b, "imageType", &Image::type, kImageTypes);  // "type" names the component in scene data
  ui::enumField(b, "fillMethod", &Image::fillMethod, kFillMethods);
  b.field("sprite", &Image::sprite)
      .field("preserveAspect", &Image::preserveAspect)
      .field("fillCenter", &Image::fillCenter)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillOrigin", &Image::fillOrigin)
      .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

// Without a sprite or a canvas 100 stands in for the missing value. A sprite of 200 pixels per
// unit on a canvas with a reference of 100 gives 2, so 64 sprite pixels cover 32 canvas units.
float Image::pixelsPerUnit() const {
  auto s = activeSprite();
  float spritePpu = s ? s->pixelsPerUnit : 100;
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit : 100;
  return reference > 0 ? spritePpu / reference : spritePpu / 100;
}

float Image::preferredWidth() const {
  auto s = activeSprite();
  if (!s) return 0;
  // Only the borders count here, as the middle can shrink to nothing: borders of 12 and 12 at 1
  // pixel per unit and a multiplier of 2 ask for 12 units.
  if (type == Type::Sliced || type == Type::Tiled)
    return (s->border.x + s->border.z) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
  return s->rect.width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  auto s = activeSprite();
  if (!s) return 0;
  if (type == Type::Sliced || type == Type::Tiled)
    return (s->border.y + s->border.w) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
  return s->rect.height / pixelsPerUnit();
}

Rect Image::drawnRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  auto s = activeSprite();
  if (!s) return r;
  if ((type == Type::Simple || type == Type::Filled) && preserveAspect && s->rect.height > 0 && r.height > 0) {
    float spriteAspect = s->rect.width / s->rect.height, rectAspect = r.width / r.height;
    Vec2 pivot = rt->pivot();
    // The sprite is relatively wider than the rectangle, so the height shrinks and the pivot
    // shares out the spare room. A 200 by 100 sprite in a 100 by 100 rectangle gets height 50, and
    // a pivot of 0.5 moves it up by 25.
    if (spriteAspect > rectAspect) {
      float h = r.width / spriteAspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  // The cut applies to the rectangle left by the aspect step. At width 100, amount 0.25 and origin
  // 1, x moves by 75 and the width becomes 25. Radial methods leave the rectangle whole.
  if (type == Type::Filled) {
    float amount = maths::clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
      float w = r.width * amount;
      if (fillOrigin == 1) r.x += r.width - w;
      r.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
      float h = r.height * amount;
      if (fillOrigin == 1) r.y += r.height - h;
      r.height = h;
    }
  }
  return r;
}

void Image::setNativeSize() {
  auto s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // The anchors must coincide first, because only then is the size delta the full size and not an
  // addition to the stretch between them.
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta(s->rect.size() / pixelsPerUnit());
}

void Image::onEnable() {
  // Recording the current state first keeps the next poll from marking the layout a second time.
  seenSprite_ = activeSprite().get();
  seenType_ = type;
  watchChanges(true);
  if (auto* rt = rectTransform()) layout::markForRebuild(*rt);
}

void Image::onDisable() {
  watchChanges(false);
  if (auto* rt = rectTransform()) layout::markForRebuild(*rt);
}

// The sprite is compared by address only; the remembered pointer owns nothing and is not
// dereferenced.
void Image::pollChanges() {
  const Sprite* now = activeSprite().get();
  if (now == seenSprite_ && type == seenType_) return;
  seenSprite_ = now;
  seenType_ = type;
  if (auto* rt = rectTransform()) layout::markForRebuild(*rt);
}

// ---- RawImage ----

void RawImage::describe(TypeBuilder<RawImage>& b) {
  b.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

// One texture pixel becomes one unit, with no pixels per unit involved: a 512 pixel wide texture
// with a uvRect width of 0.5 becomes 256 wide.
void RawImage::setNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta({texture->width() * uvRect.width, texture->height() * uvRect.height});
}

// ---- Masks ----

void RectMask2D::describe(TypeBuilder<RectMask2D>& b) { b.field("padding", &RectMask2D::padding); }

void Mask::describe(TypeBuilder<Mask>& b) { b.field("showMaskGraphic", &Mask::showMaskGraphic); }

namespace ui {
// One failing mask is enough for false. A mask without a RectTransform, or a point that cannot be
// brought into its plane, counts as a miss.
bool insideMasks(const Object& o, Vec2 screenPoint, const Camera* camera, bool includeSelf) {
  for (const Object* p = includeSelf ? &o : o.parent(); p; p = p->parent()) {
    for (Component* c : p->components()) {
      Vec4 pad(0);
      // A RectMask2D brings its padding, a Mask keeps the zero padding and clips by its rectangle
      // alone; other or disabled components are skipped.
      if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->enabled()) pad = m->padding;
      else if (auto* k = dynamic_cast<Mask*>(c); !k || !k->enabled()) continue;
      auto* rt = p->getComponent<RectTransform>();
      Vec2 local;
      if (!rt || !rt->screenPointToLocalPoint(screenPoint, camera, local)) return false;
      Rect r = rt->rect();
      // The test runs in the mask's own local space, so rotated masks work as well. A rectangle
      // from 0 to 100 with padding 10 left and 20 right accepts 10 to 80.
      Rect clip = Rect::fromMinMax(r.xMin() + pad.x, r.yMin() + pad.y, r.xMax() - pad.z, r.yMax() - pad.w);
      if (!clip.contains(local)) return false;
    }
  }
  return true;
}
}  // namespace ui

}  // namespace engine
