/*
 * Shows one item of a list large in front of a camera, with copies of its neighbours at the screen
 * edges, and steps through the list by index. expand() and retract() start the opening and closing
 * routines; in between, swipe() and multiSwipe() start step() routines, which run one at a time
 * behind the swiping flag. All of them share centralObject, which getCurrent() moves off hidden
 * items. The item in the centre is the list's own object, while leftObject, rightObject and
 * inFlight_ refer to copies that the viewer has to destroy. Texts, previews and highlights are
 * refreshed as the centre changes.
 */
#include "objects/object_viewer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "care/book_text.h"
#include "care/objective_manager.h"
#include "controls/bar_drag_info.h"
#include "controls/box.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/gui_sync.h"
#include "controls/my_button.h"
#include "controls/push_button.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/extra_text.h"
#include "objects/highlight.h"
#include "objects/input_highlighter_button.h"
#include "objects/object_viewer_input.h"
#include "objects/object_viewer_shower.h"
#include "objects/slot_object.h"
#include "scene/destroyer.h"
#include "scene/fullscreen_plane.h"
#include "scene/swap_scene.h"
#include "sequences/sequence_wait.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace game {

namespace {
// An object moved from one pose to another over an opening or a closing.
struct PoseRun {
  // Not owned. Both poses are worked out once, when the run is built, so a camera that moves
  // during the run is not followed.
  engine::Object* o;
  ObjectViewer::TransformInfo from, to;
};

// Index i wrapped into 0..n-1, for negative i too.
int wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

// The fraction of a run of `time` seconds that `elapsed` makes; a run of no time is over at once.
float progress(double elapsed, double time) {
  return time > 0 ? engine::maths::clamp01(static_cast<float>(elapsed / time)) : 1.0f;
}

// Inactive children are included. Switching renderers instead of the object lets a hidden
// neighbour keep moving and hold its pose until it is shown again.
void setRenderers(engine::Object* o, bool on) {
  if (!o) return;
  for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>(true)) r->setEnabled(on);
}
}  // namespace

// ---- Registration ----

void ObjectViewer::describe(engine::TypeBuilder<ObjectViewer>& b) {
  using V = ObjectViewer;
  b.field("objectsToExpand", &V::objectsToExpand)
      .field("centralObject", &V::centralObject)
      .field("showAll", &V::showAll)
      .field("buyMode", &V::buyMode)
      .field("circular", &V::circular)
      .field("likeIfOnlyOne", &V::likeIfOnlyOne)
      .field("hideOtherObjectsWithOne", &V::hideOtherObjectsWithOne)
      .field("showOtherObjects", &V::showOtherObjects)
      .field("expansionCamera", &V::expansionCamera)
      .field("depth", &V::depth)
      .field("expansionTime", &V::expansionTime)
      .field("reference", &V::reference)
      .field("referenceCamera", &V::referenceCamera)
      .field("referenceMultiplier", &V::referenceMultiplier)
      .field("withCenter", &V::withCenter)
      .field("stretch", &V::stretch)
      .field("rotatedResize", &V::rotatedResize)
      .field("plane", &V::plane)
      .field("alwaysHidden", &V::alwaysHidden)
      .field("expandOnClick", &V::expandOnClick)
      .field("expandAtStart", &V::expandAtStart)
      .field("startingTime", &V::startingTime)
      .field("endingTime", &V::endingTime)
      .field("outsideTimeMessage", &V::outsideTimeMessage)
      .field("button", &V::button)
      .field("bar", &V::bar)
      .field("guiInfo", &V::guiInfo)
      .field("enable", &V::enable)
      .field("disable", &V::disable)
      .field("sendEnabling", &V::sendEnabling)
      .field("unactive", &V::unactive)
      .field("behavioursToEnable", &V::behavioursToEnable)
      .field("skipNextDisabling", &V::skipNextDisabling)
      .field("withInput", &V::withInput)
      .field("unlockInput", &V::unlockInput)
      .field("immediateRetract", &V::immediateRetract)
      .field("permanentInputs", &V::permanentInputs)
      .field("exclusiveMode", &V::exclusiveMode)
      .field("inputToLock", &V::inputToLock)
      .field("inputObjectToLock", &V::inputObjectToLock)
      .field("receiver", &V::receiver)
      .field("extraReceivers", &V::extraReceivers)
      .field("waitExpansion", &V::waitExpansion)
      .field("setupObjects", &V::setupObjects)
      .field("executeOnAct", &V::executeOnAct)
      .field("executeOnRetract", &V::executeOnRetract)
      .field("textArea", &V::textArea)
      .field("textAreaStable", &V::textAreaStable)
      .field("textAreaEmpty", &V::textAreaEmpty)
      .field("pushableGuis", &V::pushableGuis)
      .field("extraTexts", &V::extraTexts)
      .field("pages", &V::pages)
      .field("showHideMaximumTime", &V::showHideMaximumTime)
      .field("selectedFactor", &V::selectedFactor)
      .field("selectedColor", &V::selectedColor)
      .field("baseFactor", &V::baseFactor)
      .field("baseColor", &V::baseColor)
      .field("selectedWhenNotDraggable", &V::selectedWhenNotDraggable)
      .field("preloadingPower", &V::preloadingPower)
      .field("unloadWhenFinished", &V::unloadWhenFinished)
      .field("hideWhenSelected", &V::hideWhenSelected)
      .method("expand", &V::expand)
      .method("retract", &V::retract)
      .method("clickAction", &V::clickAction)
      .method("deactivateAll", &V::deactivateAll);
}

// ---- The item list ----

const std::vector<engine::Ref<engine::BoxCollider>>& ObjectViewer::items() {
  // Gives callers a valid empty list to refer to when there is no list component, so count() and
  // the loops need no null check.
  static const std::vector<engine::Ref<engine::BoxCollider>> none;
  if (!objectsToExpand) objectsToExpand = getComponent<ReorderableListBoxCollider>();
  ReorderableListBoxCollider* l = objectsToExpand.get();
  return l ? l->items() : none;
}

// Null both for an index out of range, such as the -1 that the searches return, and for an entry
// whose collider is gone.
engine::Object* ObjectViewer::itemObject(int i) {
  const auto& l = items();
  if (i < 0 || i >= static_cast<int>(l.size())) return nullptr;
  engine::BoxCollider* box = l[i].get();
  return box ? &box->object() : nullptr;
}

ObjectViewerInfo* ObjectViewer::info(int i) {
  engine::Object* o = itemObject(i);
  return o ? o->getComponent<ObjectViewerInfo>() : nullptr;
}

// Decides which indices the searches may stop at. The order of the tests matters: showAll wins
// even over a category, and an item without a descriptor counts as shown in any category.
bool ObjectViewer::isObjectShowed(int i, std::optional<SwipeAction::Cathegory> category) {
  if (i < 0 || i >= count()) return false;
  if (showAll) return true;
  ObjectViewerInfo* d = info(i);
  if (!d) return true;
  // Asking for a category adds two conditions, the matching category and forBaby(); an item that
  // passes still has to meet the tests below.
  if (category) {
    if (d->swipeCathegory != *category) return false;
    if (!d->forBaby()) return false;
  }
  if (!buyMode) return d->showed();
  // In buyMode an item that cannot be bought stays listed while partialBuy is set. One whose index
  // is among the recorded gifts is left out; without an "objects" record nothing is filtered by
  // gifts.
  if (!d->buyable() && !d->partialBuy) return false;
  ObjectsData* record = dynamic_cast<ObjectsData*>(data().GetDataFromName("objects"));
  if (!record) return true;
  return std::find(record->gifts.begin(), record->gifts.end(), d->index) == record->gifts.end();
}

