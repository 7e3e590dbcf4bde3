/*
 * Aligns screen-space canvases with the screen or a camera, scales them, and gathers the graphics
 * they draw. In refresh an active CanvasScaler on the same object first sets the scale factor,
 * then the pixel size is turned into a rectangle, position, rotation and scale. Mode, camera and
 * pixel size come from the root, so a nested canvas answers as its root does. A CanvasGroup
 * compares its values with a snapshot and notifies on a change, while the ui functions combine the
 * groups from an object upwards.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

namespace {
using RenderMode = Canvas::RenderMode;
using ScaleMode = CanvasScaler::ScaleMode;
using ScreenMatchMode = CanvasScaler::ScreenMatchMode;
constexpr ui::EnumNames<RenderMode, 3> kRenderModes{{{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                     {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                     {"WorldSpace", RenderMode::WorldSpace}}};
constexpr ui::EnumNames<ScaleMode, 2> kScaleModes{
    {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}}};
constexpr ui::EnumNames<ScreenMatchMode, 3> kMatchModes{{{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                         {"Expand", ScreenMatchMode::Expand},
                                                         {"Shrink", ScreenMatchMode::Shrink}}};
}  // namespace

// ---- Canvas ----

void Canvas::describe(TypeBuilder<Canvas>& b) {
  ui::enumField(b, "renderMode", &Canvas::renderMode, kRenderModes);
  b.field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("overrideSorting", &Canvas::overrideSorting)
      .field("pixelPerfect", &Canvas::pixelPerfect);
}

// Looks only above its own object, and a disabled canvas among the ancestors still counts.
bool Canvas::isRootCanvas() const {
  for (const Object* p = object().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  // The walk starts with this canvas and lets each higher one replace it, so a canvas with none
  // above it is its own root.
  Canvas* top = const_cast<Canvas*>(this);
  for (const Object* p = object().parent(); p; p = p->parent())
    if (Canvas* c = p->getComponent<Canvas>()) top = c;
  return top;
}

RenderMode Canvas::effectiveRenderMode() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return RenderMode::ScreenSpaceOverlay;
  return root->renderMode;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    // worldCamera is set here: without one effectiveRenderMode reports an overlay. pixelSize and
    // refresh rely on the same rule when they use the camera unchecked.
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
    case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.get() : Camera::main(world());
  }
  return nullptr;
}

RectTransform* Canvas::rectTransform() const { return getComponent<RectTransform>(); }

Vec2 Canvas::pixelSize() const {
  const Canvas* root = rootCanvas();
  switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      return {static_cast<float>(world().app().screenWidth), static_cast<float>(world().app().screenHeight)};
    case RenderMode::ScreenSpaceCamera: {
      Camera* cam = root->worldCamera.get();
      return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    }
    case RenderMode::WorldSpace: {
      RectTransform* rt = root->rectTransform();
      return rt ? rt->size() * Vec2(root->transform().lossyScale()) : Vec2(0);
    }
  }
  return Vec2(0);
}

// Does nothing for nested or world-space canvases, or without a RectTransform. It can be called
// repeatedly, since the transforms are written only where a value differs.
void Canvas::refresh() {
  if (!isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  RenderMode mode = effectiveRenderMode();
  if (mode == RenderMode::WorldSpace) return;
  // The scaler runs first because the size and scale below depend on scaleFactor. In screen space
  // pixelSize does not use scaleFactor, so the result does not feed back into itself.
  if (auto* scaler = getComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
    scaleFactor = scaler->computeScaleFactor(pixelSize());
    referencePixelsPerUnit = scaler->referencePixelsPerUnit;
  }
  // A zero or negative factor counts as 1, which keeps the division of the pixel size valid.
  float sf = scaleFactor > 0 ? scaleFactor : 1;
  Vec2 px = pixelSize();
  Vec3 position;
  Quat rotation = maths::identity();
  float worldScale = sf;
  if (mode == RenderMode::ScreenSpaceOverlay) {
    position = {px.x * 0.5f, px.y * 0.5f, 0};
  } else {
    Camera* cam = worldCamera.get();
    Vec2 centre = cam->pixelRect().center();
    position = cam->screenToWorldPoint({centre.x, centre.y, planeDistance});
    // The distance between two points one pixel apart at planeDistance is the world length of a
    // pixel there. If that is 0.02 and the scale factor is 2, a canvas unit is 0.04 world units
    // long.
    Vec3 above = cam->screenToWorldPoint({centre.x, centre.y + 1, planeDistance});
    worldScale = glm::length(above - position) * sf;
    rotation = cam->transform().rotation();
  }
  // 1600 x 1200 pixels at a scale factor of 2 give a canvas of 800 x 600 units.
  Vec2 size = px / sf;
  if (rt->anchorMin() != Vec2(0) || rt->anchorMax() != Vec2(0) || rt->pivot() != Vec2(0.5f) || rt->sizeDelta() != size)
    rt->set(Vec2(0), Vec2(0), Vec2(0.5f), rt->anchoredPosition(), size);
  Transform& t = transform();
  if (t.position() != position) t.setPosition(position);
  if (t.rotation() != rotation) t.setRotation(rotation);
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
  // Dividing by the parent's scale cancels it, so the canvas ends up at worldScale: under a parent
  // scaled by 2, a worldScale of 1 needs a local scale of 0.5. An axis where the parent's scale is
  // 0 takes worldScale undivided.
  Vec3 local = {parentScale.x != 0 ? worldScale / parentScale.x : worldScale,
                parentScale.y != 0 ? worldScale / parentScale.y : worldScale,
                parentScale.z != 0 ? worldScale / parentScale.z : worldScale};
  if (t.localScale() != local) t.setLocalScale(local);
}

namespace {
// Visits an object before its children and the children in order, which gives the bottom-first
// drawing order. An inactive object, or a nested canvas that is disabled or overrides sorting,
// cuts off its whole subtree. `top` exempts the starting object, as an overriding canvas must
// still collect its own graphics.
void collectGraphics(const Object& o, bool top, std::vector<Graphic*>& out) {
  if (!o.activeInHierarchy()) return;
  if (!top)
    for (Canvas* c : o.getComponents<Canvas>())
      if (!c->enabled() || c->overrideSorting) return;
  for (Component* c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c); g && g->enabled()) out.push_back(g);
  for (Object* child : o.children()) collectGraphics(*child, false, out);
}
}  // namespace

std::vector<Graphic*> Canvas::graphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  if (enabled()) collectGraphics(object(), true, out);
  return out;
}

void Canvas::awake() {
  // refresh and pixelSize work through the RectTransform, so one is added when the object has
  // none.
  if (!getComponent<RectTransform>()) object().addComponent<RectTransform>();
  world().service<EventSystem>();
}

void Canvas::onEnable() {
  world().service<UiSystem>().addCanvas(this);
  refresh();
  ui::notify(object(), &UIBehaviour::onCanvasHierarchyChanged, "onCanvasHierarchyChanged", true);
}

void Canvas::onDisable() {
  world().service<UiSystem>().removeCanvas(this);
  ui::notify(object(), &UIBehaviour::onCanvasHierarchyChanged, "onCanvasHierarchyChanged", true);
}

void Canvas::onDestroy() { world().service<UiSystem>().removeCanvas(this); }

// ---- CanvasScaler ----

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& b) {
  ui::enumField(b, "uiScaleMode", &CanvasScaler::uiScaleMode, kScaleModes);
  ui::enumField(b, "screenMatchMode", &CanvasScaler::screenMatchMode, kMatchModes);
  b.field("scaleFactor", &CanvasScaler::scaleFactor)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

// Constant mode returns the scaler's own factor; the other mode compares the screen with the
// reference resolution. A size that is not positive gives 1, since the ratio or its logarithm
// would have no usable value.
float CanvasScaler::computeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  Vec2 ratio = screen / referenceResolution;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending in log space keeps halving and doubling symmetric.
      float w = std::log2(ratio.x), h = std::log2(ratio.y);
      // For a reference of 800 x 600 and a screen of 1600 x 600 the logarithms are 1 and 0; a
      // match of 0.5 gives 2 to the power 0.5, about 1.41.
      return std::exp2(maths::lerp(w, h, matchWidthOrHeight));
    }
    // With ratios 2 and 1, Expand takes 1, so the canvas is never smaller than the reference on
    // either axis; Shrink takes 2, so it is never larger.
    case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
  }
  return 1;
}

void CanvasScaler::onEnable() {
  if (auto* c = getComponent<Canvas>(); c && c->isActiveAndEnabled()) c->refresh();
}

void CanvasScaler::onDisable() {
  if (auto* c = getComponent<Canvas>()) {
    // refresh writes these two only while a scaler is active, so the scaler's last values would
    // stay; they go back to the defaults of Canvas.
    c->scaleFactor = 1;
    c->referencePixelsPerUnit = 100;
    if (c->isActiveAndEnabled()) c->refresh();
  }
}

// ---- CanvasGroup ----

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& b) {
  b.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::onEnable() {
  // The snapshot is taken before polling starts, so the first poll does not report the values
  // already announced here.
  seen_ = {alpha, interactable, blocksRaycasts, ignoreParentGroups};
  watchChanges(true);
  ui::notify(object(), &UIBehaviour::onCanvasGroupChanged, "onCanvasGroupChanged", true);
}

void CanvasGroup::onDisable() {
  watchChanges(false);
  ui::notify(object(), &UIBehaviour::onCanvasGroupChanged, "onCanvasGroupChanged", true);
}

void CanvasGroup::pollChanges() {
  Seen now{alpha, interactable, blocksRaycasts, ignoreParentGroups};
  if (now == seen_) return;
  // Stored before the notification, so a value changed by a listener differs from the snapshot and
  // is found by the next poll.
  seen_ = now;
  ui::notify(object(), &UIBehaviour::onCanvasGroupChanged, "onCanvasGroupChanged", true);
}

namespace ui {
namespace {
// Walks the enabled groups from `o` upwards; stops when fn returns false or after a group ignoring parents.
template <class F>
void forEachGroup(const Object& o, F&& fn) {
  for (const Object* p = &o; p; p = p->parent()) {
    bool stop = false;
    for (Component* c : p->components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled()) {
        if (!fn(*g)) return;
        // The flag is acted on after the loop, so the other enabled groups on the same object
        // still count.
        stop = stop || g->ignoreParentGroups;
      }
    if (stop) return;
  }
}
}  // namespace

// Two nested groups with alpha 0.5 give 0.25; without an enabled group the result is 1.
float groupAlpha(const Object& o) {
  float a = 1;
  forEachGroup(o, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool groupsAllowInteraction(const Object& o) {
  bool ok = true;
  // The assignment is also the return value: the first group that forbids interaction sets ok to
  // false and ends the walk. Without groups the answer stays true. groupsBlockRaycasts works the
  // same way.
  forEachGroup(o, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool groupsBlockRaycasts(const Object& o) {
  bool ok = true;
  forEachGroup(o, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}
}  // namespace ui

}  // namespace engine
