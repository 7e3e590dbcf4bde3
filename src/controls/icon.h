#pragma once
// The screen icons of the sliding icon bar. An icon reports to its parent (the component on the parent
// object that implements Icon::IAction) by handing it an action record. A draggable icon dropped on its area
// has its object told "DragAction" with the record; when another icon takes its place, "ExitDragAction".
//
// Screen conventions: an icon's local position is in screen fractions of its parent's space, its picture is
// centred on it and its scale is its size in screen fractions; its world z orders the drawing.
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/message.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "input/automata_bank_multitouch.h"

namespace game {

class DropArea;
class IconPannel;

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
  bool partiallyActive = false;              // a finger rests on the icon
  float w = 0, h = 0;                        // size in pixels
  bool pressed = false;
  bool bactive = false;  // held, or toggled on
  float fadeTime = 0;    // seconds left of the running fade; 0 or less: none
  float fadeTarget = 0;
  bool selected = false;
  MultitouchEvent* base_evt = nullptr;  // the icon's gesture, owned by the subclass

  IAction* parent() const;

  // x by y pixels whatever the parent's scale; passed on to the child icons.
  virtual void setSize(float x, float y);
  // Takes the parent's size (local scale one) and reads the pixel size back; the vector is passed on.
  virtual void setSize(engine::Vec2 v);
  void resetSize() { setSize(w, h); }
  float getWidth() const { return w; }
  float getHeight() const { return h; }
  // World z = o; SetupOrder children follow.
  void setOrder(float o);
  float getOrder() const;
  void setPosition(float x, float y);
  void setPositionPixels(engine::Vec2 v);
  engine::Vec2 getPosition() const;
  float getX() const;
  float getY() const;
  // Back into its slot.
  void reposition() { setPosition(startX, startY); }
  virtual void show(bool s);
  void hide() { show(false); }
  bool isShowed() const;
  void enable(bool e);
  void disable() { enable(false); }
  bool isEnabled() const;
  MultitouchEvent* getEvent() const { return base_evt; }

  // Alpha on the full-strength scale: 1 is fully visible.
  void setAlpha(float alpha);
  float alpha() const;
  float transparency() const { return alpha(); }
  // time <= 0: alpha at once (force also stops a running fade); time > 0: a straight fade over time seconds.
  void setTransparency(float tr, float time, bool force);
  // One frame of the running fade.
  virtual void updateTransparency();

  virtual void doAction(Action& action) {}
  // Sets bactive and tells the parent, when it changes.
  virtual void activate(bool b);
  void deactivate() { activate(false); }
  bool isActive() const { return bactive; }
  virtual void selectIcon(bool sel) { selected = sel; }
  void deselectIcon() { selected = false; }
  bool isSelected() const { return selected; }
  virtual void exitAction() {}
  virtual void close() {}
  void redraw();

  // In screen pixels: the picture, reaching 20 pixels further left and down (and no further right or up).
  engine::Rect hitRect() const;
  // Adds base_evt to the panel's arbiter; the bar calls it while laying out its icons.
  virtual void registerWith(IconPannel* pannel);

  void awake() override;
  void update() override { updateTransparency(); }
  void onDestroy() override;

 protected:
  engine::Ref<engine::ScreenPicture> texture_;
  AutomataBankMultitouch* bank_ = nullptr;  // where base_evt is registered; owned by the panel
  engine::Ref<engine::Behaviour> pannel_;   // the panel that owns bank_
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
  // pixels takes the input and drags the icon; let go over the drop area, the bar is told of the drop,
  // anywhere else (or on a cancel, a second finger or the gesture switched off) of a cancelled drag.
  class DIMultitouchEvent : public MultitouchEvent {
   public:
    explicit DIMultitouchEvent(DraggableIcon* owner) : MultitouchEvent(true, 1), icon(owner) {}
    DraggableIcon* icon;
    int touchNumber = 0;
    bool correctTouchNumber = true;  // nothing has disqualified the touch since all fingers were last up
    engine::Vec2 partialDrag{0};     // taken off the finger's drag while the icon follows it

    // Also watches while another gesture holds the input undecided.
    void register_(AutomataBankMultitouch* bank) override;
    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> n) override;
    bool cancel(bool force) override;
  };
  DraggableIcon();
  engine::Ref<DropArea> dropArea;  // the area that accepts this icon
  std::unique_ptr<DIMultitouchEvent> evt;

  void awake() override;
  void onDestroy() override;

  // "DragAction" with the record to the icon's own object.
  void doAction(Action& action) override;
  // "ExitDragAction" with the icon to its own object.
  void exitAction() override;
};

}  // namespace game