// Starts at r itself and walks down, wrapping at 0. With five items and r = 1, the order is 1, 0,
// 4, 3, 2. A negative r is accepted, and -1 comes back only when nothing is shown.
int ObjectViewer::getCurrent(int r) {
  const int n = count();
  for (int k = 0; k < n; ++k)
    if (int i = wrap(r - k, n); isObjectShowed(i)) return i;
  return -1;
}

// Starts at r + 1 and ends on r itself, since k runs up to n. With one shown item the result is
// therefore r again, which the opening and closing use to recognise a single item.
int ObjectViewer::getNext(int r) {
  const int n = count();
  for (int k = 1; k <= n; ++k)
    if (int i = wrap(r + k, n); isObjectShowed(i)) return i;
  return -1;
}

int ObjectViewer::getPrevious(int r) {
  const int n = count();
  for (int k = 1; k <= n; ++k)
    if (int i = wrap(r - k, n); isObjectShowed(i)) return i;
  return -1;
}

// Searches from the highest index down, the same end at which firstActivation() puts the centre by
// default.
int ObjectViewer::first(SwipeAction::Cathegory category) {
  for (int i = count() - 1; i >= 0; --i)
    if (isObjectShowed(i, category)) return i;
  return -1;
}

// Counts the shown items from start, included, to stop, excluded; `right` walks towards lower
// indices. With five shown items, start 1 and stop 4, walking right visits 1 and 0 and gives 2,
// while walking the other way visits 1, 2 and 3 and gives 3. Equal ends give 0.
int ObjectViewer::count(int start, int stop, bool right) {
  const int n = count();
  if (n == 0) return 0;
  int shown = 0;
  const int stepBy = right ? -1 : 1;
  for (int i = wrap(start, n), k = 0; i != wrap(stop, n) && k < n; i = wrap(i + stepBy, n), ++k)
    if (isObjectShowed(i)) ++shown;
  return shown;
}

engine::Object* ObjectViewer::currentItem() { return itemObject(centralObject); }

SwipeAction::Cathegory ObjectViewer::currentCathegory() {
  ObjectViewerInfo* d = info(centralObject);
  return d ? d->swipeCathegory : SwipeAction::Cathegory::None;
}

// More than a query: it moves centralObject to a shown item, or to -1 when there is none, and
// tells guiInfo of a change when the item has a descriptor.
bool ObjectViewer::draggable() {
  if (!draggableStatus) return false;
  centralObject = getCurrent(centralObject);
  if (centralObject < 0) return false;
  ObjectViewerInfo* d = info(centralObject);
  if (!d) return !exclusiveMode;
  if (GUIInfo* g = guiInfo.get()) g->change();
  return d->draggable && (!exclusiveMode || d->worksWithExclusiveMode);
}

// ---- First activation ----

void ObjectViewer::start() { firstActivation(); }

// Runs once, from start() or from the first expand() or retract(), whichever comes first, so the
// viewer can be opened before its own start.
void ObjectViewer::firstActivation() {
  if (started_) return;
  // Set before the work below, because expandAtStart calls expand(), which enters this method
  // again.
  started_ = true;
  input = getComponent<ObjectViewerInput>();
  if (!button) button = getComponent<MyButton>();
  if (MyButton* b = button.get()) highlighter = b->getComponent<InputHighlighterButton>();
  copyHighlighterProperties(&object());
  if (!guiInfo) guiInfo = object().getComponentInParent<GUIInfo>();
  parentBar = bar ? bar : engine::Ref<BarDragInfo>(object().getComponentInParent<BarDragInfo>());
  const int n = count();
  if (centralObject < 0) centralObject = n - 1;
  showers.clear();
  for (int i = 0; i < n; ++i) {
    engine::Object* o = itemObject(i);
    // Null entries are kept so that showers has the same indices as the item list; load() and
    // unload() look up by item index.
    showers.emplace_back(o ? o->getComponent<ObjectViewerShower>() : nullptr);
  }
  // The two extra items matter to step(), which centres the preview window on the item coming in.
  // With preloadingPower 0 and a step from 2 to 3, the window is centred on 4 and still reaches
  // back to 2, the item leaving the centre.
  if (preloadingPower >= 0) maximumShowers = preloadingPower + 2;
  nextCentralObject_ = centralObject;
  if (expandAtStart) expand();
}

// Does nothing unless the button has a highlighter and `from` carries a SlotObject, so the
// previous properties stay in force for items without one.
void ObjectViewer::copyHighlighterProperties(engine::Object* from) {
  InputHighlighterButton* h = highlighter.get();
  auto* needs = from ? from->getComponent<SlotObject>() : nullptr;
  if (h && needs) h->properties = needs->properties;
}

// ---- Geometry ----

engine::Camera* ObjectViewer::camera() {
  if (!expansionCamera) expansionCamera = engine::Camera::main(world());
  return expansionCamera.get();
}

float ObjectViewer::screenWidth() {
  engine::Camera* c = camera();
  return c ? static_cast<float>(c->pixelWidth()) : static_cast<float>(world().app().screenWidth);
}

float ObjectViewer::screenHeight() {
  engine::Camera* c = camera();
  return c ? static_cast<float>(c->pixelHeight()) : static_cast<float>(world().app().screenHeight);
}

namespace {
// Twice the screen extent of the half box of `o` placed at `position` with `rotation` and scale 1.
engine::Vec2 screenExtent(engine::Camera& cam, engine::Object& o, engine::Vec3 position, engine::Quat rotation) {
  // Without a box collider the object is measured as a unit cube. The difference can be negative
  // on either axis, which is why fit() takes the absolute value.
  engine::Vec3 corner{0.5f};
  if (auto* box = o.getComponent<engine::BoxCollider>()) corner = box->center + box->size * 0.5f;
  const engine::Vec3 a = cam.worldToScreenPoint(position);
  const engine::Vec3 b = cam.worldToScreenPoint(position + rotation * corner);
  return {2 * (b.x - a.x), 2 * (b.y - a.y)};
}
// w / |m|, or 0 for an extent of nothing.
float fit(float w, float m) { return std::abs(m) > 1e-6f ? w / std::abs(m) : 0.0f; }
}  // namespace

// The pose in the centre of the screen, facing as the camera does, at the largest uniform scale
// that fits. The extent is measured at scale 1, so screen size over extent is the scale itself: an
// extent of 400 by 200 pixels on a screen of 800 by 600 gives 2 and 3, and 2 is taken.
ObjectViewer::TransformInfo ObjectViewer::openPose(engine::Object& o) {
  TransformInfo pose;
  engine::Camera* cam = camera();
  if (!cam) return TransformInfo::read(o.transform());
  pose.rotation = cam->object().transform().rotation();
  pose.position = cam->screenToWorldPoint({screenWidth() / 2, screenHeight() / 2, depth});
  const engine::Vec2 m = screenExtent(*cam, o, pose.position, pose.rotation);
  const float s = std::min(fit(screenWidth(), m.x), fit(screenHeight(), m.y));
  // An extent of nothing would give scale 0 and an invisible item, so it falls back to 1.
  pose.scale = engine::Vec3(s > 0 ? s : 1.0f);
  return pose;
}

