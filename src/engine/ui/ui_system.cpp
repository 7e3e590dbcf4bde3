/*
 * Keeps the interface's lists for one world and works through them once a frame. Entries come in
 * through the add, watch and mark calls, and latePass() then takes canvases, parents, watched
 * values and layouts in that order. Layouts come last because the earlier steps can mark more of
 * them. A rebuild runs calculate() up from the children and control() down from the root, once for
 * each axis. Hooks may change the lists during a pass, so the lists are copied, swapped or walked
 * by index.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine {

namespace {
// A component that is not a Behaviour has no enabled state to ask for and counts as enabled.
template <class T>
bool hasEnabled(const Object& o) {
  for (Component* c : o.components())
    if (dynamic_cast<T*>(c))
      if (auto* b = dynamic_cast<Behaviour*>(c); !b || b->isActiveAndEnabled()) return true;
  return false;
}

// Returns refs, since a layout call on one component may destroy another before its turn.
template <class T>
std::vector<Ref<Component>> enabledOf(const Object& o) {
  std::vector<Ref<Component>> out;
  for (Component* c : o.components())
    if (dynamic_cast<T*>(c))
      if (auto* b = dynamic_cast<Behaviour*>(c); !b || b->isActiveAndEnabled()) out.emplace_back(c);
  return out;
}

int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// A canvas's place in the hierarchy: the root's load-order index, then the sibling indices down to it.
std::vector<int> hierarchyKey(const Object& o, const std::vector<Object*>& roots) {
  // Collected from the canvas upwards, then reversed: child 2 of child 0 of root 4 gives 2, 0, 4
  // and ends as {4, 0, 2}. Compared as vectors, a parent's {4} sorts before its descendants.
  std::vector<int> key;
  const Object* top = &o;
  for (const Object* p = &o; p->parent(); p = p->parent()) {
    key.push_back(p->siblingIndex());
    top = p->parent();
  }
  auto it = std::find(roots.begin(), roots.end(), top);
  key.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

// Whether every canvas above `c` (up to its root) is enabled.
bool canvasesAboveEnabled(const Canvas& c) {
  for (const Object* p = c.object().parent(); p; p = p->parent())
    for (Canvas* above : p->getComponents<Canvas>())
      if (!above->enabled()) return false;
  return true;
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  // Lower orders run first within a phase, so fades advance ahead of animation handlers at order
  // 0.
  world.addPhaseHandler(
      Phase::Animation, [this] { advanceFades(); }, -100);
  world.addPhaseHandler(
      Phase::Rendering, [this] { latePass(); }, -1000);
}

// ---- Canvases ----

void UiSystem::addCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::removeCanvas(Canvas* c) { std::erase(canvases_, c); }

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
  struct Entry {
    Canvas* canvas;
    int overlay;
    float cameraDepth;
    int sortingOrder;
    std::vector<int> key;
  };
  std::vector<Object*> roots = world_.rootObjects();
  std::vector<Entry> entries;
  for (Canvas* c : canvases_) {
    if (!c->isAlive() || !c->isActiveAndEnabled()) continue;
    bool root = c->isRootCanvas();
    // A nested canvas gets an entry of its own only when it overrides sorting and no canvas above
    // it is disabled.
    if (!root && !c->overrideSorting) continue;
    if (!root && !canvasesAboveEnabled(*c)) continue;
    // Render mode and camera come from the root canvas, the sorting order from the canvas itself.
    Canvas* top = c->rootCanvas();
    Canvas::RenderMode mode = top->effectiveRenderMode();
    Camera* cam = mode == Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : top->eventCamera();
    entries.push_back({c, mode == Canvas::RenderMode::ScreenSpaceOverlay ? 1 : 0, cam ? cam->depth : 0.0f,
                       c->sortingOrder, hierarchyKey(c->object(), roots)});
  }
  // Later means drawn on top: overlays follow camera canvases whatever their sorting order, so an
  // overlay at -5 still covers a camera canvas at 100. Camera depth, sorting order and hierarchy
  // place then break ties in turn.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.overlay != b.overlay) return a.overlay < b.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::refreshCanvases() {
  // A copy of refs, because a refresh may enable, disable or destroy canvases and so change
  // canvases_.
  std::vector<Ref<Canvas>> list(canvases_.begin(), canvases_.end());
  for (auto& r : list)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) c->refresh();
}

// ---- Rectangles and watched behaviours ----

void UiSystem::addRect(RectTransform* rt) { rects_.push_back(rt); }

// The slot is emptied, not erased, so the index loops in latePass() keep their place; the next
// pass drops the holes before it starts.
void UiSystem::removeRect(RectTransform* rt) {
  auto it = std::find(rects_.begin(), rects_.end(), rt);
  if (it != rects_.end()) *it = nullptr;
}

void UiSystem::watch(UIBehaviour* b) { watched_.push_back(b); }

void UiSystem::unwatch(UIBehaviour* b) {
  auto it = std::find(watched_.begin(), watched_.end(), b);
  if (it != watched_.end()) *it = nullptr;
}

// ---- Layout ----

void UiSystem::markLayoutForRebuild(RectTransform& rt) {
  // Climbs while the parent has an enabled layout group. For a label in a row in a column in a
  // plain panel, the column is marked, since a new label size can move everything below it.
  RectTransform* root = &rt;
  while (RectTransform* p = root->parentRect()) {
    if (!hasEnabled<ILayoutGroup>(p->object())) break;
    root = p;
  }
  if (root == &rt && !hasEnabled<ILayoutController>(rt.object())) return;
  // A root being rebuilt covers the marks its own rebuild makes.
  if (std::find(current_.begin(), current_.end(), root) != current_.end()) return;
  for (auto& m : marked_)
    if (m.get() == root) return;
  marked_.emplace_back(root);
}

namespace {
// Children go first, so a group can add up sizes that are already worked out. Without a group on
// this object the descent stops.
void calculate(RectTransform& rt, int axis, World& world) {
  Object& o = rt.object();
  if (!o.activeInHierarchy()) return;
  if (hasEnabled<ILayoutGroup>(o))
    for (Object* child : o.children())
      if (auto* crt = child->getComponent<RectTransform>()) calculate(*crt, axis, world);
  for (auto& r : enabledOf<ILayoutElement>(o))
    if (Component* c = r.get())
      world.guardedCall(c, "layout input", [&] {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        axis == 0 ? e->calculateLayoutInputHorizontal() : e->calculateLayoutInputVertical();
      });
}

// Self controllers run before the others, so the object has its own size when its children are
// arranged. The walk then goes down, and ends at an object with no enabled controller.
void control(RectTransform& rt, int axis, World& world) {
  Object& o = rt.object();
  if (!o.activeInHierarchy()) return;
  auto controllers = enabledOf<ILayoutController>(o);
  if (controllers.empty()) return;
  std::stable_partition(controllers.begin(), controllers.end(),
                        [](const Ref<Component>& c) { return dynamic_cast<ILayoutSelfController*>(c.get()); });
  for (auto& r : controllers)
    if (Component* c = r.get())
      world.guardedCall(c, "layout", [&] {
        auto* l = dynamic_cast<ILayoutController*>(c);
        axis == 0 ? l->setLayoutHorizontal() : l->setLayoutVertical();
      });
  for (Object* child : o.children())
    if (auto* crt = child->getComponent<RectTransform>()) control(*crt, axis, world);
}
}  // namespace

void UiSystem::rebuildLayout(RectTransform& root) {
  if (!root.isAlive() || !root.object().activeInHierarchy()) return;
  // The hooks may destroy the root, so this ref is asked again before each further step.
  Ref<RectTransform> keep(&root);
  current_.push_back(&root);
  // The horizontal axis is finished before the vertical one starts, so heights can depend on final
  // widths, as with wrapped text.
  for (int axis = 0; axis < 2 && keep; ++axis) {
    calculate(root, axis, world_);
    if (keep) control(root, axis, world_);
  }
  current_.pop_back();
}

void UiSystem::rebuildMarkedLayouts() {
  // Rebuilding may mark other roots (a resized subtree with its own layout); a few rounds settle them.
  for (int round = 0; round < 8 && !marked_.empty(); ++round) {
    std::vector<Ref<RectTransform>> due;
    due.swap(marked_);
    std::vector<std::pair<int, RectTransform*>> ordered;
    for (auto& r : due)
      if (RectTransform* rt = r.get()) ordered.emplace_back(depthOf(rt->object()), rt);
    // Outer roots go first, because their rebuild may resize the inner ones.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rt] : ordered) {
      Ref<RectTransform> r(rt);
      if (r) rebuildLayout(*rt);
    }
  }
}

// ---- Fades ----

void UiSystem::addFade(Graphic* g) {
  for (auto& f : fades_)
    if (f.get() == g) return;
  fades_.emplace_back(g);
}

void UiSystem::advanceFades() {
  if (fades_.empty()) return;
  float dt = static_cast<float>(world_.deltaTime()), udt = static_cast<float>(world_.unscaledDeltaTime());
  std::vector<Ref<Graphic>> list;
  // The list is swapped out, so fades begun during the loop land in the fresh one. A fade that
  // reports true is put back for the next frame.
  list.swap(fades_);
  for (auto& r : list)
    if (Graphic* g = r.get(); g && g->advanceFade(dt, udt, world_.frame())) addFade(g);
}

// ---- The pass after late update ----

void UiSystem::latePass() {
  std::erase(rects_, nullptr);
  std::erase(watched_, nullptr);
  refreshCanvases();
  for (size_t i = 0; i < rects_.size(); ++i)
    if (RectTransform* rt = rects_[i]; rt && rt->isAlive()) rt->checkParent();
  for (size_t i = 0; i < watched_.size(); ++i)
    if (UIBehaviour* b = watched_[i]; b && b->isAlive() && b->isActiveAndEnabled())
      world_.guardedCall(b, "pollChanges", [&] { b->pollChanges(); });
  rebuildMarkedLayouts();
}

}  // namespace engine
