/*
 * Moves a pose along a path of four projected points by projecting the finger onto a segment, then
 * holding that segment's clip at the resulting fraction. Two drivers share the path check and the
 * clip display. In OpenBuggyAutomata, touched must come first: it turns a resting state into a
 * dragging one, drag then moves the pose and stopDrag returns to rest. Buggy keeps its segment and
 * fraction in a multitouch event, so the pose survives between gestures. Both project the points
 * again on each use, so a moved camera or model is taken into account.
 */
#include "minigames/open_buggy.h"

#include <algorithm>
#include <cmath>

#include "baby/bone_position_informations.h"
#include "controls/icon_pannel.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "objects/drop_area.h"
#include "scene/show_objects.h"

namespace game {

namespace {
constexpr float kMultiTapInterval = 0.3f;
const char* const kStageClips[3] = {"open1", "open2", "open3"};
}  // namespace

bool buggyPathPoints(const engine::Component& owner, const BonePositionInformations* pos1,
                     const BonePositionInformations* pos2, const BonePositionInformations* pos3,
                     std::array<engine::Vec3, 4>& points) {
  // The third record supplies both p2 and p3, hence its minimum of two. On failure the output
  // array is left untouched.
  if (!pos1 || !pos2 || !pos3 || pos1->positions.empty() || pos2->positions.empty() || pos3->positions.size() < 2) {
    engine::logError(owner, "pos1, pos2 and pos3 must hold the path's points (pos3 two of them)");
    return false;
  }
  points = {pos1->positions[0], pos2->positions[0], pos3->positions[0], pos3->positions[1]};
  return true;
}

// A null state is skipped, so a missing clip leaves its stage without a pose but does not stop the
// others from being switched off.
void showBuggyStage(engine::Animation& animation, const std::array<engine::AnimationState*, 3>& states, int k,
                    float t) {
  for (int i = 0; i < 3; ++i) {
    engine::AnimationState* s = states[i];
    if (!s) continue;
    if (i != k) {
      s->enabled = false;
      continue;
    }
    // With speed 0 the clip does not advance by itself, so the time set below stays until the next
    // call. ClampForever makes times below 0 or above 1 show the end frames.
    s->speed = 0;
    s->wrapMode = engine::WrapMode::ClampForever;
    s->weight = 1;
    s->enabled = true;
    s->setNormalizedTime(t);
  }
  animation.sample();
}

// ---- the machine ----

OpenBuggyAutomata::OpenBuggyAutomata(std::vector<std::any> banks, const std::array<engine::Vec3, 4>& points,
                                     engine::Transform& model, engine::Camera& camera, engine::Animation& animation)
    : Automata(std::move(banks)), points_(points), model_(&model.object()), camera_(&camera), animation_(&animation) {
  for (int k = 0; k < 3; ++k) animStates[k] = animation.state(kStageClips[k]);
}

void OpenBuggyAutomata::OnCreate() {
  for (int k = 0; k < 3; ++k) {
    open_[k] = std::make_unique<OpenState>(this, k);
    drag_[k] = std::make_unique<DragState>(this, k);
  }
  // Linking needs a second loop because next points at the state of the following segment, which
  // must already exist. The ends of the chain stay null, and that is what stops a drag from
  // leaving the path. The unique_ptr arrays keep ownership; the machine and the links hold plain
  // pointers.
  for (int k = 0; k < 3; ++k) {
    open_[k]->drag = drag_[k].get();
    drag_[k]->release = open_[k].get();
    drag_[k]->prev = k > 0 ? drag_[k - 1].get() : nullptr;
    drag_[k]->next = k < 2 ? drag_[k + 1].get() : nullptr;
    addState(open_[k].get());
    addState(drag_[k].get());
  }
  initialState = open_[0].get();
}

int OpenBuggyAutomata::draggingSegment() const {
  auto* d = dynamic_cast<DragState*>(currentState);
  return d ? d->index : -1;
}

int OpenBuggyAutomata::segment() const {
  if (auto* d = dynamic_cast<DragState*>(currentState)) return d->index;
  if (auto* o = dynamic_cast<OpenState*>(currentState)) return o->index;
  // Neither kind of state is current, for instance before the machine has entered one: the first
  // segment is reported.
  return 0;
}

engine::Vec2 OpenBuggyAutomata::screenOf(int point) const {
  engine::Object* model = model_.get();
  engine::Camera* camera = camera_.get();
  if (!model || !camera) return engine::Vec2(0);
  const engine::Vec3 s = camera->worldToScreenPoint(model->transform().transformPoint(points_[point]));
  return {s.x, s.y};
}

// Ignored unless the machine rests, so a second touch during a drag cannot restart it or replace
// the stored offset.
void OpenBuggyAutomata::touched(const Touch3DType& touch, const engine::Transform* part) {
  auto* resting = dynamic_cast<OpenState*>(currentState);
  engine::Camera* camera = camera_.get();
  if (!resting || !part || !camera) return;
  screenPosition = touch.position;
  const engine::Vec3 at = camera->worldToScreenPoint(part->position());
  // The offset between finger and part is remembered so that drag can subtract it. The pose then
  // follows the part's own point and does not jump when the part is grabbed off centre.
  positionFromHit = screenPosition - engine::Vec2(at.x, at.y);
  setState(resting->drag);
}

// The flag again marks the one repeat after a stage change: the delta has already been added then,
// and no further boundary may be crossed, which also bounds the recursion.
void OpenBuggyAutomata::drag(engine::Vec2 delta, bool again) {
  auto* dragging = dynamic_cast<DragState*>(currentState);
  engine::Animation* animation = animation_.get();
  if (!dragging || !animation) return;
  if (!again) screenPosition += delta;
  const int k = dragging->index;
  const engine::Vec2 sk = screenOf(k), v = screenOf(k + 1) - sk;
  const float length2 = glm::dot(v, v);
  // This is the fraction of the segment at the foot of the perpendicular from the finger. With the
  // segment from (100, 100) to (200, 100), no offset and the finger at (150, 130), it is 50 * 100
  // / 10000 = 0.5; the sideways 30 has no effect. A segment of no length on screen gives 0 instead
  // of a division by zero.
  const float f = length2 > 0 ? glm::dot(screenPosition - sk - positionFromHit, v) / length2 : 0;
  // At 1.2 on segment 0 the drag passes to segment 1 and is measured again there. At -0.1 on
  // segment 0 there is no previous state, so the pose stays on this segment.
  DragState* neighbour = f < 0 ? dragging->prev : f > 1 ? dragging->next : nullptr;
  if (neighbour && !again) {
    if (engine::AnimationState* s = animStates[k]) s->enabled = false;
    setState(neighbour);
    drag(delta, true);
    return;
  }
  showBuggyStage(*animation, animStates, k, f);  // not clamped: the clip holds its first or last frame
}

void OpenBuggyAutomata::stopDrag() {
  if (auto* dragging = dynamic_cast<DragState*>(currentState)) setState(dragging->release);
}

// ---- the pram of the icon bar ----

void Buggy::describe(engine::TypeBuilder<Buggy>& b) {
  b.field("objects", &Buggy::objects)
      .field("buggy", &Buggy::buggy)
      .field("pos1", &Buggy::pos1)
      .field("pos2", &Buggy::pos2)
      .field("pos3", &Buggy::pos3)
      .field("inputCamera", &Buggy::inputCamera)
      .field("dragCollider", &Buggy::dragCollider)
      .method("DragAction", &Buggy::DragAction)
      .method("ExitDragAction", &Buggy::ExitDragAction);
}

// Runs once successfully and then returns at once. A failed attempt leaves initialized false, so
// the next call tries again.
bool Buggy::setup(const Icon::Action*) {
  if (initialized) return true;
  IconPannel* panel = DraggableInputStateMachine::getPannel(&transform());
  if (!panel || !panel->multiTouchBank) {
    engine::logError(*this, "sits below no IconPannel: the pram cannot be unfolded");
    return false;
  }
  if (!buggyPathPoints(*this, pos1.get(), pos2.get(), pos3.get(), points_)) return false;
  engine::Object* model = buggy.get();
  auto* animation = model ? model->getComponent<engine::Animation>() : nullptr;
  if (!animation || !inputCamera.get()) {
    engine::logError(*this, "needs the pram model with its clip animation (buggy) and the input camera");
    return false;
  }
  for (int k = 0; k < 3; ++k) animStates[k] = animation->state(kStageClips[k]);
  mtevent = std::make_unique<BuggyMultitouchEvent>(this);
  panel->multiTouchBank->register_(mtevent.get());
  // The event is registered but switched off, so that it takes no part until DragAction enables
  // it.
  mtevent->disable();
  pannel_ = panel;
  initialized = true;
  return true;
}

void Buggy::DragAction(const Icon::Action& action) {
  if (!setup(&action)) return;
  if (ShowObjects* shown = objects.get()) shown->showOnly(buggy.get());
  showPose();
  mtevent->enable(true);
}

// This may be the first call to reach setup, hence the check before mtevent is used.
void Buggy::ExitDragAction(DraggableIcon*) {
  if (setup(nullptr)) mtevent->disable();
}

void Buggy::onDestroy() {
  if (!initialized) return;
  // The bank holds a plain pointer to the event, so it is withdrawn before the unique_ptr destroys
  // it. The panel may already be gone by then.
  if (IconPannel* panel = pannel_.get(); panel && panel->multiTouchBank)
    panel->multiTouchBank->unregister_(mtevent.get());
}

engine::Vec2 Buggy::screenOf(int i) const {
  engine::Object* model = buggy.get();
  engine::Camera* camera = inputCamera.get();
  if (!model || !camera) return engine::Vec2(0);
  const engine::Vec3 s = camera->worldToScreenPoint(model->transform().transformPoint(points_[i]));
  return {s.x, s.y};
}

engine::Vec2 Buggy::handle(int state, float t) const { return glm::mix(screenOf(state), screenOf(state + 1), t); }

void Buggy::showPose() {
  engine::Object* model = buggy.get();
  auto* animation = model ? model->getComponent<engine::Animation>() : nullptr;
  if (animation && mtevent) showBuggyStage(*animation, animStates, mtevent->state, mtevent->t);
}

void Buggy::BuggyMultitouchEvent::listenEvent(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  qualify(correctTouchNumber, 1);
  if (bank.touchCount != 1 || !correctTouchNumber || bank.lastEventEnds() || bank.touches.empty()) return;
  const auto& [id, info] = *bank.touches.begin();
  touchNumber = id;
  DropArea* area = buggy->dragCollider.get();
  // The touch must have begun inside the drop area and travelled at least 4 pixels, compared as
  // squares: (3, 2) gives 13 and is refused, (3, 3) gives 18 and passes.
  if (!area || !area->drop(info.start) || glm::dot(info.totalDrag, info.totalDrag) < 16) return;
  // The drag is added to the handle's present place, not to the finger's, so the pose continues
  // from where it was left.
  startingPoint = buggy->handle(state, t);
  partialDrag = {-4, -4};
  shouldBeActive = true;
}

void Buggy::BuggyMultitouchEvent::listenEventActive(std::optional<int> finger) {
  const AutomataBankMultitouch::InfoTouch* info = followOneFinger(*this, finger, touchNumber);
  if (!info) return;
  const engine::Vec2 point = startingPoint + (info->totalDrag - partialDrag);
  // Takes the first segment whose end the point has not passed, and the last one in any case. The
  // search restarts at segment 0 on each event, so one fast move can cross several stages in
  // either direction.
  for (int k = 0; k < 3; ++k) {
    const engine::Vec2 from = buggy->screenOf(k), to = buggy->screenOf(k + 1);
    const float length = glm::length(to - from);
    const engine::Vec2 u = length > 0 ? (to - from) / length : engine::Vec2(0);
    const float a = glm::dot(from, u), b = glm::dot(to, u), c = glm::dot(point, u);
    if (k < 2 && c > b) continue;
    state = k;
    // With projections a = 100, b = 300 and c = 150 the fraction is 50 / 200 = 0.25. A point
    // before the start clamps to 0. A segment of no length has a equal to b and gives 0.
    t = a == b ? 0 : std::clamp((c - a) / (b - a), 0.0f, 1.0f);
    break;
  }
  buggy->showPose();
  if (parent->lastEvent == AutomataBankMultitouch::eventType::Cancel) cancel(false);
  else if (parent->lastEvent == AutomataBankMultitouch::eventType::End) isEnded = true;
}

// ---- the pram ----

void OpenBuggy::describe(engine::TypeBuilder<OpenBuggy>& b) {
  b.field("pos1", &OpenBuggy::pos1)
      .field("pos2", &OpenBuggy::pos2)
      .field("pos3", &OpenBuggy::pos3)
      .field("touches", &OpenBuggy::touches)
      .field("touchCamera", &OpenBuggy::touchCamera);
}

OpenBuggy::~OpenBuggy() {
  // Disposed of while touch3D, whose pointer the machine was given, still exists. The member order
  // also destroys the machine before the bank.
  if (automata) automata->dispose();
}

void OpenBuggy::start() {
  std::array<engine::Vec3, 4> points;
  if (!buggyPathPoints(*this, pos1.get(), pos2.get(), pos3.get(), points)) return;
  engine::Camera* camera = touchCamera.get() ? touchCamera.get() : getComponent<engine::Camera>();
  auto* animation = getComponent<engine::Animation>();
  AutomataBankBasicTouches* basic = touches.get();
  if (!camera || !animation || !basic) {
    engine::logError(*this,
                     "needs a camera (touchCamera or its own), the raw-touch bank (touches) and a clip "
                     "animation on its object");
    return;
  }
  touch3D = std::make_unique<AutomataBankTouch3D>(basic, camera, kMultiTapInterval, true);
  // The bank must be built first, because the machine receives its plain pointer. If start
  // returned earlier, automata stays null and BuggyTouch reports that on each touch.
  automata = std::make_unique<OpenBuggyAutomata>(std::vector<std::any>{touch3D.get()}, points, transform(), *camera,
                                                 *animation);
  automata->Create();
  automata->Play();
}

void BuggyTouch::describe(engine::TypeBuilder<BuggyTouch>& b) {
  b.field("buggy", &BuggyTouch::buggy)
      .method("touch3D", &BuggyTouch::touch3D)
      .method("dragTouch3D", &BuggyTouch::dragTouch3D)
      .method("releaseTouch3D", &BuggyTouch::releaseTouch3D);
}

OpenBuggyAutomata* BuggyTouch::automata() {
  OpenBuggy* b = buggy.get();
  if (!b || !b->automata) {
    engine::logError(*this, "no pram (buggy) to hand the touch to");
    return nullptr;
  }
  return b->automata.get();
}

void BuggyTouch::touch3D(Touch3DType& touch) {
  // Passes this part's own transform, so the grab offset is measured from the part that was hit.
  if (auto* a = automata()) a->touched(touch, &transform());
}

void BuggyTouch::dragTouch3D(engine::Vec2 deltaPosition) {
  if (auto* a = automata()) a->drag(deltaPosition, false);
}

void BuggyTouch::releaseTouch3D() {
  if (auto* a = automata()) a->stopDrag();
}

}  // namespace game