// The small pose an item opens from and closes to. The target rectangle comes from the reference
// sphere if there is one, else from the button, else it is an empty rectangle at the screen
// centre, for which fit() gives scale 0.
ObjectViewer::TransformInfo ObjectViewer::closedPose(engine::Object& o) {
  TransformInfo pose;
  engine::Camera* cam = camera();
  if (!cam) return TransformInfo::read(o.transform());
  pose.rotation = cam->object().transform().rotation();
  engine::Rect rect{screenWidth() / 2, screenHeight() / 2, 0, 0};
  if (engine::SphereCollider* sphere = reference.get()) {
    engine::Camera* refCam = referenceCamera ? referenceCamera.get() : engine::Camera::main(world());
    if (refCam) {
      engine::Vec3 p = sphere->object().transform().position();
      if (withCenter) p += sphere->center;
      const engine::Vec3 s = refCam->worldToScreenPoint(p);
      const engine::Vec3 edge =
          refCam->worldToScreenPoint(p + sphere->object().transform().right() * (sphere->radius * referenceMultiplier));
      // The side is the projected radius times referenceMultiplier. With the centre at x = 300 and
      // the edge at 350 the side is 50, and the square spans 275 to 325.
      const float side = std::abs(edge.x - s.x);
      rect = {s.x - side / 2, s.y - side / 2, side, side};
    }
  } else if (MyButton* b = button.get()) {
    const engine::Rect inset = b->size();
    const engine::Vec3 at = b->position();
    rect = {inset.x + at.x, inset.y + at.y, inset.width, inset.height};
  }
  pose.position = cam->screenToWorldPoint({rect.x + rect.width / 2, rect.y + rect.height / 2, depth});
  const engine::Vec2 m = screenExtent(*cam, o, pose.position, pose.rotation);
  float sx = fit(rect.width, m.x), sy = fit(rect.height, m.y);
  // Without stretch the smaller ratio is used on both axes, which keeps the proportions and stays
  // inside the rectangle. With stretch each axis fills it, and depth takes the mean of the two.
  if (!stretch) sx = sy = std::min(sx, sy);
  pose.scale = {sx, sy, (sx + sy) / 2};
  return pose;
}

// The pose has to carry its final scale already, as the width is taken from pose.scale and not
// from the object's present transform.
float ObjectViewer::worldWidth(engine::Object& o, const TransformInfo& pose) {
  auto* box = o.getComponent<engine::BoxCollider>();
  return (box ? box->size.x : 1.0f) * pose.scale.x;
}

// x is a fraction of the screen width: 0 is the left edge, 1 the right edge, and values outside
// that range lie off screen. The object's centre is put there, so callers shift it inwards when
// the whole object should be visible.
ObjectViewer::TransformInfo ObjectViewer::edgePose(engine::Object& o, float x) {
  TransformInfo pose = openPose(o);
  if (engine::Camera* cam = camera())
    pose.position = cam->screenToWorldPoint({screenWidth() * x, screenHeight() / 2, depth});
  pose.scale *= rotatedResize;
  return pose;
}

// With scale 0 a neighbour grows while it slides in and shrinks while it slides out.
ObjectViewer::TransformInfo ObjectViewer::offScreenPose(engine::Object& o, float x) {
  TransformInfo pose = edgePose(o, x);
  pose.scale = engine::Vec3(0);
  return pose;
}

namespace {
// Moves the pose along the camera's right by `by` times the object's width.
void shift(ObjectViewer::TransformInfo& pose, engine::Vec3 right, float width, float by) {
  pose.position += right * (width * by);
}
}  // namespace

// Position and rotation are in world space but the scale is local, so a pose handed from one
// object to another looks the same only if the scales of their parents agree.
ObjectViewer::TransformInfo ObjectViewer::TransformInfo::read(const engine::Transform& t) {
  return {t.position(), t.rotation(), t.localScale()};
}

void ObjectViewer::TransformInfo::write(engine::Transform& t) const {
  t.setPosition(position);
  t.setRotation(rotation);
  t.setLocalScale(scale);
}

void ObjectViewer::TransformInfo::interpolate(engine::Transform& t, const TransformInfo& from, const TransformInfo& to,
                                              float f) {
  // The fraction is clamped here once, so the unclamped interpolations below cannot overshoot.
  f = engine::maths::clamp01(f);
  t.setPosition(engine::maths::lerpUnclamped(from.position, to.position, f));
  t.setRotation(glm::slerp(from.rotation, to.rotation, f));
  t.setLocalScale(engine::maths::lerpUnclamped(from.scale, to.scale, f));
}

// ---- Copies, visibility, messages ----

engine::Object* ObjectViewer::copyItem(int i) {
  engine::Object* o = itemObject(i);
  if (!o) return nullptr;
  engine::Object* copy = world().instantiate(*o, nullptr, true);
  if (!copy) return nullptr;
  world().broadcast(copy, "shownInViewer");
  return copy;
}

// Clearing the reference as well makes a second call harmless.
void ObjectViewer::destroyCopy(engine::Ref<engine::Object>& o) {
  if (engine::Object* p = o.get()) world().destroy(p);
  o = nullptr;
}

void ObjectViewer::showRenderers(engine::Object* o, bool on) { setRenderers(o, on); }

// The first test covers lists with one entry, and next == c covers longer lists in which one item
// is shown. In both cases the neighbours would be copies of the central item itself.
bool ObjectViewer::neighbourVisibility(int next, int c) {
  if (!showOtherObjects) return false;
  if (count() == 1 || next == c) return !hideOtherObjectsWithOne;
  return true;
}

void ObjectViewer::placeNeighbours(int c, int next, int previous, bool visible) {
  (void)next;
  (void)previous;
  showRenderers(currentItem(), true);
  showRenderers(leftObject.get(), visible);
  showRenderers(rightObject.get(), visible);
  // Without circular the searches still wrap, so at index 0 the right copy is really the last
  // item, and at the last index the left copy is the first. Their renderers are hidden to make the
  // list appear to end there.
  if (!circular) {
    if (c == 0) showRenderers(rightObject.get(), false);
    if (c == count() - 1) showRenderers(leftObject.get(), false);
  }
  // Hidden neighbours are activated too, since a later step moves them and may bring them to the
  // centre.
  for (engine::Object* o : {currentItem(), leftObject.get(), rightObject.get()})
    if (o) o->setActive(true);
}

void ObjectViewer::tellPushButtons(bool open) {
  for (auto& b : sendEnabling)
    if (engine::Behaviour* button = b.get()) world().send(&button->object(), "viewerChanged", open);
}

void ObjectViewer::sendBelow(engine::Object* o, const char* message, const engine::MessageArg& arg) {
  if (o) world().broadcast(o, message, arg);
}

// Waits one frame before the look is applied. The target is held as a Ref, so a copy destroyed in
// the meantime is skipped.
void ObjectViewer::lookLater(engine::Object* o) {
  engine::Ref<engine::Object> target = o;
  startRoutine("lookLater", [this, target]() -> engine::Routine {
    co_yield nullptr;
    if (engine::Object* t = target.get()) setupMaterial(t->getComponent<ObjectViewerInfo>());
  });
}

// Has to follow stopAllRoutines(): a step still running would go on using the copies destroyed
// here.
void ObjectViewer::interruptSteps() {
  // A step stopped half way would keep `swiping` set (every later step would wait for ever) and leave its
  // two copies on screen.
  swiping = false;
  inSwipe = false;
  for (auto& o : inFlight_) destroyCopy(o);
  inFlight_.clear();
}

