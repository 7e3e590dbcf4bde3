#pragma once
// The sliding icon bar. An IconPannel on the top object owns the multitouch arbiter in which every icon and
// every screen swipe of the panel competes; each bar (DraggableInputStateMachine) runs a five-state machine:
// hidden until the player swipes from its strip, sliding in over 0.2 s, open while icons are dragged out of
// it, sliding away after an idle time or on a swipe the other way. Dropping an icon makes it the selected
// icon (shown at 20 %, not draggable); the icon it replaces comes back and its object is told
// "ExitDragAction". An ExpandibleIcon carries a sub-bar of its own that a tap slides out.
#include <functional>
#include <memory>
#include <vector>

#include "controls/icon.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/automata.h"
#include "input/automata_bank_multitouch.h"

namespace game {

class DraggableInputStateMachine;

class IconPannel : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<IconPannel>& b);

  engine::Ref<DraggableInputStateMachine> sm;  // the main bar, on the same object
  float IconSizeX = 0, IconSizeY = 0;          // icon size in pixels
  engine::Ref<AutomataBankBasicTouches> inputBank;
  engine::Ref<AutomataBankBasicEvents> basicBank;
  float hiddenTime = 0;  // idle seconds after which the open bar hides; negative: never
  float hiddenTimeAfterAction = 0;
  engine::Ref<Icon> selectedIcon;  // the configured initial one, then the selected icon
  bool afterAction = false;        // a drop happened since the bar last hid
  double timeStart = 0;
  bool resizeDimensions = false;  // scale the icon size to the screen at creation
  engine::Vec2 baseResolution{0};
  engine::Vec2 minSize{0}, maxSize{0};
  // The panel's multitouch arbiter, made at creation over the raw-touch and frame banks on the panel's object,
  // enabled: gestures of other components (the observing view's drag and pinch) register with it.
  std::unique_ptr<AutomataBankMultitouch> multiTouchBank;

  // The selection after a drag: only drag records count.
  void doAction(Icon::Action& action);
  void changeSelection(Icon* icon);
  bool isEnabled() const { return multiTouchBank && multiTouchBank->isEnabled(); }
  void enable(bool e) {
    if (multiTouchBank) multiTouchBank->enable(e);
  }
  void disable() { enable(false); }
  // Along the main bar's axis, in screen fractions: the length of n slots, and the gap between two icons.
  float DraggableSize(int n) const;
  float SeparatorSpace() const;

  void awake() override;
  void update() override;
};

// A bar of the sliding icon bar.
class DraggableInputStateMachine : public engine::Behaviour, public Icon::IAction {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DraggableInputStateMachine>& b);

  class DraggableInputAutomata;
  // A quick one-finger swipe from the strip in the given direction; runs `act` once it has moved 8 pixels.
  class DragScreen : public MultitouchEvent {
   public:
    DragScreen(DraggableInputStateMachine* bar, engine::Vec2 dir, std::function<void()> a);
    engine::Vec2 direction;
    std::function<void()> act;
    engine::Rect area, targetArea;  // in pixels
    bool correctTouchNumber = true;
    DraggableInputStateMachine* sm;
    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> n) override;
    bool cancel(bool force) override;
  };
  class Hidden;
  class Show;
  class Hide;
  class Draggable;
  class Cancel;
  class DraggableInputAutomata : public Automata {
   public:
    explicit DraggableInputAutomata(DraggableInputStateMachine* bar);
    ~DraggableInputAutomata() override;
    DraggableInputStateMachine* parent;
    std::unique_ptr<Hidden> hidden;
    std::unique_ptr<Show> show;
    std::unique_ptr<Hide> hide;
    std::unique_ptr<Draggable> draggable;
    std::unique_ptr<Cancel> cancel;
    void OnCreate() override;
    // The slide's easing: linear.
    virtual float accelerationFunction(float t) { return t; }
  };

  engine::Rect area;  // screen fractions: where the opening and closing swipes start and end
  int iconsPerColumn = 1;
  float leftSpace = 0, horizontalInnerSpace = 0, lenghtColumn = 0, initialSpace = 0, extraStartSpace = 0;
  bool horizontal = false, inverseDirection = false, draggable = false, reverseShow = false;
  bool overrideStartingPosition = false;
  float startingPosition = 0;
  float startingOrder = 0;
  std::vector<engine::Ref<Icon>> icons;  // sorted by name

  std::unique_ptr<DraggableInputAutomata> automata;
  engine::Ref<IconPannel> pannel;
  engine::Vec2 direction{0};  // of the opening swipe
  bool skipActivations = true;
  bool iconAction = false;  // an icon is held
  engine::Event<> entered, exited;

  // The IconPannel on the transform's object or its nearest ancestor; null when none.
  static IconPannel* getPannel(engine::Transform* t);
  // Name order as the player's language sorts it.
  static bool sortIcons(const Icon* x, const Icon* y);
  void doAction(Icon::Action& action) override;
  // Slides the bar in (from hidden) or away (when open); nothing in other states.
  void show();
  void hideAct();
  // Icons at slide fraction t (0 hidden, 1 in their slots).
  void moveIcons(float t);
  bool isHidden() const;
  bool isOpen() const;  // in Draggable
  // The bar's set-up, done once; the panel and expandable icons may need it before the bar's own start.
  void setup();

  void start() override { setup(); }
  void onDestroy() override;
  // The panel's frame bank, which drives the slides.
  AutomataBankBasicEvents* frameBank() const;

 private:
  bool setupDone_ = false;
};

// An icon that slides out a sub-bar (the DraggableInputStateMachine on its own object, whose icons are its
// children) when tapped, and in again on a second tap or when the bar closes it.
class ExpandibleIcon : public Icon {
 public:
  using Base = Icon;
  static void describe(engine::TypeBuilder<ExpandibleIcon>&) {}
  class EIMultitouchEvent : public MultitouchEvent {
   public:
    explicit EIMultitouchEvent(ExpandibleIcon* owner) : MultitouchEvent(true, 1), icon(owner) {}
    ExpandibleIcon* icon;
    bool correctTouch = true;
    int touchNumber = 0;
    void register_(AutomataBankMultitouch* bank) override;
    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> n) override;
    bool cancel(bool force) override;
  };
  struct CloseAction : Action {
    using Action::Action;
  };
  ExpandibleIcon();
  std::unique_ptr<EIMultitouchEvent> evt;
  bool expanded = false;
  engine::Ref<DraggableInputStateMachine> sm;  // the sub-bar

  bool isExpanded() const { return expanded; }
  virtual void expand(bool exp) { expanded = exp; }
  void contract() { expand(false); }
  void refreshSize();
  void setSize(float x, float y) override;
  void setSize(engine::Vec2 v) override;
  void activate(bool b) override;
  void close() override;

  void awake() override;
  void update() override;
  void onDestroy() override;
};

}  // namespace game
