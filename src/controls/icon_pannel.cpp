#include "controls/icon_pannel.h"

#include "engine/component_log.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kSelectedAlpha = 0.2f;
}

void IconPannel::describe(engine::TypeBuilder<IconPannel>& b) {
  b.field("IconSizeX", &IconPannel::IconSizeX)
      .field("IconSizeY", &IconPannel::IconSizeY)
      .field("hiddenTime", &IconPannel::hiddenTime)
      .field("hiddenTimeAfterAction", &IconPannel::hiddenTimeAfterAction)
      .field("selectedIcon", &IconPannel::selectedIcon);
}

void IconPannel::awake() {
  auto* touches = getComponent<AutomataBankBasicTouches>();
  auto* frames = getComponent<AutomataBankBasicEvents>();
  if (!touches || !frames)
    engine::logError(*this,
                     "the panel's object needs an AutomataBankBasicTouches and an AutomataBankBasicEvents "
                     "for its multitouch arbiter; gestures registered with it get no touches");
  multiTouchBank = std::make_unique<AutomataBankMultitouch>(touches, frames, true);
  timeStart = world().time();
  afterAction = false;
  if (Icon* first = selectedIcon.get()) {
    changeSelection(first);
    Icon::FirstSelectionAction act(first);
    first->doAction(act);
  }
}

void IconPannel::doAction(Icon::Action& action) {
  auto* drag = dynamic_cast<DraggableIcon::DragAction*>(&action);
  if (!drag) return;
  if (drag->area) {
    afterAction = true;
    changeSelection(drag->icon.get());
  } else if (Icon* current = selectedIcon.get()) {
    current->selectIcon(true);
    current->setAlpha(kSelectedAlpha);
  }
}

void IconPannel::changeSelection(Icon* icon) {
  Icon* old = selectedIcon.get();
  if (old) {
    old->exitAction();
    old->deselectIcon();
    bool otherActive = false;
    if (engine::Object* p = old->object().parent())
      for (engine::Object* sibling : p->children())
        for (Icon* i : sibling->getComponents<Icon>())
          if (i != old && i != icon && i->bactive) otherActive = true;
    if (!otherActive) old->setAlpha(1);
  }
  if (icon) {
    icon->setAlpha(kSelectedAlpha);
    icon->selectIcon(true);
  }
  selectedIcon = icon;
}

void DraggableInputStateMachine::describe(engine::TypeBuilder<DraggableInputStateMachine>&) {}

IconPannel* DraggableInputStateMachine::getPannel(engine::Transform* t) {
  return t ? t->object().getComponentInParent<IconPannel>(true) : nullptr;
}

void DraggableInputStateMachine::doAction(Icon::Action& action) {
  if (IconPannel* pannel = getPannel(&transform())) pannel->doAction(action);
  auto* drag = dynamic_cast<DraggableIcon::DragAction*>(&action);
  if (drag && drag->area)
    if (Icon* icon = drag->icon.get()) icon->doAction(action);
}

}  // namespace game