void ObjectViewer::setZoom() {
  if (ObjectViewerInput* in = input.get()) in->setZoom();
}

// ---- Opening and closing ----

void ObjectViewer::expand() {
  firstActivation();
  if (expanded_) return;
  stopAllRoutines();
  interruptSteps();
  startRoutine("opening", [this] { return opening(); });
}

// May interrupt an opening, because expanded_ is set early there. The closing then starts from the
// poses the objects have at that moment.
void ObjectViewer::retract() {
  firstActivation();
  if (!expanded_) return;
  stopAllRoutines();
  interruptSteps();
  startRoutine("closing", [this] { return closing(); });
}

void ObjectViewer::clickAction() {
  if (!expandOnClick) return;
  // The opening hours apply only if both bounds are above 0. They are seconds since local
  // midnight, both ends included.
  if (startingTime > 0 && endingTime > 0) {
    const engine::DateTime now = world().clock().localNow();
    // Ticks are units of 100 ns, hence 1e7 to the second. With startingTime 28800 (08:00), a click
    // at 07:59:59 gives 28799 and shows the message instead of opening.
    const double seconds = static_cast<double>(now.timeOfDay().ticks) / 1e7;
    if (seconds < startingTime || seconds > endingTime) {
      Box::Show<Box::Plain>(TranslatedString(outsideTimeMessage), true);
      return;
    }
  }
  expand();
}

// Refuses while the input is blocked, as it is during an opening, a closing or a step, and after
// an act that is not meant to close the viewer. The result tells the caller whether the request
// was accepted.
bool ObjectViewer::back() {
  ObjectViewerInput* in = input.get();
  if (in && in->blocked) return false;
  if (in && in->acted && !in->retractOnAct) return false;
  // Both flags are set before retract() because the closing reads them: goneBack_ keeps the item
  // from being selected, and goBack leaves the viewer's entry in the back stack alone.
  goneBack_ = true;
  goBack = true;
  retract();
  return true;
}

// Runs in a fixed order: locks and messages, the wait for the pages, choice of the centre and its
// copies, texts and poses, the animation, and last the input and the "open" notifications. The
// input stays blocked until the animation is over.
engine::Routine ObjectViewer::opening() {
  ObjectViewerInput* in = input.get();
  // The closing reads acted to choose between executeOnAct and executeOnRetract, so a value from
  // the last session has to go.
  if (in) in->acted = false;
  if (InputSpecialization* s = inputToLock.get()) s->locked = true;
  if (InputObject* o = inputObjectToLock.get()) o->locked = true;
  if (auto* objectives = object().getComponentInParent<ObjectiveManager>()) objectives->pubblicateMissingDays();
  goneBack_ = false;
  sendMessage("setupExpansionMessage");
  setupObjects.raise();

  stopRoutine("textFade");
  // Set before the wait for the pages, so that retract() can still close a viewer whose pages have
  // not rendered yet.
  expanded_ = true;
  for (auto& c : enable)
    if (c) c->setEnabled(true);
  tellPushButtons(true);
  for (auto& c : disable)
    if (c) c->setEnabled(false);
  for (auto& o : unactive)
    if (o) o->setActive(false);

  InputStack* stack = nullptr;
  if (SwapScene* root = SwapScene::GetScene()) stack = root->inputStack();
  if (!permanentInputs.empty() && stack) stack->disableInputs({}, true, false);
  if (!pages.empty())
    for (auto& r : extraReceivers) sendBelow(r.get(), "bookExpansionObject", true);
  if (BarDragInfo* b = parentBar.get()) b->stopAutoRetract();
  // Cleared before the centre is searched, because isObjectShowed() reads partialBuy in buyMode
  // and a leftover flag would keep an item listed.
  if (buyMode)
    for (int i = 0; i < count(); ++i)
      if (ObjectViewerInfo* d = info(i)) d->partialBuy = false;
  for (auto& p : pages)
    if (BookText* page = p.get()) {
      page->resetFrames();
      page->update();
    }
  // A page that is switched off, or has no camera or texture to render with, never renders: waiting for it
  // would keep the viewer from ever opening.
  auto pending = [this] {
    for (auto& p : pages) {
      BookText* page = p.get();
      if (!page || page->updated || !page->isActiveAndEnabled()) continue;
      if (page->texture && page->getComponent<engine::Camera>()) return true;
    }
    return false;
  };
  while (pending()) co_yield nullptr;

  const int c = getCurrent(centralObject);
  centralObject = c;
  nextCentralObject_ = c;
  empty = c < 0;
  int next = -1, previous = -1;
  if (!empty) {
    next = getNext(c);
    previous = getPrevious(c);
    load(c);
    destroyCopy(leftObject);
    destroyCopy(rightObject);
    // The next index stands on the left and the previous one on the right. step() and
    // placeNeighbours() rely on this order. With one shown item both are copies of the central
    // one.
    leftObject = copyItem(next);
    rightObject = copyItem(previous);
    for (engine::Object* o : {currentItem(), leftObject.get(), rightObject.get()}) lookLater(o);
  }
  onlyOne = likeIfOnlyOne || next == c;
  // Alpha goes to 0 before anything is activated, so no text flashes up. Hiding comes before
  // showing because activateText(true) leaves the pushable elements untouched when onlyOne holds;
  // the first call is what switches them off.
  setupText(0, false);
  activateText(false);
  activateText(true);
  if (!empty) placeNeighbours(c, next, previous, neighbourVisibility(next, c));

  if (engine::Object* item = currentItem(); item && !empty) sendBelow(item, "secondaryExpansionObject", true);
  for (auto& r : extraReceivers) sendBelow(r.get(), "secondaryExpansionObject", true);
  if (in) {
    in->setEnabled(withInput);
    in->blocked = true;
  }
  activateInput(false);

  std::vector<PoseRun> runs;
  if (!empty) {
    engine::Object* item = currentItem();
    runs.push_back({item, closedPose(*item), openPose(*item)});
    const engine::Vec3 right = camera() ? camera()->object().transform().right() : engine::Vec3(1, 0, 0);
    if (engine::Object* r = rightObject.get()) {
      TransformInfo to = edgePose(*r, 1);
      // The scale already contains rotatedResize, and the width is multiplied by it again. With
      // rotatedResize 0.5, a box 2 wide and an open scale of 1, the width is 1 and the shift 0.5,
      // so a centred box has its outer side exactly on the screen edge.
      shift(to, right, worldWidth(*r, to), -rotatedResize);
      // Fraction 3 lies two screen widths beyond the right edge at 1, as -2 lies two beyond the
      // left edge at 0, so both neighbours start equally far out.
      runs.push_back({r, offScreenPose(*r, 3), to});
    }
    if (engine::Object* l = leftObject.get()) {
      TransformInfo to = edgePose(*l, 0);
      shift(to, right, worldWidth(*l, to), rotatedResize);
      runs.push_back({l, offScreenPose(*l, -2), to});
    }
  }
  // Puts everything at its starting pose before the first wait, so no frame shows the old one.
  for (auto& r : runs) r.from.write(r.o->transform());
  const bool planeFades = !hidden && !alwaysHidden;
  if (FullscreenPlane* p = plane.get(); p && planeFades) p->setTransparence(0);

  const double begun = world().time();
  for (;;) {
    // The pose is applied before the end is tested, so the last pass lands exactly on f = 1. An
    // expansionTime of 0 finishes in the first pass without waiting a frame.
    const float f = progress(world().time() - begun, expansionTime);
    for (auto& r : runs) TransformInfo::interpolate(r.o->transform(), r.from, r.to, f);
    if (FullscreenPlane* p = plane.get(); p && planeFades) p->setTransparence(f);
    setupText(f, false);
    if (f >= 1) break;
    co_yield nullptr;
  }

  // With unlockInput off the input stays blocked after the opening, and back() keeps refusing.
  if (in) in->blocked = !unlockInput;
  activateInput(true);
  if (SequenceWait* w = waitExpansion.get()) w->terminated = true;
  if (engine::Object* r = receiver.get()) world().send(r, "objectExpandShow", this);
  for (auto& r : extraReceivers)
    if (r) world().send(r.get(), "objectExpandShow", this);
  if (!backStack_) backStack_ = BackStack::getBackStack();
  if (BackStack* s = backStack_.get()) s->addToStack(this);
  goBack = false;
  if (!empty) {
    setZoom();
    sendBelow(currentItem(), "expansionObject", true);
  }
  for (auto& c2 : behavioursToEnable)
    if (c2) c2->setEnabled(true);
  if (!permanentInputs.empty() && stack) {
    // One permanent input with autoIncludeBack is enough to ask for the back input as well.
    bool withBack = false;
    for (auto& i : permanentInputs)
      if (i && i->autoIncludeBack) withBack = true;
    stack->disableInputs(permanentInputs, true, withBack);
  }
  // hidden suppresses the plane's fade for this opening; unless it is set again, the closing fades
  // the plane as usual.
  hidden = false;
}

