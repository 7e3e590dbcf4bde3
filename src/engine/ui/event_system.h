#pragma once
// Pointer events. Each frame in the input phase (order -30, after the device poll and the gesture library)
// the event system turns the raw touches (pointer id = finger id) and the primary mouse button (pointer id -1)
// into events on interface elements and on whatever the added raycasters hit:
//   press     the topmost hit object's first handler of pointer down, on it or its parents, gets onPointerDown
//             and becomes the pressed object (without one: the first click handler); the enter chain runs first
//   move      enter and exit follow the topmost hit object; past dragThreshold pixels from the press the first
//             drag handler gets onBeginDrag, then onDrag with the movement since the last event; a drag that
//             starts elsewhere than the pressed object releases it (onPointerUp, and no click)
//   release   onPointerUp to the pressed object; onPointerClick when the release is over the same click handler
//             (a cancelled touch never clicks); otherwise a drag ends with onDrop on the first drop handler
//             under the pointer; then onEndDrag; then exit events for everything entered
// Handlers are components implementing the interfaces below; an event goes to every enabled handler of that
// interface on the chosen object. Hits are ordered topmost first: interface graphics in drawing order (see
// Canvas), then the hits of added raycasters by their priority (higher first).
// A press away from the focused element's select handler clears the focus; a Selectable takes it on press.
// The mouse has no hover: it enters on press and exits on release, like a finger. The device layer has no
// wheel: the host or a test injects wheel movement with injectScroll, delivered at the next input phase to
// the first scroll handler under the point.
#include <functional>
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"

