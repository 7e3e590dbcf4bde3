#pragma once
// The screen icons of the sliding icon bar. An icon reports to its parent (the component on the parent
// object that implements Icon::IAction) by handing it an action record. A draggable icon dropped on its area
// has its object told "DragAction" with the record; when another icon takes its place, "ExitDragAction".
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/message.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "input/automata_bank_multitouch.h"

namespace game {

class DropArea;

class Icon : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Icon>& b);

  // Action records, made for one call.
  struct Action : engine::MessagePayload {
    explicit Action(Icon* i = nullptr) : icon(i) {}
    engine::Ref<Icon> icon;  // the icon whose action runs; its parent object carries the bar
  };
  struct ActiveAction : Action {
    ActiveAction(Icon* i, bool a) : Action(i), active(a) {}
    bool active;
  };
  struct FirstSelectionAction : Action {
    using Action::Action;
  };
  class IAction {
   public:
    virtual ~IAction() = default;
    virtual void doAction(Action& action) = 0;
  };

  std::shared_ptr<engine::Texture> normal;   // picture when idle
  std::shared_ptr<engine::Texture> touched;  // picture while pressed
  float startX = 0, startY = 0;              // the icon's slot in the bar
  bool partiallyActive = false;
  float w = 0, h = 0;  // size in pixels
  bool pressed = false;
  bool bactive = false;
  bool selected = false;

  IAction* parent() const;
  virtual void doAction(Action& action) {}
  virtual void exitAction() {}
  virtual void close() {}
  void selectIcon(bool sel) { selected = sel; }
  void deselectIcon() { selected = false; }
  bool isSelected() const { return selected; }
  void redraw();
  // Alpha on the full-strength scale: 1 is fully visible.
  void setAlpha(float alpha);
  float alpha() const;

  void awake() override;

 protected:
  engine::Ref<engine::ScreenPicture> texture_;
};

class DraggableIcon : public Icon {
 public:
  using Base = Icon;
  static void describe(engine::TypeBuilder<DraggableIcon>& b);
  struct DragAction : Action {
    DragAction(Icon* i, DropArea* a);
    engine::Ref<DropArea> area;  // null for a cancelled drag
  };
  // The icon's gesture in its panel's multitouch arbiter: one finger that starts on the icon and moves 4
  // pixels takes the input; let go over the drop area, the bar is told of the drop, anywhere else (or on a
  // cancel, a second finger or the gesture switched off) of a cancelled drag.
  class DIMultitouchEvent : public MultitouchEvent {
   public:
    explicit DIMultitouchEvent(DraggableIcon* owner) : MultitouchEvent(true, 1), icon(owner) {}
    DraggableIcon* icon;
    int touchNumber = 0;
    bool correctTouchNumber = true;  // nothing has disqualified the touch since all fingers were last up

    // Also watches while another gesture holds the input undecided.
    void register_(AutomataBankMultitouch* bank) override;
    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> n) override;
    bool cancel(bool force) override;
  };
  engine::Ref<DropArea> dropArea;  // the area that accepts this icon
  std::unique_ptr<DIMultitouchEvent> evt;

  // In screen pixels: the picture, reaching 20 pixels further left and down.
  engine::Rect hitRect() const;
  // Registers the gesture with the panel above the icon.
  void start() override;
  void onDestroy() override;

  // "DragAction" with the record to the icon's own object.
  void doAction(Action& action) override;
  // "ExitDragAction" with the icon to its own object.
  void exitAction() override;

 private:
  AutomataBankMultitouch* bank_ = nullptr;  // where evt is registered; owned by the panel
  engine::Ref<Behaviour> pannel_;           // the panel that owns bank_
};

}  // namespace game