// Undoes the opening in roughly mirrored order, then reports the outcome. Locks, the back stack
// and the `unactive` objects are put back before the selection is announced, so receivers find the
// viewer already closed.
engine::Routine ObjectViewer::closing() {
  stopRoutine("textFade");
  for (auto& c : enable)
    if (c) c->setEnabled(false);
  if (!skipNextDisabling) tellPushButtons(false);
  // Used up by this closing, so the next one informs the buttons again.
  skipNextDisabling = false;
  for (auto& c : disable)
    if (c) c->setEnabled(true);
  InputStack* stack = nullptr;
  if (SwapScene* root = SwapScene::GetScene()) stack = root->inputStack();
  if (!permanentInputs.empty() && stack) stack->disableInputs({}, true, false);
  for (auto& c : behavioursToEnable)
    if (c) c->setEnabled(false);

  // Searched again, since an item may have become hidden while the viewer was open.
  const int c = getCurrent(centralObject);
  centralObject = c;
  nextCentralObject_ = c;
  empty = c < 0;
  int next = -1, previous = -1;
  if (!empty) {
    next = getNext(c);
    previous = getPrevious(c);
    if (goneBack_) sendBelow(currentItem(), "expansionObject", false);
  }
  onlyOne = likeIfOnlyOne || next == c;
  if (!empty) placeNeighbours(c, next, previous, neighbourVisibility(next, c));

  ObjectViewerInput* in = input.get();
  if (in) {
    in->setEnabled(withInput);
    in->blocked = true;
  }
  activateInput(false);

  std::vector<PoseRun> runs;
  if (!empty) {
    engine::Object* item = currentItem();
    // Starts from the present pose and not from openPose(), so zooming or an interrupted opening
    // causes no jump.
    runs.push_back({item, TransformInfo::read(item->transform()), closedPose(*item)});
    if (engine::Object* r = rightObject.get())
      runs.push_back({r, TransformInfo::read(r->transform()), offScreenPose(*r, 3)});
    if (engine::Object* l = leftObject.get())
      runs.push_back({l, TransformInfo::read(l->transform()), offScreenPose(*l, -2)});
  }
  const bool planeFades = !hidden && !alwaysHidden;
  if (FullscreenPlane* p = plane.get(); p && planeFades) p->setTransparence(1);

  if (!immediateRetract) {
    const double begun = world().time();
    for (;;) {
      const float f = progress(world().time() - begun, expansionTime);
      for (auto& r : runs)
        if (r.o) TransformInfo::interpolate(r.o->transform(), r.from, r.to, f);
      if (FullscreenPlane* p = plane.get(); p && planeFades) p->setTransparence(1 - f);
      setupText(1 - f, false);
      if (f >= 1) break;
      // These resets run only between frames, so a closing with immediateRetract, or with
      // expansionTime 0, leaves the button and the bar as they are.
      if (MyButton* b = button.get())
        if (auto* bi = b->getComponent<ButtonInput>()) bi->unselect();
      if (BarDragInfo* b = bar.get()) {
        b->activeButton = nullptr;
        b->setupActives(true);
      }
      co_yield nullptr;
    }
  } else {
    // Without the animation the final poses are written directly; the plane and the texts are not
    // faded here.
    for (auto& r : runs)
      if (r.o) r.to.write(r.o->transform());
  }

  if (in) in->blocked = !unlockInput;
  if (!empty) {
    sendBelow(currentItem(), "secondaryExpansionObject", false);
    if (engine::Object* item = currentItem()) item->setActive(false);
    destroyCopy(leftObject);
    destroyCopy(rightObject);
    if (in) in->setEnabled(false);
  }
  // The receivers were told of the opening even without an item: they hear of the closing too.
  for (auto& r : extraReceivers) sendBelow(r.get(), "secondaryExpansionObject", false);
  if (engine::Object* r = receiver.get()) world().send(r, "objectRectractShow", this);
  for (auto& r : extraReceivers)
    if (r) world().send(r.get(), "objectRectractShow", this);
  // When the closing came from back() the entry is not removed here.
  if (!goBack) {
    if (!backStack_) backStack_ = BackStack::getBackStack();
    if (BackStack* s = backStack_.get()) s->removeElement(this);
  }
  goBack = false;
  activateText(false);
  if (!empty) {
    setZoom();
    copyHighlighterProperties(currentItem());
  }
  if (GUIInfo* g = guiInfo.get()) g->change();
  if (!permanentInputs.empty() && stack) stack->enableInputs();
  if (BarDragInfo* b = parentBar.get()) b->autoRetract();

  if (unloadWhenFinished) unload();
  if (Destroyer* d = SwapScene::GetDestroyer()) d->cleanMemory();
  // From here on expand() is accepted again, including from a receiver of the messages below.
  expanded_ = false;

  stopRoutine("lookLater");
  if (InputSpecialization* s = inputToLock.get()) s->locked = false;
  if (InputObject* o = inputObjectToLock.get()) o->locked = false;
  for (auto& o : unactive)
    if (o) o->setActive(true);

  // Copied before the messages go out, so nothing a receiver does, such as reopening the viewer,
  // changes which of the two events is raised.
  const bool tapped = in && in->acted;
  // Any closing other than one from back() selects the central item, whether or not it was tapped.
  // A GUISync that does not match holds back the item's own message, but extraReceivers are still
  // told.
  if (!empty && !goneBack_) {
    engine::Object* item = currentItem();
    // The item was switched off above; it is on just for the messages and then goes off again.
    item->setActive(true);
    auto* sync = item->getComponent<GUISync>();
    if (!sync || sync->match()) world().broadcast(item, "objectSelected");
    auto* box = item->getComponent<engine::BoxCollider>();
    for (auto& r : extraReceivers)
      if (r) world().send(r.get(), "objectSelectedExtra", static_cast<engine::Component*>(box));
    item->setActive(false);
  }
  if (tapped) executeOnAct.raise();
  else executeOnRetract.raise();
}