namespace engine {

class Camera;
class Object;
class World;
class IPointerRaycaster;

struct RaycastResult {
  Ref<Object> object;
  IPointerRaycaster* module = nullptr;  // null for interface graphics
  Ref<Camera> camera;                   // the camera the hit was seen through; null for overlays
  float distance = 0;                   // along the ray (overlays: 0)
  int index = 0;                        // rank in the hit list, 0 topmost
  int sortingOrder = 0;
  Vec2 screenPosition{0};
  Vec3 worldPosition{0};
  Vec3 worldNormal{0, 0, -1};
  bool isValid() const { return object.get() != nullptr; }
};

enum class InputButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = 0;  // the finger id; -1 for the mouse
  InputButton button = InputButton::Left;
  Vec2 position{0};  // pixels from the bottom left
  Vec2 delta{0};     // movement since the last event
  Vec2 pressPosition{0};
  Vec2 scrollDelta{0};   // wheel movement; y is the vertical amount
  int clickCount = 0;    // presses in a row on the same object, each within EventSystem::clickTime
  double clickTime = 0;  // unscaled time of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;  // a drag handler may clear it in onInitializePotentialDrag
  bool used = false;
  Ref<Object> pointerEnter;     // the object the pointer is over (its enter handler), if any
  Ref<Object> pointerPress;     // the object that took the press
  Ref<Object> rawPointerPress;  // the object hit at the press, handler or not
  Ref<Object> lastPress;
  Ref<Object> pointerDrag;           // the object that takes the drag events
  std::vector<Ref<Object>> hovered;  // every object entered
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Camera* pressEventCamera() const { return pointerPressRaycast.camera.get(); }
  Camera* enterEventCamera() const { return pointerCurrentRaycast.camera.get(); }
  bool isPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
};
class IPointerEnterHandler : public virtual IEventHandler {
 public:
  virtual void onPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
 public:
  virtual void onPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
 public:
  virtual void onPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
 public:
  virtual void onPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
 public:
  virtual void onPointerClick(PointerEventData& data) = 0;
};
// At the press, to the object that would take a drag.
class IInitializePotentialDragHandler : public virtual IEventHandler {
 public:
  virtual void onInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
 public:
  virtual void onBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventHandler {
 public:
  virtual void onDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
 public:
  virtual void onEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventHandler {
 public:
  virtual void onDrop(PointerEventData& data) = 0;
};
class IScrollHandler : public virtual IEventHandler {
 public:
  virtual void onScroll(PointerEventData& data) = 0;
};
// Focus: the selected object gets onSelect when chosen and onDeselect when another one is.
class ISelectHandler : public virtual IEventHandler {
 public:
  virtual void onSelect(PointerEventData* data) = 0;
};
class IDeselectHandler : public virtual IEventHandler {
 public:
  virtual void onDeselect(PointerEventData* data) = 0;
};

// A source of hits besides the interface graphics: a physics module adds one (for instance a component on a
// camera that casts screenPointToRay into the scene) with EventSystem::addRaycaster in its enable hook and
// removes it in its disable hook. Hits from raycasters lie below the interface's.
class IPointerRaycaster {
 public:
  virtual ~IPointerRaycaster() = default;
  // Appends the hits at data.position, nearest first.
  virtual void raycast(const PointerEventData& data, std::vector<RaycastResult>& out) = 0;
  // Raycasters with a higher priority are asked first and their hits lie above.
  virtual int priority() const { return 0; }
  virtual Camera* eventCamera() const { return nullptr; }
};

// The one pointer event system of a world (world.service<EventSystem>()); the first canvas makes it, and it
// answers the gesture library's pointerOverInterface hook from then on.
class EventSystem {
 public:
  explicit EventSystem(World& world);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  bool sendPointerEvents = true;
  float dragThreshold = 10;  // pixels a press moves before a drag begins
  float clickTime = 0.3f;    // seconds between presses that count up clickCount

  // The focused element.
  Object* currentSelectedObject() const { return selected_.get(); }
  void setSelectedObject(Object* object, PointerEventData* data = nullptr);

  // Everything under a screen point, topmost first.
  std::vector<RaycastResult> raycastAll(Vec2 screenPoint);
  // Whether a screen point is over an interface element that catches pointers (the gesture library's hook).
  bool isPointerOverInterface(Vec2 screenPoint);
  // Whether a pointer (finger id, or -1 for the mouse) is currently over something that catches pointers.
  bool isPointerOverObject(int pointerId = -1) const;
  const PointerEventData* pointerData(int pointerId) const;

  void addRaycaster(IPointerRaycaster* raycaster);
  void removeRaycaster(IPointerRaycaster* raycaster);
  // Queues wheel movement at a screen point for the next input phase.
  void injectScroll(Vec2 screenPoint, Vec2 delta);

  // Event dispatch, usable by game code: the first object at or above `o` with an enabled handler of I.
  template <class I>
  static Object* handlerFor(Object* o);
  // Calls fn on every enabled handler of I on `o`; false when there was none.
  template <class I>
  static bool execute(Object* o, const std::function<void(I&)>& fn);
  // execute on handlerFor(o); returns the object that handled it.
  template <class I>
  static Object* executeHierarchy(Object* o, const std::function<void(I&)>& fn);

  // The input-phase step.
  void process();

 private:
  void processPointer(PointerEventData& data, bool pressed, bool released, bool cancelled);
  void processPress(PointerEventData& data, Object* current);
  void processRelease(PointerEventData& data, Object* current, bool cancelled);
  void processDrag(PointerEventData& data);
  void updateEnterExit(PointerEventData& data, Object* newEnter);
  void raycastInto(PointerEventData& data);

  World& world_;
  std::map<int, PointerEventData> pointers_;
  struct History {
    Ref<Object> lastPress;
    double clickTime = -1e9;
    int clickCount = 0;
  };
  std::map<int, History> history_;
  std::vector<IPointerRaycaster*> raycasters_;
  Ref<Object> selected_;
  bool selecting_ = false;
  struct Scroll {
    Vec2 position, delta;
  };
  std::vector<Scroll> scrolls_;
};

namespace ui {
template <class I>
bool isEnabledHandler(Component* c) {
  if (!c->isAlive() || !dynamic_cast<I*>(c)) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->object().activeInHierarchy();
}
// Runs fn inside the world's guard (an exception is one error line), naming the component.
void guardedHandlerCall(Component* c, const char* what, const std::function<void()>& fn);
}  // namespace ui

template <class I>
Object* EventSystem::handlerFor(Object* o) {
  for (Object* p = o; p; p = p->parent())
    for (Component* c : p->components())
      if (ui::isEnabledHandler<I>(c)) return p;
  return nullptr;
}

template <class I>
bool EventSystem::execute(Object* o, const std::function<void(I&)>& fn) {
  if (!o || !o->isAlive()) return false;
  std::vector<Ref<Component>> found;
  for (Component* c : o->components())
    if (ui::isEnabledHandler<I>(c)) found.emplace_back(c);
  for (auto& r : found)
    if (Component* c = r.get(); c && ui::isEnabledHandler<I>(c))
      ui::guardedHandlerCall(c, "pointer event", [&] { fn(*dynamic_cast<I*>(c)); });
  return !found.empty();
}

template <class I>
Object* EventSystem::executeHierarchy(Object* o, const std::function<void(I&)>& fn) {
  Object* h = handlerFor<I>(o);
  if (h) execute<I>(h, fn);
  return h;
}

}  // namespace engine
