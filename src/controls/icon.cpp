/*
 * Draws a screen picture as an icon, sizes and places it in fractions of the screen, fades it, and
 * lets one finger drag it onto a drop area. Touches arrive through an event object registered with
 * the panel's touch bank: listenEvent decides whether a touch becomes a drag, and
 * listenEventActive then follows the finger until a drop or a cancel. Both outcomes, like changes
 * of the active state, go as actions to the first handler on the parent object. The icon must be
 * registered with a panel before touches can reach it.
 */
#include "controls/icon.h"

#include <algorithm>

#include "controls/icon_pannel.h"
#include "engine/component_log.h"
#include "engine/world.h"
#include "objects/drop_area.h"
#include "scene/setup_order.h"

namespace game {

namespace {
engine::Vec2 screenSize(const engine::Component& c) {
  const engine::App& app = c.world().app();
  return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}
}  // namespace

void Icon::describe(engine::TypeBuilder<Icon>& b) { b.field("normal", &Icon::normal).field("touched", &Icon::touched); }

void Icon::awake() {
  texture_ = getComponent<engine::ScreenPicture>();
  transform().setLocalScale({1, 1, 1});
  redraw();
}

// The bank is a plain pointer taken from the panel, so it is used only while the panel reference
// still resolves.
void Icon::onDestroy() {
  if (!base_evt || !bank_ || !pannel_.get()) return;
  bank_->unregister_(base_evt);
  bank_ = nullptr;
}

Icon::IAction* Icon::parent() const {
  engine::Object* p = object().parent();
  if (!p) return nullptr;
  for (engine::Component* c : p->components())
    if (auto* a = dynamic_cast<IAction*>(c)) return a;
  return nullptr;
}

void Icon::setSize(float x, float y) {
  w = x;
  h = y;
  const engine::Vec2 screen = screenSize(*this);
  transform().setLocalScale({1, 1, 1});
  // With the own scale at 1, the world scale read here is that of the parents alone. Dividing by
  // it makes the pixel size independent of them: 200 pixels on a screen 800 wide under a parent
  // scale of 0.5 give 200 / 800 / 0.5 = 0.5.
  const engine::Vec3 s = transform().lossyScale();
  transform().setLocalScale({s.x != 0 ? x / screen.x / s.x : 0, s.y != 0 ? y / screen.y / s.y : 0, 1});
  // Children come after the new scale is set, because each divides by its parents' scale and so
  // ends at the same pixel size.
  for (engine::Object* child : object().children())
    if (Icon* icon = child->getComponent<Icon>()) icon->setSize(x, y);
}

void Icon::setSize(engine::Vec2 v) {
  const engine::Vec2 screen = screenSize(*this);
  transform().setLocalScale({1, 1, 1});
  const engine::Vec3 s = transform().lossyScale();
  w = s.x * screen.x;
  h = s.y * screen.y;
  for (engine::Object* child : object().children())
    if (Icon* icon = child->getComponent<Icon>()) icon->setSize(v);
}

// The order is the world z coordinate; setPosition keeps the local z, so moving an icon within its
// parent does not reorder it.
void Icon::setOrder(float o) {
  engine::Vec3 p = transform().position();
  p.z = o;
  transform().setPosition(p);
  for (engine::Object* child : object().children())
    if (SetupOrder* order = child->getComponent<SetupOrder>()) order->setOrder(o);
}

float Icon::getOrder() const { return transform().position().z; }

void Icon::setPosition(float x, float y) {
  const engine::Vec3 p = transform().localPosition();
  transform().setLocalPosition({x, y, p.z});
}

// Pixels become fractions of the screen in the parent's units, without regard to the parent's
// scale: 400 on a screen 800 wide is 0.5.
void Icon::setPositionPixels(engine::Vec2 v) {
  const engine::Vec2 screen = screenSize(*this);
  setPosition(v.x / screen.x, v.y / screen.y);
}

engine::Vec2 Icon::getPosition() const {
  const engine::Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

float Icon::getX() const { return getPosition().x * screenSize(*this).x; }
float Icon::getY() const { return getPosition().y * screenSize(*this).y; }

void Icon::show(bool s) {
  if (engine::ScreenPicture* pic = texture_.get()) pic->setEnabled(s);
}

bool Icon::isShowed() const {
  engine::ScreenPicture* pic = texture_.get();
  return pic && pic->enabled();
}

void Icon::enable(bool e) {
  if (base_evt) base_evt->enable(e);
}

bool Icon::isEnabled() const { return base_evt && base_evt->isEnabled(); }

void Icon::redraw() {
  if (engine::ScreenPicture* pic = texture_.get()) pic->texture = pressed ? touched : normal;
}

// The picture holds half the given value, so 1 is stored as 0.5; alpha() doubles it back.
void Icon::setAlpha(float a) {
  if (engine::ScreenPicture* pic = texture_.get()) pic->color.a = a * 0.5f;
}

float Icon::alpha() const {
  engine::ScreenPicture* pic = texture_.get();
  return pic ? pic->color.a * 2 : 0;
}

// A positive time only records the target and the duration, replacing any running fade;
// updateTransparency does the steps. With force, the time of 0 or less that is stored also ends a
// running fade.
void Icon::setTransparency(float tr, float time, bool force) {
  texture_ = getComponent<engine::ScreenPicture>();
  if (time <= 0) {
    setAlpha(tr);
    // Without force a running fade goes on and has the last word.
    if (force) {
      fadeTime = time;
      fadeTarget = tr;
    }
    return;
  }
  fadeTime = time;
  fadeTarget = tr;
}

void Icon::updateTransparency() {
  if (fadeTime <= 0) return;
  const float dt = static_cast<float>(world().deltaTime());
  // fadeTime is the time still left, so the steps add up to a straight line. From 0 to 1 in 1 s
  // with frames of 0.25 s, k is 0.25, then 1/3, 1/2 and 1, giving 0.25, 0.5, 0.75 and 1.
  const float k = std::clamp(dt / fadeTime, 0.0f, 1.0f);
  if (k < 1) {
    const float a = alpha();
    setAlpha(a + k * (fadeTarget - a));
    fadeTime -= dt;
  } else {
    setAlpha(fadeTarget);
    fadeTime = 0;
  }
}

void Icon::activate(bool b) {
  if (bactive == b) return;
  // Stored before the parent is told, so a handler that calls back with the same value returns at
  // once.
  bactive = b;
  if (IAction* bar = parent()) {
    ActiveAction act(this, b);
    bar->doAction(act);
  }
}

// The position is the icon's centre. One 100 pixels wide centred at 400 reaches from 330 to 450.
engine::Rect Icon::hitRect() const {
  const engine::Vec2 screen = screenSize(*this);
  const engine::Vec3 p = transform().position();
  const engine::Vec3 s = transform().lossyScale();
  // Lopsided on purpose: 20 pixels of slack on the left and bottom only.
  return {(p.x - s.x / 2) * screen.x - 20, (p.y - s.y / 2) * screen.y - 20, s.x * screen.x + 20, s.y * screen.y + 20};
}

// Does nothing once a bank is set, so a repeated call does not register the event twice.
void Icon::registerWith(IconPannel* pannel) {
  if (!base_evt || !pannel || !pannel->multiTouchBank || bank_) return;
  bank_ = pannel->multiTouchBank.get();
  pannel_ = pannel;
  bank_->register_(base_evt);
}

// ---- DraggableIcon ----

DraggableIcon::DragAction::DragAction(Icon* i, DropArea* a) : Action(i), area(a) {}

// base_evt points at the event owned here, which lets the base class register, enable and
// unregister it.
DraggableIcon::DraggableIcon() : evt(std::make_unique<DIMultitouchEvent>(this)) { base_evt = evt.get(); }

void DraggableIcon::describe(engine::TypeBuilder<DraggableIcon>& b) { b.field("dropArea", &DraggableIcon::dropArea); }

// The base runs first because it finds the picture and resets the scale that setSize then
// replaces. An unset drop area is sought below this object, then below its parent.
void DraggableIcon::awake() {
  Icon::awake();
  pressed = false;
  redraw();
  if (normal) setSize(static_cast<float>(normal->width()), static_cast<float>(normal->height()));
  if (!dropArea.get()) {
    dropArea = object().getComponentInChildren<DropArea>();
    if (!dropArea.get())
      if (engine::Object* p = object().parent()) dropArea = p->getComponentInChildren<DropArea>();
  }
}

// The listener must go first, since the base clears the bank pointer needed to remove it.
void DraggableIcon::onDestroy() {
  if (bank_ && pannel_.get()) bank_->EventDelegatePartialBackground.remove(evt.get(), &DIMultitouchEvent::listenEvent);
  Icon::onDestroy();
}

void DraggableIcon::doAction(Action& action) { sendMessage("DragAction", action); }

void DraggableIcon::exitAction() { sendMessage("ExitDragAction", static_cast<Icon*>(this)); }

void DraggableIcon::DIMultitouchEvent::register_(AutomataBankMultitouch* bank) {
  MultitouchEvent::register_(bank);
  bank->EventDelegatePartialBackground.add(this, &DIMultitouchEvent::listenEvent);
}

// Looks for a drag to begin. Only a single touch qualifies, and it must have started on the icon;
// where the finger is now does not matter.
void DraggableIcon::DIMultitouchEvent::listenEvent(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  maybeActive = false;
  qualify(correctTouchNumber, 1);
  if (bank.touchCount != 1 || !correctTouchNumber || bank.touches.empty()) {
    icon->partiallyActive = false;
    return;
  }
  if (bank.lastEventEnds()) return;
  const auto& [id, info] = *bank.touches.begin();
  touchNumber = id;
  if (!icon->hitRect().contains(info.start)) return;
  // A finger resting on the icon holds back gestures of lower priority; once it moves, it drags the icon.
  icon->partiallyActive = true;
  maybeActive = true;
  // Compares squared lengths, so the drag begins at 4 pixels: (2, 3) gives 13 and still rests, (3,
  // 3) gives 18 and drags.
  if (glm::dot(info.totalDrag, info.totalDrag) >= 16) {
    partialDrag = {-4, -4};
    maybeActive = false;
    shouldBeActive = true;
  }
}

void DraggableIcon::DIMultitouchEvent::listenEventActive(std::optional<int> n) {
  const AutomataBankMultitouch& bank = *parent;
  // The first call after the touch is accepted shows the pressed picture and reports the icon as
  // active, once per drag.
  if (!isConfirmed) {
    isConfirmed = true;
    icon->pressed = true;
    icon->redraw();
    icon->activate(true);
  }
  // Tested before the touch number, so a second finger ends the drag whichever touch caused the
  // event.
  if (!enabled || bank.fingersCounted() != 1) {
    cancel(false);
    return;
  }
  if (!n || *n != touchNumber) return;
  if (bank.lastEvent == AutomataBankMultitouch::eventType::Cancel) {
    cancel(false);
    return;
  }
  auto it = bank.touches.find(*n);
  if (it == bank.touches.end()) {
    cancel(false);
    return;
  }
  if (bank.lastEvent != AutomataBankMultitouch::eventType::End) {
    // Follow the finger, 4 pixels right of and above it, in the parent's local units.
    const engine::Vec2 screen = screenSize(*icon);
    engine::Vec3 ps{1};
    if (engine::Object* p = icon->object().parent()) ps = p->transform().lossyScale();
    // The place is worked out from the start point and the whole drag, so errors do not pile up
    // over frames. A drag of 76 is 80 after the offset; on a screen 800 wide under a parent scale
    // of 0.5 it moves the icon by 0.2.
    const engine::Vec2 d = it->second.totalDrag - partialDrag;
    icon->setPosition(icon->startX + (ps.x != 0 ? d.x / screen.x / ps.x : 0),
                      icon->startY + (ps.y != 0 ? d.y / screen.y / ps.y : 0));
    return;
  }
  DropArea* area = icon->dropArea.get();
  // A finger lifted outside the drop area, or with no area set, takes the cancel path.
  DropArea* hit = area ? area->drop(it->second.pos) : nullptr;
  if (!hit) {
    cancel(false);
    return;
  }
  // The icon's own state is reset before the parent hears of the drop, so its handler sees a
  // released icon.
  icon->pressed = false;
  icon->redraw();
  isEnded = true;
  icon->deactivate();
  icon->partiallyActive = false;
  if (IAction* bar = icon->parent()) {
    DragAction dropped(icon, hit);
    bar->doAction(dropped);
  }
}

bool DraggableIcon::DIMultitouchEvent::cancel(bool force) {
  MultitouchEvent::cancel(force);
  icon->pressed = false;
  icon->redraw();
  icon->deactivate();
  icon->partiallyActive = false;
  if (IAction* bar = icon->parent()) {
    // A null area tells the parent's handler that the drag ended without a drop.
    DragAction cancelled(icon, nullptr);
    bar->doAction(cancelled);
  }
  return true;
}

}  // namespace game