// ---- Steps ----

void ObjectViewer::swipe(Swipe s, float time) {
  const int n = count();
  if (!circular) {
    if (s == Swipe::Right && centralObject >= n - 1) return;
    if (s == Swipe::Left && centralObject <= 0) return;
  }
  inSwipe = true;
  stopRoutine("textFade");
  const int c = getCurrent(centralObject);
  // Set before the fade starts: while inSwipe holds, activateText() describes this item, although
  // centralObject changes only when the step ends.
  nextCentralObject_ = s == Swipe::Right ? getNext(c) : getPrevious(c);
  startRoutine("textFade", [this, time] { return textFade(time); });
  steps_.push_back(startRoutine([this, s, time] { return step(s, time); }));
}

// All or nothing when the list is not circular: with ten items and the centre at 7, n = 2 is
// accepted and n = 3 is refused as a whole. No text fade is started; the text areas receive the
// number of steps instead.
void ObjectViewer::multiSwipe(Swipe s, float time, int n) {
  if (n <= 0) return;
  const int total = count();
  if (!circular) {
    if (s == Swipe::Right && centralObject + n > total - 1) return;
    if (s == Swipe::Left && centralObject - n < 0) return;
  }
  int target = getCurrent(centralObject);
  for (int k = 0; k < n; ++k) target = s == Swipe::Right ? getNext(target) : getPrevious(target);
  nextCentralObject_ = target;
  sendBelow(textArea.get(), "MultiSwipe", n);
  sendBelow(textAreaStable.get(), "MultiSwipe", n);
  // The n steps are started together, but each waits for swiping to clear, so they play one after
  // another and take about n times `time`.
  for (int k = 0; k < n; ++k) steps_.push_back(startRoutine([this, s, time] { return step(s, time); }));
}

// Moves the row by one place. With items 0 to 4 all shown and the centre at 2, a Right step brings
// the left copy (3) to the centre, sends 2 to the right, pushes 1 off screen and lets 4 in on the
// left. Four objects move: the two present copies and two new ones.
engine::Routine ObjectViewer::step(Swipe s, float time) {
  while (swiping) co_yield nullptr;
  swiping = true;
  const int n = count();
  // Read after the wait, so a queued step starts from where the one before it ended.
  const int c = getCurrent(centralObject);
  const int p = getPrevious(centralObject);
  const int q = getNext(centralObject);
  const int r = s == Swipe::Left ? getPrevious(p) : getNext(q);
  load(r);
  const bool refused =
      n < 2 || c < 0 ||
      (!circular && ((s == Swipe::Right && centralObject >= n - 1) || (s == Swipe::Left && centralObject <= 0)));
  // Both flags have to be cleared before leaving: swiping would hold up every later step, and
  // inSwipe would keep the texts on the wrong item.
  if (refused) {
    swiping = false;
    inSwipe = false;
    co_return;
  }
  ObjectViewerInput* in = input.get();
  if (in) in->blocked = true;

  engine::Object* item = itemObject(c);
  // A copy does the moving in place of the list's own object, which is switched off meanwhile and
  // stays out of the row afterwards.
  engine::Ref<engine::Object> outgoing = copyItem(c);
  engine::Ref<engine::Object> incoming = copyItem(r);
  // Registered so that interruptSteps() can destroy them if the viewer opens or closes before this
  // step has ended.
  inFlight_ = {outgoing, incoming};
  lookLater(outgoing.get());
  lookLater(incoming.get());
  if (engine::Object* o = outgoing.get()) TransformInfo::read(item->transform()).write(o->transform());
  item->setActive(false);
  if (engine::Object* o = incoming.get()) {
    o->setActive(true);
    bool show = showOtherObjects;
    // An incoming index that wrapped past the end, such as 0 after the last one on a Right step,
    // is hidden, because a list that is not circular has nothing there.
    if (!circular && ((s == Swipe::Right && r == 0) || (s == Swipe::Left && r == n - 1))) show = false;
    showRenderers(o, show);
  }

  // The order is fixed: outgoing, right, left, incoming. The columns of xs and the tests on k
  // below depend on it. As references they turn null if an object is destroyed during the run, and
  // the loops skip it.
  const engine::Ref<engine::Object> objects[4] = {outgoing, rightObject, leftObject, incoming};
  TransformInfo from[4], to[4];
  for (int k = 0; k < 3; ++k)
    if (objects[k]) from[k] = TransformInfo::read(objects[k]->transform());
  if (engine::Object* o = objects[3].get()) {
    // With neighbours shown, the incoming copy starts beyond the side it will stand on: right for
    // Left, left for Right. Without them its renderers are off and it simply waits in the open
    // pose.
    from[3] = showOtherObjects ? offScreenPose(*o, s == Swipe::Left ? 3.0f : -2.0f) : openPose(*o);
    from[3].write(o->transform());
  }
  const bool others = showOtherObjects;
  const engine::Vec3 right = camera() ? camera()->object().transform().right() : engine::Vec3(1, 0, 0);
  // Where each of the four goes: the one coming to the centre keeps the open pose, the others stand at
  // screen fractions; the outgoing and incoming ones are moved inwards by their width with neighbours shown.
  const float xs[2][4] = {{others ? 0.0f : -1.0f, -100, others ? -1.0f : -2.0f, 1.0f},  // Left
                          {others ? 1.0f : 2.0f, others ? 2.0f : 3.0f, -100, 0.0f}};    // Right
  // The right copy comes to the centre on Left and the left copy on Right. The -100 entries of xs
  // belong to this place and are never read.
  const int centre = s == Swipe::Left ? 1 : 2;
  for (int k = 0; k < 4; ++k) {
    engine::Object* o = objects[k].get();
    if (!o) continue;
    if (k == centre) {
      to[k] = openPose(*o);
      continue;
    }
    to[k] = edgePose(*o, xs[s == Swipe::Left ? 0 : 1][k]);
    if (others && (k == 0 || k == 3)) {
      // The sign points to the middle of the screen. On Left the outgoing copy stops at the left
      // edge and shifts right, and the incoming one stops at the right edge and shifts left; on
      // Right it is the reverse.
      const float inwards = (k == 0) == (s == Swipe::Left) ? rotatedResize : -rotatedResize;
      shift(to[k], right, worldWidth(*o, to[k]), inwards);
    }
  }

  const double begun = world().time();
  for (;;) {
    const float f = progress(world().time() - begun, time);
    for (int k = 0; k < 4; ++k)
      if (engine::Object* o = objects[k].get()) TransformInfo::interpolate(o->transform(), from[k], to[k], f);
    if (f >= 1) break;
    co_yield nullptr;
  }

  const int now = s == Swipe::Left ? p : q;
  engine::Ref<engine::Object> arriving = objects[centre];
  // The copy that left the screen is destroyed and the two new ones take over as neighbours. The
  // reference to the arriving copy is overwritten without destroying it, because `arriving` still
  // holds it.
  if (s == Swipe::Left) {
    destroyCopy(leftObject);
    leftObject = outgoing;
    rightObject = incoming;
  } else {
    destroyCopy(rightObject);
    rightObject = outgoing;
    leftObject = incoming;
  }
  showRenderers(outgoing.get(), showOtherObjects);
  // The copies now belong to leftObject and rightObject. Left in this list, they would be
  // destroyed by the next interruptSteps().
  inFlight_.clear();
  if (engine::Object* newItem = itemObject(now)) {
    newItem->setActive(true);
    showRenderers(newItem, true);
    if (engine::Object* a = arriving.get()) {
      // The list's own object takes over the exact pose of the arriving copy before that copy is
      // destroyed, so the change cannot be seen.
      TransformInfo::read(a->transform()).write(newItem->transform());
      world().destroy(a);
    }
  }
  centralObject = now;
  nextCentralObject_ = now;

  setupMaterial(info(now));
  copyHighlighterProperties(&object());
  setZoom();
  if (in) in->blocked = false;

  stopRoutine("textFade");
  // Brings the texts to full strength even if the fade had not quite finished when it was stopped.
  setupText(1, true);
  activateMainInput(true);
  sendBelow(textArea.get(), "SwipeDone");
  sendBelow(textAreaStable.get(), "SwipeDone");
  inSwipe = false;
  // Lets the next waiting step begin, so it comes after centralObject and the neighbours are up to
  // date.
  swiping = false;
  if (Destroyer* d = SwapScene::GetDestroyer()) d->cleanMemory();
}

