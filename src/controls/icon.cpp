#include "controls/icon.h"

#include "controls/icon_pannel.h"
#include "engine/component_log.h"
#include "engine/world.h"
#include "objects/drop_area.h"

namespace game {

void Icon::describe(engine::TypeBuilder<Icon>& b) { b.field("normal", &Icon::normal).field("touched", &Icon::touched); }

void Icon::awake() {
  texture_ = getComponent<engine::ScreenPicture>();
  redraw();
}

Icon::IAction* Icon::parent() const {
  engine::Object* p = object().parent();
  if (!p) return nullptr;
  for (engine::Component* c : p->components())
    if (auto* a = dynamic_cast<IAction*>(c)) return a;
  return nullptr;
}

void Icon::redraw() {
  if (engine::ScreenPicture* pic = texture_.get()) pic->texture = pressed ? touched : normal;
}

void Icon::setAlpha(float a) {
  if (engine::ScreenPicture* pic = texture_.get()) pic->color.a = a * 0.5f;
}

float Icon::alpha() const {
  engine::ScreenPicture* pic = texture_.get();
  return pic ? pic->color.a * 2 : 0;
}

DraggableIcon::DragAction::DragAction(Icon* i, DropArea* a) : Action(i), area(a) {}

void DraggableIcon::describe(engine::TypeBuilder<DraggableIcon>& b) { b.field("dropArea", &DraggableIcon::dropArea); }

void DraggableIcon::doAction(Action& action) { sendMessage("DragAction", action); }

void DraggableIcon::exitAction() { sendMessage("ExitDragAction", static_cast<Icon*>(this)); }

engine::Rect DraggableIcon::hitRect() const {
  const engine::ScreenPicture* pic = texture_.get();
  if (!pic) return {};
  const engine::App& app = world().app();
  const engine::Rect r =
      pic->screenRect(engine::Rect{0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)});
  return {r.x - 20, r.y - 20, r.width + 20, r.height + 20};
}

void DraggableIcon::start() {
  engine::Object* bar = object().parent();
  IconPannel* panel = bar ? DraggableInputStateMachine::getPannel(&bar->transform()) : nullptr;
  if (!panel || !panel->multiTouchBank) {
    engine::logError(*this, "sits below no IconPannel: the icon cannot be dragged");
    return;
  }
  evt = std::make_unique<DIMultitouchEvent>(this);
  bank_ = panel->multiTouchBank.get();
  pannel_ = panel;
  bank_->register_(evt.get());
}

void DraggableIcon::onDestroy() {
  if (!evt || !pannel_.get()) return;
  bank_->EventDelegatePartialBackground.remove(evt.get(), &DIMultitouchEvent::listenEvent);
  bank_->unregister_(evt.get());
}

void DraggableIcon::DIMultitouchEvent::register_(AutomataBankMultitouch* bank) {
  MultitouchEvent::register_(bank);
  bank->EventDelegatePartialBackground.add(this, &DIMultitouchEvent::listenEvent);
}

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
  if (glm::dot(info.totalDrag, info.totalDrag) >= 16) {
    maybeActive = false;
    shouldBeActive = true;
  }
}

void DraggableIcon::DIMultitouchEvent::listenEventActive(std::optional<int> n) {
  const AutomataBankMultitouch& bank = *parent;
  if (!isConfirmed) {
    isConfirmed = true;
    icon->pressed = true;
    icon->redraw();
  }
  if (!enabled || bank.fingersCounted() != 1) {
    cancel(false);
    return;
  }
  if (!n || *n != touchNumber) return;
  if (bank.lastEvent == AutomataBankMultitouch::eventType::Cancel) {
    cancel(false);
    return;
  }
  if (bank.lastEvent != AutomataBankMultitouch::eventType::End) return;
  auto it = bank.touches.find(*n);
  DropArea* area = icon->dropArea.get();
  DropArea* hit = area && it != bank.touches.end() ? area->drop(it->second.pos) : nullptr;
  if (!hit) {
    cancel(false);
    return;
  }
  icon->pressed = false;
  icon->redraw();
  isEnded = true;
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
  icon->partiallyActive = false;
  if (IAction* bar = icon->parent()) {
    DragAction cancelled(icon, nullptr);
    bar->doAction(cancelled);
  }
  return true;
}

}  // namespace game
