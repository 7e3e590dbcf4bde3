#include "controls/icon.h"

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

}  // namespace game