// Fades the texts out, changes them while they are invisible and fades them in again. Touches in
// the main text area are off throughout.
engine::Routine ObjectViewer::textFade(float time) {
  activateMainInput(false);
  // Each half takes at most showHideMaximumTime: with time 1 and a maximum of 0.3 the fade lasts
  // 0.6 in all, and with time 0.4 it fills the step with two halves of 0.2.
  const float h = std::min(time / 2, showHideMaximumTime);
  double begun = world().time();
  for (;;) {
    const float f = progress(world().time() - begun, h);
    setupText(1 - f, true);
    if (f >= 1) break;
    co_yield nullptr;
  }
  activateText(true);
  begun = world().time();
  for (;;) {
    const float f = progress(world().time() - begun, h);
    setupText(f, true);
    if (f >= 1) break;
    co_yield nullptr;
  }
  activateMainInput(true);
}

// ---- Preview window ----

void ObjectViewer::load(int i) {
  if (preloadingPower < 0) return;
  const int k = getCurrent(i);
  if (k < 0) return;
  auto shower = [this](int j) -> ObjectViewerShower* {
    return j >= 0 && j < static_cast<int>(showers.size()) ? showers[j].get() : nullptr;
  };
  // The window moves only when an item without a loaded preview is asked for. With preloadingPower
  // 1 it reaches 3 to each side: once 7 to 13 are loaded around 10, asking for 12 changes nothing,
  // while asking for 14 loads 11 to 17 and unloads 7 to 10.
  if (ObjectViewerShower* s = shower(k); s && s->isLoaded()) return;
  auto window = [this](int centre) {
    // A set, because in a short list the two walks wrap round and meet the same items.
    std::set<int> w;
    if (centre < 0) return w;
    w.insert(centre);
    for (int j = 0, at = centre; j < maximumShowers; ++j)
      if ((at = getNext(at)) >= 0) w.insert(at);
    for (int j = 0, at = centre; j < maximumShowers; ++j)
      if ((at = getPrevious(at)) >= 0) w.insert(at);
    return w;
  };
  const std::set<int> old = window(currentShowed), now = window(k);
  // The new window is loaded first and only items outside it are unloaded, so previews in the
  // overlap are kept.
  for (int j : now)
    if (ObjectViewerShower* s = shower(j)) s->loadPreview(this);
  for (int j : old)
    if (!now.count(j))
      if (ObjectViewerShower* s = shower(j)) s->unloadPreview();
  currentShowed = k;
}

void ObjectViewer::unload() {
  if (currentShowed >= 0) {
    std::set<int> w{currentShowed};
    for (int j = 0, at = currentShowed; j < maximumShowers; ++j)
      if ((at = getNext(at)) >= 0) w.insert(at);
    for (int j = 0, at = currentShowed; j < maximumShowers; ++j)
      if ((at = getPrevious(at)) >= 0) w.insert(at);
    for (int j : w)
      if (j < static_cast<int>(showers.size()))
        if (ObjectViewerShower* s = showers[j].get()) s->unloadPreview();
  }
  // With no centre, the next load() finds an empty old window and has nothing to unload.
  currentShowed = -1;
}

// ---- Looks ----

bool ObjectViewer::selectedLook(const ItemLook& look) const {
  return (buyMode && look.fullyBought && !look.consumable) || (selectedWhenNotDraggable && !look.draggable) ||
         look.forceAvoidBuy;
}

// For callers that bring their own ItemLook; setupMaterial() builds one from the descriptor. An
// empty renderer list stands for the active renderers below the item.
void ObjectViewer::applyItemLook(engine::Object& item, const ItemLook& look, std::vector<engine::Renderer*> renderers) {
  world().broadcast(&item, "updateSync");
  if (renderers.empty()) renderers = item.getComponentsInChildren<engine::Renderer>();
  const bool selected = selectedLook(look);
  const engine::Color color = selected ? selectedColor : baseColor;
  const float factor = selected ? selectedFactor : baseFactor;
  for (engine::Renderer* r : renderers)
    if (r) applyHighlight(*r, color, factor);
}

void ObjectViewer::setupMaterial(ObjectViewerInfo* d, std::vector<engine::Renderer*> renderers) {
  if (!d) return;
  engine::Object& item = d->object();
  // The look reads the draggable flag, which the item's synchronisation sets: it re-evaluates first.
  world().broadcast(&item, "updateSync");
  auto* sync = item.getComponent<GUISync>();
  Draggable* veto = nullptr;
  // If several components are Draggable, the last one decides.
  for (engine::Component* c : item.components())
    if (auto* v = dynamic_cast<Draggable*>(c)) veto = v;
  // With neither a GUISync nor a Draggable the descriptor keeps its own flag. Otherwise each one
  // present has to agree: a matching sync with a Draggable that refuses gives false.
  if (sync || veto) d->draggable = (!sync || sync->match()) && (!veto || veto->draggable());
  ItemLook look{d->buyed(), d->consumable, d->draggable, d->forceAvoidBuy};
  if (renderers.empty()) renderers = item.getComponentsInChildren<engine::Renderer>();
  const bool selected = selectedLook(look);
  for (engine::Renderer* r : renderers)
    if (r) applyHighlight(*r, selected ? selectedColor : baseColor, selected ? selectedFactor : baseFactor);
}

// ---- Texts ----

void ObjectViewer::cacheTexts() {
  if (textsCached_) return;
  textsCached_ = true;
  auto fill = [](engine::Object* root, TextArea& area, bool touches) {
    if (!root) return;
    for (auto* r : root->getComponentsInChildren<engine::Renderer>(true)) area.renderers.emplace_back(r);
    for (auto* t : root->getComponentsInChildren<engine::RichText>(true)) area.texts.emplace_back(t);
    for (auto* i : root->getComponentsInChildren<engine::Image>(true)) area.images.emplace_back(i);
    if (touches)
      for (auto* b : root->getComponentsInChildren<resizeText>(true)) area.touches.emplace_back(b);
  };
  fill(textArea.get(), main_, true);
  fill(textAreaStable.get(), stable_, true);
  fill(textAreaEmpty.get(), empty_, false);
  // Texts appear only through the fades.
  for (TextArea* a : {&main_, &stable_, &empty_}) {
    for (auto& t : a->texts)
      if (t) t->color.a = 0;
    for (auto& i : a->images)
      if (i) i->color.a = 0;
  }
}

