#pragma once
// The icon panel of the sliding icon bar: its selection of the icon in use. Dropping an icon makes it the
// selected icon (shown at 20 %); the icon it replaces comes back and its object is told "ExitDragAction".
#include <memory>

#include "controls/icon.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/automata_bank_multitouch.h"

namespace game {

class DraggableInputStateMachine;

class IconPannel : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<IconPannel>& b);

  float IconSizeX = 0, IconSizeY = 0;
  float hiddenTime = 0;  // idle seconds after which the open bar hides; negative: never
  float hiddenTimeAfterAction = 0;
  engine::Ref<Icon> selectedIcon;  // the configured initial one, then the selected icon
  bool afterAction = false;        // a drop happened since the bar last hid
  double timeStart = 0;
  // The panel's multitouch arbiter, made at creation over the raw-touch and frame banks on the panel's object,
  // enabled: gestures of other components (the observing view's drag and pinch) register with it.
  std::unique_ptr<AutomataBankMultitouch> multiTouchBank;

  // The selection after a drag: only drag records count.
  void doAction(Icon::Action& action);
  void changeSelection(Icon* icon);

  void awake() override;
};

// A bar of the sliding icon bar.
class DraggableInputStateMachine : public engine::Behaviour, public Icon::IAction {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DraggableInputStateMachine>& b);
  // The IconPannel on the transform's object or its nearest ancestor; null when none.
  static IconPannel* getPannel(engine::Transform* t);
  void doAction(Icon::Action& action) override;
};

}  // namespace game
