/*
 * Turns touches, the left mouse button and injected scrolls into handler calls on objects, once
 * per Input phase. process refreshes the canvases and gives each pressed pointer an entry in
 * pointers_ that lasts until its release. processPointer finds the object under the pointer, then
 * handles press or release, hover changes and dragging, with the state between frames held in that
 * entry. Interface graphics are hit before the registered raycasters, and the first hit receives
 * the event. The selection is shared by all pointers and changes through setSelectedObject.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/device/gestures.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

namespace ui {
void guardedHandlerCall(Component* c, const char* what, const std::function<void()>& fn) {
  c->world().guardedCall(c, what, fn);
}
}  // namespace ui

namespace {
// An object counts as its own ancestor, so for a parent and its child the parent is returned. Null
// when either is null or they share no root.
Object* commonAncestor(Object* a, Object* b) {
  for (Object* x = a; x; x = x->parent())
    for (Object* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

// The interface graphics under a screen point, topmost first; stops at the first when `firstOnly`.
void raycastGraphics(World& world, Vec2 point, std::vector<RaycastResult>& out, bool firstOnly) {
  auto canvases = world.service<UiSystem>().canvasesInDrawOrder();
  // Canvases and their graphics come in drawing order, bottom first; both are walked backwards to
  // meet the topmost first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Camera* cam = canvas->rootCanvas()->eventCamera();
    auto graphics = canvas->graphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = *g;
      if (!graphic->raycast(point, cam)) continue;
      RaycastResult r;
      r.object = &graphic->object();
      r.camera = cam;
      r.sortingOrder = canvas->sortingOrder;
      r.screenPosition = point;
      r.worldNormal = -graphic->transform().forward();
      Vec3 world;
      if (graphic->rectTransform()->screenPointToWorldPoint(point, cam, world)) {
        r.worldPosition = world;
        // Depth along the camera's view direction, not the straight distance. Overlay canvases
        // have no camera, so the field keeps its default.
        if (cam) r.distance = glm::dot(world - cam->transform().position(), cam->transform().forward());
      }
      r.index = static_cast<int>(out.size());
      out.push_back(std::move(r));
      if (firstOnly) return;
    }
  }
}
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
  world.service<UiSystem>();
  world.addPhaseHandler(
      Phase::Input, [this] { process(); }, -30);
  world.service<TouchGestures>().pointerOverInterface = [this](Vec2 p) { return isPointerOverInterface(p); };
}

// ---- Hits ----

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screenPoint) {
  PointerEventData probe;
  probe.position = screenPoint;
  std::vector<RaycastResult> out;
  world_.service<UiSystem>().refreshCanvases();
  raycastGraphics(world_, screenPoint, out, false);
  // A copy is sorted, so registration order is kept for equal priorities and a raycaster that adds
  // or removes one does not disturb the loop.
  std::vector<IPointerRaycaster*> sources = raycasters_;
  std::stable_sort(sources.begin(), sources.end(),
                   [](IPointerRaycaster* a, IPointerRaycaster* b) { return a->priority() > b->priority(); });
  for (IPointerRaycaster* source : sources) {
    // Only the hits this source appended are stamped with it; the interface hits before them keep
    // their module as it was. Indexes are given before invalid hits are dropped, so gaps can
    // remain.
    size_t first = out.size();
    source->raycast(probe, out);
    for (size_t i = first; i < out.size(); ++i) {
      out[i].module = source;
      out[i].index = static_cast<int>(i);
    }
  }
  std::erase_if(out, [](const RaycastResult& r) { return !r.isValid(); });
  return out;
}

bool EventSystem::isPointerOverInterface(Vec2 screenPoint) {
  std::vector<RaycastResult> out;
  world_.service<UiSystem>().refreshCanvases();
  // Only interface graphics are asked, not the registered raycasters, and the first hit is enough.
  raycastGraphics(world_, screenPoint, out, true);
  return !out.empty();
}

// Answers from the last processed state, without a new raycast. A pointer has an entry only from
// press to release, so it is false for a mouse hovering with no button down.
bool EventSystem::isPointerOverObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::addRaycaster(IPointerRaycaster* raycaster) {
  if (std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
    raycasters_.push_back(raycaster);
}

void EventSystem::removeRaycaster(IPointerRaycaster* raycaster) { std::erase(raycasters_, raycaster); }

void EventSystem::injectScroll(Vec2 screenPoint, Vec2 delta) { scrolls_.push_back({screenPoint, delta}); }

void EventSystem::raycastInto(PointerEventData& data) {
  auto hits = raycastAll(data.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// ---- Focus ----

void EventSystem::setSelectedObject(Object* object, PointerEventData* data) {
  if (selecting_) {
    Log::error("EventSystem: an element was selected while the selection was changing; the request is ignored");
    return;
  }
  if (object == selected_.get()) return;
  // Blocks nested changes: a handler that selects something from onDeselect or onSelect gets the
  // error above. onDeselect runs while selected_ still holds the old object, onSelect once it
  // holds the new one.
  selecting_ = true;
  execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.onDeselect(data); });
  selected_ = object;
  execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.onSelect(data); });
  selecting_ = false;
}

// ---- The input-phase step ----

void EventSystem::process() {
  if (!sendPointerEvents) return;
  Input& input = world_.service<Input>();
  world_.service<UiSystem>().refreshCanvases();

  std::vector<Scroll> scrolls;
  // The list is swapped out first, so a scroll injected by a handler waits for the next step.
  scrolls.swap(scrolls_);
  for (const Scroll& s : scrolls) {
    PointerEventData data;
    data.pointerId = -1;
    data.position = s.position;
    data.scrollDelta = s.delta;
    raycastInto(data);
    executeHierarchy<IScrollHandler>(data.pointerCurrentRaycast.object.get(),
                                     [&](IScrollHandler& h) { h.onScroll(data); });
  }

  for (const Touch& t : input.touches()) {
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    auto it = pointers_.find(t.fingerId);
    if (it == pointers_.end()) {
      if (!pressed) continue;  // pressed before the event system was there
      it = pointers_.emplace(t.fingerId, PointerEventData{}).first;
    }
    PointerEventData& data = it->second;
    data.pointerId = t.fingerId;
    // A press has no earlier position to measure from, so its delta is zero.
    data.delta = pressed ? Vec2(0) : t.position - data.position;
    data.position = t.position;
    data.button = InputButton::Left;
    data.scrollDelta = Vec2(0);
    processPointer(data, pressed, released, t.phase == TouchPhase::Cancelled);
    // Removed only after processing, so handlers of the release can still find the pointer through
    // pointerData.
    if (released) pointers_.erase(t.fingerId);
  }

  bool down = input.getMouseButtonDown(0), up = input.getMouseButtonUp(0), held = input.getMouseButton(0);
  auto mouse = pointers_.find(-1);
  // Only a press creates the mouse entry. Holding or releasing a button whose press was not seen
  // is ignored, and a mouse moving with no button down sends no enter or exit.
  if (down || ((held || up) && mouse != pointers_.end())) {
    if (mouse == pointers_.end()) mouse = pointers_.emplace(-1, PointerEventData{}).first;
    PointerEventData& data = mouse->second;
    data.pointerId = -1;
    data.delta = down ? Vec2(0) : input.mousePosition() - data.position;
    data.position = input.mousePosition();
    data.button = InputButton::Left;
    processPointer(data, down, up, false);
    if (up) pointers_.erase(-1);
  }
}

void EventSystem::processPointer(PointerEventData& data, bool pressed, bool released, bool cancelled) {
  raycastInto(data);
  Object* current = data.pointerCurrentRaycast.object.get();
  // Press and release are tested separately because both can fall in one frame; then both run, in
  // that order. A release skips hover and drag, as processRelease clears them itself.
  if (pressed) processPress(data, current);
  if (released) {
    processRelease(data, current, cancelled);
    return;
  }
  updateEnterExit(data, current);
  processDrag(data);
}

void EventSystem::processPress(PointerEventData& data, Object* current) {
  data.eligibleForClick = true;
  data.delta = Vec2(0);
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  // A press away from the focused element takes the focus away.
  if (handlerFor<ISelectHandler>(current) != selected_.get()) setSelectedObject(nullptr, &data);

  updateEnterExit(data, current);

  // The press belongs to the object that took the pointer-down event on the way up from the hit
  // one. If none did, the nearest click handler stands in, so an object that handles only clicks
  // can still be clicked.
  Object* pressed =
      executeHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.onPointerDown(data); });
  if (!pressed) pressed = handlerFor<IPointerClickHandler>(current);

  // Kept outside the pointer's entry, which is erased at release and could not link one press to
  // the next.
  History& history = history_[data.pointerId];
  double now = world_.unscaledTime();
  // The time is measured from the previous press. If clickTime were 0.3, presses on one object at
  // 1.0, 1.2 and 1.6 seconds would count 1, 2 and 1.
  if (pressed && pressed == history.lastPress.get() && now - history.clickTime < clickTime) ++history.clickCount;
  else history.clickCount = 1;
  history.clickTime = now;
  history.lastPress = pressed;
  data.clickCount = history.clickCount;
  data.clickTime = now;

  data.pointerPress = pressed;
  data.rawPointerPress = current;
  data.pointerDrag = handlerFor<IDragHandler>(current);
  if (data.pointerDrag)
    execute<IInitializePotentialDragHandler>(
        data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(data); });
}

void EventSystem::processRelease(PointerEventData& data, Object* current, bool cancelled) {
  execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.onPointerUp(data); });
  // A click needs the release to resolve to the same object as the press. Otherwise a running drag
  // is dropped on what lies under the pointer. A cancelled touch gets neither, though pointer-up
  // and end-drag are still sent.
  Object* clickHandler = handlerFor<IPointerClickHandler>(current);
  Object* pressed = data.pointerPress.get();
  if (!cancelled && pressed && pressed == clickHandler && data.eligibleForClick)
    execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.onPointerClick(data); });
  else if (!cancelled && data.pointerDrag && data.dragging)
    executeHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.onDrop(data); });
  data.eligibleForClick = false;
  data.lastPress = data.pointerPress;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  if (data.pointerDrag && data.dragging)
    execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.onEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
  // A null target sends exit to all objects still hovered, since the entry is about to be erased.
  updateEnterExit(data, nullptr);
}

void EventSystem::processDrag(PointerEventData& data) {
  Object* drag = data.pointerDrag.get();
  if (!drag || !data.isPointerMoving()) return;
  if (!data.dragging) {
    float moved = glm::length(data.position - data.pressPosition);
    // Measured from the press position, not from the last frame, so slow movement adds up. With a
    // threshold of 10, an offset of (3, 4) is 5 long and waits, while (6, 8) is 10 long and starts
    // the drag.
    if (data.useDragThreshold && moved < dragThreshold) return;
    execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.onBeginDrag(data); });
    data.dragging = true;
  }
  // A drag that is not the pressed object's own releases the press: no click follows.
  if (Object* pressed = data.pointerPress.get(); pressed != drag) {
    execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again because the handlers called above may have left it empty.
  if (Object* d = data.pointerDrag.get()) execute<IDragHandler>(d, [&](IDragHandler& h) { h.onDrag(data); });
}

void EventSystem::updateEnterExit(PointerEventData& data, Object* newEnter) {
  Object* old = data.pointerEnter.get();
  if (!newEnter || !old) {
    // Reached when the pointer enters from nothing, leaves to nothing, or its old object is gone.
    // The list is copied and cleared first, so the loop does not depend on what the handlers do to
    // data.hovered.
    auto hovered = data.hovered;
    data.hovered.clear();
    for (auto& h : hovered)
      execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.onPointerExit(data); });
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
    old = nullptr;
  }
  if (old == newEnter) return;
  // Ancestors shared by both objects get no event. Moving from B to its sibling C under A sends
  // exit to B and enter to C, while A stays hovered.
  Object* common = commonAncestor(old, newEnter);
  for (Object* p = old; p && p != common; p = p->parent()) {
    execute<IPointerExitHandler>(p, [&](IPointerExitHandler& x) { x.onPointerExit(data); });
    std::erase_if(data.hovered, [p](const Ref<Object>& r) { return r.get() == p || !r; });
  }
  data.pointerEnter = newEnter;
  // Enter goes from the new object upwards, and each one is added to hovered so that a later exit
  // can reach it.
  for (Object* p = newEnter; p && p != common; p = p->parent()) {
    execute<IPointerEnterHandler>(p, [&](IPointerEnterHandler& x) { x.onPointerEnter(data); });
    data.hovered.emplace_back(p);
  }
}

}  // namespace engine