// Only materials with a "_Color" property are changed, and only their alpha, so the tint set
// elsewhere is kept.
void ObjectViewer::setAlpha(const TextArea& area, float alpha) {
  for (auto& r : area.renderers)
    if (engine::Renderer* rr = r.get())
      for (auto& m : rr->materials())
        if (m && m->hasProperty("_Color")) {
          engine::Color c = m->getColor("_Color");
          c.a = alpha;
          m->setColor("_Color", c);
        }
  for (auto& t : area.texts)
    if (t) t->color.a = alpha;
  for (auto& i : area.images)
    if (i) i->color.a = alpha;
}

// An empty viewer fades only its own text area. `fast` is used for steps: the stable area and the
// pushable elements keep their alpha while the main text changes.
void ObjectViewer::setupText(float alpha, bool fast) {
  cacheTexts();
  if (empty) {
    setAlpha(empty_, alpha);
    return;
  }
  setAlpha(main_, alpha);
  if (!fast) {
    setAlpha(stable_, alpha);
    for (auto& t : pushableGuis)
      if (auto* p = dynamic_cast<PushableGUI*>(t.get())) p->setAlpha(alpha);
  }
  for (auto& e : extraTexts) {
    ExtraText* block = e.get();
    // matched() reflects the last activateText(), so blocks that do not apply to the current item
    // are left alone.
    if (!block || !block->matched()) continue;
    TextArea texts;
    texts.renderers = block->renderers;
    texts.texts = block->textMeshesPro;
    setAlpha(texts, alpha);
  }
}

void ObjectViewer::activateText(bool show) {
  // Without neighbours, requests to show are ignored, while requests to hide always go through.
  if (show && !showOtherObjects) return;
  cacheTexts();
  for (engine::Object* a : {textArea.get(), textAreaStable.get()})
    if (a) a->setActive(show && !empty);
  if (engine::Object* e = textAreaEmpty.get(); e && empty) e->setActive(show);
  for (auto& t : pushableGuis) {
    engine::Behaviour* tab = t.get();
    if (!tab) continue;
    // Done on every call that gets this far, so an element used by several viewers acts on the one
    // that called last.
    if (auto* action = tab->getComponent<SwipeAction>()) action->viewer = this;
    if (empty) {
      // An empty viewer can switch these elements off but never on.
      if (!show) tab->object().setActive(false);
    } else if (!(show && onlyOne)) {
      tab->object().setActive(show);
    }
  }
  // During a swipe the texts already describe the item on its way in, because centralObject still
  // names the old one.
  const int at = inSwipe ? nextCentralObject_ : centralObject;
  currentInfo = info(at);
  // Hiding always reaches the extra texts; showing skips them when there is no item to match
  // against.
  if (!(show && empty))
    for (auto& e : extraTexts)
      if (ExtraText* block = e.get()) {
        if (show) block->match(currentInfo.get());
        else block->activate(false);
      }
  if (show) {
    if (!empty) {
      sendBelow(textArea.get(), "setupOverlayText", this);
      sendBelow(textAreaStable.get(), "setupOverlayText", this);
      sendBelow(textArea.get(), "SwipeDone");
      sendBelow(textAreaStable.get(), "SwipeDone");
    } else {
      sendBelow(textAreaEmpty.get(), "setupOverlayText", this);
      sendBelow(textAreaEmpty.get(), "SwipeDone");
    }
  }
}

// Covers the main area alone, since that is the one that fades during a step; activateInput() adds
// the stable area and the pushable elements.
void ObjectViewer::activateMainInput(bool on) {
  cacheTexts();
  for (auto& t : main_.touches)
    if (engine::Behaviour* b = t.get()) b->setEnabled(on);
}

void ObjectViewer::activateInput(bool on) {
  cacheTexts();
  activateMainInput(on);
  for (auto& t : stable_.touches)
    if (engine::Behaviour* b = t.get()) b->setEnabled(on);
  for (auto& t : pushableGuis)
    if (engine::Behaviour* tab = t.get())
      for (InputObject* i : tab->object().getComponentsInChildren<InputObject>(true)) i->setEnabled(on);
}

// Switches off text areas and inputs only: expanded_, the item and its copies stay as they are.
void ObjectViewer::deactivateAll() {
  for (engine::Object* a : {textArea.get(), textAreaStable.get(), textAreaEmpty.get()})
    if (a) a->setActive(false);
  activateInput(false);
}

engine::Object* ObjectViewer::textRoot() const { return textArea.get(); }

// ---- Lists ----

void ReorderableListBoxCollider::describe(engine::TypeBuilder<ReorderableListBoxCollider>& b) {
  b.field("list", &ReorderableListBoxCollider::list);
}

void ReorderableListBoxColliderCathegories::describe(engine::TypeBuilder<ReorderableListBoxColliderCathegories>& b) {
  using L = ReorderableListBoxColliderCathegories;
  b.field("objects", &L::objects)
      .field("orderOfCathegories", &L::orderOfCathegories)
      .field("filled", &L::filled)
      .field("doFilter", &L::doFilter);
}

const std::vector<engine::Ref<engine::BoxCollider>>& ReorderableListBoxColliderCathegories::items() {
  // Filled once, from the colliders below each root, inactive ones included. A collider on the
  // root itself is not an item.
  if (!filled && !objects.empty()) {
    for (auto& root : objects)
      if (engine::Object* r = root.get())
        for (engine::BoxCollider* box : r->getComponentsInChildren<engine::BoxCollider>(true))
          if (&box->object() != r) list.emplace_back(box);
    filled = true;
  }
  // Sorted once after each change and not on every call, as items() is called for nearly every
  // index lookup.
  if (doFilter) {
    doFilter = false;
    auto position = [this](engine::BoxCollider* box) {
      auto* d = box ? box->getComponent<ObjectViewerInfo>() : nullptr;
      if (!d) return -1;
      auto it = std::find(orderOfCathegories.begin(), orderOfCathegories.end(), d->swipeCathegory);
      // Items without a descriptor, or with a category that is not listed, get -1.
      return it == orderOfCathegories.end() ? -1 : static_cast<int>(it - orderOfCathegories.begin());
    };
    auto ordering = [](engine::BoxCollider* box) {
      auto* d = box ? box->getComponent<ObjectViewerInfo>() : nullptr;
      return d ? d->ordering : 0.0f;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
      // All three keys sort downwards. With the order {A, B}, B items (1) come first, then A items
      // (0), then the unlisted ones (-1). A viewer starts at the highest index by default, so the
      // end of this list is what it opens with.
      engine::BoxCollider *x = a.get(), *y = b.get();
      if (position(x) != position(y)) return position(x) > position(y);
      if (ordering(x) != ordering(y)) return ordering(x) > ordering(y);
      const std::string nx = x ? x->object().name() : std::string(), ny = y ? y->object().name() : std::string();
      return nx > ny;
    });
  }
  return list;
}

void ReorderableListBoxColliderCathegories::setItems(std::vector<engine::Ref<engine::BoxCollider>> l) {
  list = std::move(l);
  // The sorting is left to the next items() call.
  doFilter = true;
}

}  // namespace game
