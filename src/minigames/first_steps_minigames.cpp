/*
 * Holds the shared run of a sub-game and its kinds: balancing by force or tilt, joining numbered
 * points with lines, and touching points in order. Enabling a sub-game starts MinigameBase, which
 * calls Setup, waits, plays the kind's own Minigame routine and counts its end without a success
 * as a failure. Every result passes through report, which tells the FirstSteps game above and
 * switches the sub-game off after a delay. Disabling stops the routines and calls CleanUp. The
 * functions at the end read the difficulty entries from scene data.
 */
#include "minigames/first_steps_minigames.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "minigames/first_steps.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
namespace maths = engine::maths;

namespace {

// The difficulty entry for a difficulty: the last one once the difficulty passes the list.
template <class S>
S entryFor(const std::vector<S>& list, int difficulty, const engine::Component& owner) {
  // Must come before the clamp: an empty list would give it an upper bound of -1, below its lower
  // bound, which std::clamp does not allow. With three entries, difficulty 5 gives the entry at
  // position 2.
  if (list.empty()) {
    engine::logError(owner, "difficultySettings: the list is empty; the sub-game plays with default settings");
    return S{};
  }
  return list[static_cast<size_t>(std::clamp(difficulty, 0, static_cast<int>(list.size()) - 1))];
}

// A placement that cannot find a free spot in this many draws stays where the last draw put it.
constexpr int kPlacementTries = 1000;

}  // namespace

// ---- The shared life cycle ----

void FirstStepsMinigame::describe(engine::TypeBuilder<FirstStepsMinigame>& b) {
  b.field("onEnable", &FirstStepsMinigame::onEnableEvent)
      .field("onDisable", &FirstStepsMinigame::onDisableEvent)
      .field("onSuccess", &FirstStepsMinigame::onSuccess)
      .field("onFailure", &FirstStepsMinigame::onFailure)
      .field("minigameIndex", &FirstStepsMinigame::minigameIndex)
      .field("initialWait", &FirstStepsMinigame::initialWait)
      .field("endWaitSuccess", &FirstStepsMinigame::endWaitSuccess)
      .field("endWaitFailure", &FirstStepsMinigame::endWaitFailure)
      .method("Success", &FirstStepsMinigame::Success)
      .method("Failure", &FirstStepsMinigame::Failure)
      .method("Disable", &FirstStepsMinigame::Disable)
      .method("ResetEquilibrium", &FirstStepsMinigame::ResetEquilibrium);
}

// One generator serves all sub-games, seeded at its first use, so enabling a sub-game again
// continues the sequence instead of restarting it.
engine::Random& FirstStepsMinigame::random() {
  static engine::Random shared = engine::Random::fromClock();
  return shared;
}

// Inside this class the plain name FirstSteps means this method, so the type has to be written
// with its namespace. The game found is kept, and the search is repeated while there is none.
game::FirstSteps* FirstStepsMinigame::FirstSteps() {
  if (!firstSteps) firstSteps = object().getComponentInParent<game::FirstSteps>(true);
  return firstSteps.get();
}

int FirstStepsMinigame::Difficulty() {
  game::FirstSteps* f = FirstSteps();
  return f ? f->Difficulty() : 0;
}

engine::Animator* FirstStepsMinigame::BabyAnimator() {
  game::FirstSteps* f = FirstSteps();
  return f ? f->BabyAnimator() : nullptr;
}

// The balance is stored in the baby's animator and nowhere else here, so whoever reads it sees the
// value the animation uses. Without a baby it reads as 0, the middle.
float FirstStepsMinigame::EquilibriumX() {
  engine::Animator* a = BabyAnimator();
  return a ? a->getFloat(xParameter) : 0;
}
void FirstStepsMinigame::setEquilibriumX(float v) {
  if (engine::Animator* a = BabyAnimator()) a->setFloat(xParameter, v);
}
float FirstStepsMinigame::EquilibriumY() {
  engine::Animator* a = BabyAnimator();
  return a ? a->getFloat(yParameter) : 0;
}
void FirstStepsMinigame::setEquilibriumY(float v) {
  if (engine::Animator* a = BabyAnimator()) a->setFloat(yParameter, v);
}

void FirstStepsMinigame::SetupEquilibriumParameters(std::string xParam, std::string yParam) {
  xParameter = std::move(xParam);
  yParameter = std::move(yParam);
}

// With neither parameter name set there is nothing to reset, so a sub-game that does not balance
// can be sent this call as well.
void FirstStepsMinigame::ResetEquilibrium() {
  if (xParameter.empty() && yParameter.empty()) return;
  setEquilibriumX(0);
  setEquilibriumY(0);
}

// Leftover routines are stopped before the new run starts, so two runs cannot report or place
// points side by side.
void FirstStepsMinigame::onEnable() {
  stopAllRoutines();
  startRoutine("MinigameBase", MinigameBase());
  onEnableEvent.raise();
}

void FirstStepsMinigame::onDisable() {
  onDisableEvent.raise();
  // Routines and the delayed Disable are stopped before CleanUp, so nothing goes on placing points
  // into a list that is being emptied. Disabling in mid-run does not itself report a result.
  stopAllRoutines();
  cancelInvoke("Disable");
  CleanUp();
}

engine::Routine FirstStepsMinigame::MinigameBase() {
  // Both flags are cleared before Setup, because report ignores every result while ended is still
  // set from the previous run.
  ended = false;
  success = false;
  cancelInvoke("Disable");
  Setup();
  co_yield engine::WaitSeconds{initialWait};
  co_yield startRoutine("Minigame", Minigame());
  // Reached when the kind's routine has finished, which for lines and points means the time ran
  // out. If a failure was already reported, ended is set and this call changes nothing.
  if (!success) Failure();
}

void FirstStepsMinigame::Success() { report(true); }
void FirstStepsMinigame::Failure() { report(false); }

// The first result counts and later ones are dropped, which lets a timer and a player's action
// both report without agreeing first. ended is set before the hooks run, so a result raised from
// inside them is dropped too.
void FirstStepsMinigame::report(bool solved) {
  if (ended) return;
  ended = true;
  success = solved;
  if (solved) OnSuccess();
  else OnFailure();
  if (game::FirstSteps* f = FirstSteps()) f->MinigameCompleted(solved);
  (solved ? onSuccess : onFailure).raise();
  // The component stays enabled for this delay so that the result can be seen. FirstSteps waits
  // for it to switch off before it starts the sub-game again.
  invoke("Disable", solved ? endWaitSuccess : endWaitFailure, [this] { Disable(); });
}

void FirstStepsMinigame::Disable() { setEnabled(false); }

Vec2 FirstStepsMinigame::PickRandomPosition(engine::RectTransform& element, engine::RectTransform& area) {
  const engine::Rect a = area.rect();
  const Vec3 scale = element.transform().localScale();
  // The span for the draws is the area less the element's scaled size: an area 200 wide with an
  // element 40 wide at scale 1 leaves 160.
  const Vec2 size = area.size() - element.size() * Vec2(scale.x, scale.y);
  const Vec2 centre = a.center();
  const Vec2 innerMin = centre - size * 0.5f;
  const float u = random().nextFloat(), v = random().nextFloat();
  return {innerMin.x + (u - area.pivot().x) * size.x, innerMin.y + (v - area.pivot().y) * size.y};
}

// Only a's size is used, which suits two copies of one template. Both must have the same parent,
// as local positions are compared. At a width of 40, centres 39 apart overlap sideways and centres
// 40 apart do not; overlap needs both axes.
bool FirstStepsMinigame::Overlapping(engine::RectTransform& a, engine::RectTransform& b) {
  const Vec3 scale = a.transform().localScale();
  const Vec2 size = a.size() * Vec2(std::abs(scale.x), std::abs(scale.y));
  const Vec3 pa = a.transform().localPosition(), pb = b.transform().localPosition();
  return std::abs(pa.x - pb.x) < size.x && std::abs(pa.y - pb.y) < size.y;
}

// The routine keeps its own copies of the template, the area and the setup function, but placed is
// a reference and must outlive it; the callers pass a member list. Position i in that list is
// point i, since a failed copy ends the routine instead of leaving a gap.
engine::Routine FirstStepsMinigame::RandomPlacements(engine::Ref<engine::Animator> templateAnimator,
                                                     engine::Ref<engine::RectTransform> area, int count, float pause,
                                                     std::vector<engine::Ref<engine::Animator>>& placed,
                                                     std::function<void(int, engine::Animator&)> setup) {
  if (!templateAnimator || !area) {
    engine::logError(*this, "the point template or the placement area is not set; no point is placed");
    co_return;
  }
  for (int i = 0; i < count; ++i) {
    // Checked again for each point, because the template or the area may have gone during the
    // pause before it.
    if (!templateAnimator || !area) co_return;
    engine::Object* copy = world().instantiate(templateAnimator->object(), &area->object());
    if (!copy) co_return;
    copy->setActive(true);  // the template may wait hidden in the scene
    auto* rect = copy->getComponent<engine::RectTransform>();
    auto* animator = copy->getComponent<engine::Animator>();
    if (rect) {
      bool free = false;
      for (int tries = 0; tries < kPlacementTries && !free; ++tries) {
        rect->setAnchoredPosition(PickRandomPosition(*rect, *area));
        // Each draw is assumed free until one placed point overlaps it. The new point is not in
        // the list yet, so it is not compared with itself.
        free = true;
        for (auto& other : placed)
          if (engine::Animator* o = other.get())
            if (auto* r = o->getComponent<engine::RectTransform>(); r && Overlapping(*rect, *r)) free = false;
      }
      if (!free)
        engine::logWarning(*this, "the placement area has no free spot for point " + std::to_string(i) +
                                      "; it overlaps another (make the area larger or the points fewer)");
    }
    // Setup runs before the point joins the list, so inside it the list holds only the earlier
    // points.
    if (animator) setup(i, *animator);
    placed.emplace_back(animator);
    // With a pause of 0 the loop does not yield at all and the points appear together.
    if (pause > 0) co_yield engine::WaitSeconds{pause};
  }
}

// ---- Balance with arrows ----

void FirstStepsMinigameArrows::describe(engine::TypeBuilder<FirstStepsMinigameArrows>& b) {
  b.field("equilibriumXParam", &FirstStepsMinigameArrows::equilibriumXParam)
      .field("equilibriumYParam", &FirstStepsMinigameArrows::equilibriumYParam)
      .field("difficultySettings", &FirstStepsMinigameArrows::difficultySettings)
      .method("SetupHorizontalForce", &FirstStepsMinigameArrows::SetupHorizontalForce)
      .method("SetupHorizontalForceAdditive", &FirstStepsMinigameArrows::SetupHorizontalForceAdditive)
      .method("SetupVerticalForce", &FirstStepsMinigameArrows::SetupVerticalForce)
      .method("SetupVerticalForceAdditive", &FirstStepsMinigameArrows::SetupVerticalForceAdditive)
      .method("SetupZeroForce", &FirstStepsMinigameArrows::SetupZeroForce);
}

void FirstStepsMinigameArrows::Setup() {
  // The names have to be stored before the reset, which writes through them.
  SetupEquilibriumParameters(equilibriumXParam, equilibriumYParam);
  ResetEquilibrium();
  settings = entryFor(difficultySettings, Difficulty(), *this);
}

// Holding out for settings.time is the whole task. If Balance has failed in the meantime, the
// Success at the end is ignored by report.
engine::Routine FirstStepsMinigameArrows::Minigame() {
  startRoutine("Balance", Balance());
  co_yield engine::WaitSeconds{settings.time};
  Success();
}

engine::Routine FirstStepsMinigameArrows::Balance() {
  // The start is a random direction times a random distance between the two settings. Speed and
  // outside force start at 0, so nothing from an earlier run carries over.
  const Vec2 way = maths::normalizeSafe(Vec2(random().nextFloat() * 2 - 1, random().nextFloat() * 2 - 1));
  currentPosition = way * maths::lerp(settings.minInitialPosition, settings.maxInitialPosition, random().nextFloat());
  currentSpeed = Vec2(0);
  ExternalForce = Vec2(0);
  while (!success) {
    const float size = settings.size;
    // Leaving the square of half-width size on either axis loses. With size 0 any offset loses at
    // once, and the check below avoids dividing by it.
    if (std::abs(currentPosition.x) > size || std::abs(currentPosition.y) > size) {
      Failure();
      co_return;
    }
    if (size != 0) {
      setEquilibriumX(currentPosition.x / size);
      setEquilibriumY(currentPosition.y / size);
    }
    const float dt = static_cast<float>(world().deltaTime());
    // A positive internalForce pushes away from the middle, harder the farther out, so standing
    // still off-centre is not stable. With force 2 at 0.1 and no outside force, a frame of 0.02
    // gives a speed of 0.004, and the next one moves the position to 0.10008.
    const Vec2 acceleration = ExternalForce + settings.internalForce * currentPosition;
    currentPosition += currentSpeed * dt;
    currentSpeed += acceleration * dt;
    co_yield nullptr;
  }
}

// ---- Balance by tilting ----

void FirstStepsMinigameRadar::describe(engine::TypeBuilder<FirstStepsMinigameRadar>& b) {
  b.field("baseAngle", &FirstStepsMinigameRadar::baseAngle);
}

// Reading the tilt runs beside the inherited balance, which is reused unchanged; the two meet only
// in ExternalForce.
engine::Routine FirstStepsMinigameRadar::Minigame() {
  startRoutine("AccellerometerManagement", AccellerometerManagement());
  co_yield FirstStepsMinigameArrows::Minigame();
}

engine::Routine FirstStepsMinigameRadar::AccellerometerManagement() {
  // Has no end of its own and goes on until onDisable stops the routines. The rotation is about
  // the x axis, so it leaves the sideways tilt alone and moves only the neutral forward tilt; z is
  // then dropped.
  for (;;) {
    const Vec3 a = maths::angleAxis(baseAngle, {1, 0, 0}) * world().service<engine::Input>().acceleration();
    ExternalForce = Vec2(a.x, a.y);
    co_yield nullptr;
  }
}

void FirstStepsMinigameRadarGUI::describe(engine::TypeBuilder<FirstStepsMinigameRadarGUI>& b) {
  b.field("minigame", &FirstStepsMinigameRadarGUI::minigame)
      .field("point", &FirstStepsMinigameRadarGUI::point)
      .field("referenceInnerArea", &FirstStepsMinigameRadarGUI::referenceInnerArea)
      .field("innerArea", &FirstStepsMinigameRadarGUI::innerArea);
}

void FirstStepsMinigameRadarGUI::onEnable() {
  FirstStepsMinigameRadar* m = minigame.get();
  engine::RectTransform* inner = innerArea.get();
  if (!m || !inner) return;
  // Centres the permitted square in its parent by its anchors: a size of 0.6 gives anchors 0.2 and
  // 0.8.
  const float low = (1 - m->Size()) / 2, high = 1 - (1 - m->Size()) / 2;
  inner->setAnchorMin({low, low});
  inner->setAnchorMax({high, high});
}

void FirstStepsMinigameRadarGUI::update() {
  FirstStepsMinigameRadar* m = minigame.get();
  engine::RectTransform* dot = point.get();
  engine::RectTransform* reference = referenceInnerArea.get();
  engine::RectTransform* parent = dot ? dot->parentRect() : nullptr;
  if (!m || !dot || !reference || !parent) return;
  // World corners make the two rectangles comparable even when their own scales differ. a and b
  // are then the reference's width and height as a share of the parent's.
  const auto rc = reference->getWorldCorners();
  const auto pc = parent->getWorldCorners();
  // Corners: bottom left, top left, top right, bottom right.
  const float pw = std::abs(pc[2].x - pc[0].x), ph = std::abs(pc[2].y - pc[0].y);
  if (pw <= 0 || ph <= 0) return;
  const float a = std::abs(rc[2].x - rc[0].x) / pw, b = std::abs(rc[2].y - rc[0].y) / ph;
  if (a <= 0 || b <= 0) return;
  const float size = m->Size();
  // Maps the balance from -1..1 to a share of the reference area: with size 0.6, a balance of 1
  // gives 0.8, the edge set in onEnable. The clamp stops the dot at the edge of a parent whose
  // pivot is centred.
  const float tx = maths::clamp(m->EquilibriumX() * size / 2 + 0.5f, 0.5f - 0.5f / a, 0.5f + 0.5f / a);
  const float ty = maths::clamp(m->EquilibriumY() * size / 2 + 0.5f, 0.5f - 0.5f / b, 0.5f + 0.5f / b);
  const engine::Rect r = parent->rect();
  // With a parent from -100 to 100 and a = 0.5, a share of 0.8 lands at -50 + 0.8 * 100 = 30. The
  // clamp lets the share go up to 1.5 there, which is 100, so the interpolation must not be
  // limited to 0..1.
  dot->setAnchoredPosition(
      {maths::lerpUnclamped(a * r.xMin(), a * r.xMax(), tx), maths::lerpUnclamped(b * r.yMin(), b * r.yMax(), ty)});
}

// ---- Numbered lines ----

void FirstStepsMinigameLines::describe(engine::TypeBuilder<FirstStepsMinigameLines>& b) {
  b.field("refNumbers", &FirstStepsMinigameLines::refNumbers)
      .field("refNumber", &FirstStepsMinigameLines::refNumber)
      .field("randomPlacements", &FirstStepsMinigameLines::randomPlacements)
      .field("difficultySettings", &FirstStepsMinigameLines::difficultySettings)
      .field("lineSample", &FirstStepsMinigameLines::lineSample)
      .field("showTrigger", &FirstStepsMinigameLines::showTrigger)
      .field("enabledBool", &FirstStepsMinigameLines::enabledBool)
      .field("firstBool", &FirstStepsMinigameLines::firstBool)
      .field("lastBool", &FirstStepsMinigameLines::lastBool);
}

void FirstStepsMinigameLines::Setup() {
  settings = entryFor(difficultySettings, Difficulty(), *this);
  currentPoint = 0;
  // Forgets the points without destroying them; destroying is the task of CleanUp when the
  // sub-game is disabled.
  CurrentPlacements.clear();
}

engine::Routine FirstStepsMinigameLines::Minigame() {
  const int count = settings.numberOfPoints;
  co_yield RandomPlacements(
      refNumber, randomPlacements, count, 0, CurrentPlacements, [this, count](int i, engine::Animator& point) {
        // With four points, point 0 is marked first and point 3 last. Setup leaves currentPoint at
        // 0, so point 0 starts out enabled.
        point.setBool(firstBool, i == 0);
        point.setBool(lastBool, i + 1 == count);
        point.setBool(enabledBool, currentPoint >= i);
        point.setTrigger(showTrigger);
        // The number and the sprite go to the copy by method name, so these strings must match the
        // ones registered in FirstStepsMinigameLinesRefNumber::describe. Sprites repeat when there
        // are more points than sprites: with five of them, point 6 takes sprite 1.
        point.object().world().broadcast(&point.object(), "SetupReference", i);
        if (!refNumbers.empty())
          point.object().world().broadcast(&point.object(), "ChangeSprite",
                                           refNumbers[static_cast<size_t>(i) % refNumbers.size()]);
      });
  // Success ends the game's interruption but not this wait; when it runs out, MinigameBase reports
  // a failure unless success is set.
  co_yield engine::WaitSeconds{settings.time};
}

void FirstStepsMinigameLines::OnFailure() {
  for (auto& p : CurrentPlacements)
    if (engine::Animator* a = p.get()) world().broadcast(&a->object(), "OnFailure");
}

void FirstStepsMinigameLines::CleanUp() {
  for (auto& p : CurrentPlacements)
    if (engine::Animator* a = p.get()) {
      // The lines live beside the points, under the area: they go with the points.
      for (auto* n : a->object().getComponentsInChildren<FirstStepsMinigameLinesRefNumber>(true)) n->clearLines();
      world().destroy(&a->object());
    }
  CurrentPlacements.clear();
}

void FirstStepsMinigameLinesRefNumber::describe(engine::TypeBuilder<FirstStepsMinigameLinesRefNumber>& b) {
  b.field("minigame", &FirstStepsMinigameLinesRefNumber::minigame)
      .field("onSuccess", &FirstStepsMinigameLinesRefNumber::onSuccess)
      .field("onFailure", &FirstStepsMinigameLinesRefNumber::onFailure)
      .field("onDragWrong", &FirstStepsMinigameLinesRefNumber::onDragWrong)
      .field("onDragWrongLast", &FirstStepsMinigameLinesRefNumber::onDragWrongLast)
      .field("onDragRightLast", &FirstStepsMinigameLinesRefNumber::onDragRightLast)
      .field("image", &FirstStepsMinigameLinesRefNumber::image)
      .method("SetupReference", &FirstStepsMinigameLinesRefNumber::SetupReference)
      .method("ChangeSprite", &FirstStepsMinigameLinesRefNumber::ChangeSprite)
      .method("OnFailure", &FirstStepsMinigameLinesRefNumber::OnFailure);
}

void FirstStepsMinigameLinesRefNumber::ChangeSprite(std::shared_ptr<engine::Sprite> sprite) {
  engine::Image* i = image.get();
  if (!i) return;
  i->sprite = std::move(sprite);
  i->setEnabled(true);
}

// The lines belong to the number on which the drag began, not to the points they touch, so
// clearing that one number removes the whole drawing.
void FirstStepsMinigameLinesRefNumber::clearLines() {
  for (auto& l : lines)
    if (engine::RectTransform* r = l.get()) world().destroy(&r->object());
  lines.clear();
}

bool FirstStepsMinigameLinesRefNumber::ignored() {
  FirstStepsMinigameLines* m = minigame.get();
  // Once the result is in (solved, or failed by the time) the drawing is over.
  return !m || m->HasSuccess() || m->ended;
}

// The line becomes a child of the point's parent, not of the point, so line and points share one
// frame and their local positions can be compared. It goes first among the siblings.
void FirstStepsMinigameLinesRefNumber::startLine(engine::RectTransform& at, Vec2 screen, const engine::Camera* camera) {
  FirstStepsMinigameLines* m = minigame.get();
  engine::RectTransform* sample = m ? m->lineSample.get() : nullptr;
  engine::Object* parent = at.object().parent();
  if (!sample || !parent) return;
  engine::Object* copy = world().instantiate(sample->object(), parent);
  if (!copy) return;
  copy->setActive(true);
  copy->setAsFirstSibling();
  auto* line = copy->getComponent<engine::RectTransform>();
  if (!line) return;
  Vec3 p = at.transform().localPosition();
  line->transform().setLocalPosition({p.x, p.y, 0});
  // Must be added before stretching, because stretchLine works on the last line in the list.
  lines.emplace_back(line);
  stretchLine(screen, camera);
}

void FirstStepsMinigameLinesRefNumber::stretchLine(Vec2 screen, const engine::Camera* camera) {
  if (lines.empty()) return;
  engine::RectTransform* line = lines.back().get();
  engine::RectTransform* parent = line ? line->parentRect() : nullptr;
  if (!line || !parent) return;
  Vec2 finger;
  if (!parent->screenPointToLocalPoint(screen, camera, finger)) return;
  const Vec3 start = line->transform().localPosition();
  const Vec2 way = finger - Vec2(start.x, start.y);
  const Vec3 scale = line->transform().localScale();
  // The length goes into the x scale, so a sample 1 unit wide and pivoted at its left end reaches
  // exactly to the finger. A way of (30, 40) gives a length of 50 and an angle of about 53
  // degrees.
  line->transform().setLocalScale({glm::length(way), scale.y, scale.z});
  line->transform().setLocalEulerAngles({0, 0, std::atan2(way.y, way.x) * maths::kRadToDeg});
}

// Fixes the line to the reached point's own position instead of the finger's, so joined lines meet
// exactly however roughly the point was hit.
void FirstStepsMinigameLinesRefNumber::endLineOn(engine::RectTransform& at) {
  if (lines.empty()) return;
  engine::RectTransform* line = lines.back().get();
  if (!line) return;
  const Vec3 start = line->transform().localPosition(), end = at.transform().localPosition();
  const Vec2 way = Vec2(end.x - start.x, end.y - start.y);
  const Vec3 scale = line->transform().localScale();
  line->transform().setLocalScale({glm::length(way), scale.y, scale.z});
  line->transform().setLocalEulerAngles({0, 0, std::atan2(way.y, way.x) * maths::kRadToDeg});
}

void FirstStepsMinigameLinesRefNumber::onBeginDrag(engine::PointerEventData& data) {
  // Only point 0 can start a drawing. After a wrong point nextNumber is 0 and the lines are gone,
  // so the player has to begin there again.
  if (ignored() || number != 0) return;
  auto* self = getComponent<engine::RectTransform>();
  if (!self) self = object().getComponentInParent<engine::RectTransform>();
  if (!self) return;
  clearLines();
  nextNumber = 1;
  startLine(*self, data.position, data.pressEventCamera());
}

// Compares the finger with each placed point. The expected number fixes the line and starts the
// next one, a higher number throws the drawing away, and a lower one is passed over, so points
// already joined may be crossed again.
void FirstStepsMinigameLinesRefNumber::onDrag(engine::PointerEventData& data) {
  FirstStepsMinigameLines* m = minigame.get();
  if (ignored() || lines.empty()) return;
  const engine::Camera* camera = data.pressEventCamera();
  const int count = static_cast<int>(m->CurrentPlacements.size());
  for (auto& placed : m->CurrentPlacements) {
    engine::Animator* a = placed.get();
    if (!a) continue;
    auto* rect = a->getComponent<engine::RectTransform>();
    auto* ref = a->object().getComponentInChildren<FirstStepsMinigameLinesRefNumber>(true);
    if (!rect || !ref) continue;
    // Away from this point the open line just follows the finger. The loop goes on, since another
    // point may be under it.
    if (!rect->contains(data.position, camera)) {
      stretchLine(data.position, camera);
      continue;
    }
    if (ref->number == nextNumber) {
      endLineOn(*rect);
      // With three points the drag starts expecting 1; reaching 1 makes it 2, and reaching 2 makes
      // it 3, which equals the count and solves the sub-game.
      nextNumber += 1;
      startLine(*rect, data.position, camera);
      if (nextNumber >= count) {
        // The line just started from the last point has nowhere to go, so it is hidden while the
        // finished ones stay.
        if (!lines.empty())
          if (engine::RectTransform* last = lines.back().get()) last->object().setActive(false);
        m->Success();
        for (auto& p : m->CurrentPlacements)
          if (engine::Animator* pa = p.get())
            if (auto* pr = pa->object().getComponentInChildren<FirstStepsMinigameLinesRefNumber>(true))
              pr->onSuccess.raise();
      }
      ref->onDragRightLast.raise();
      return;
    }
    if (ref->number > nextNumber) {
      // Emptying the lines also ends this drag, because onDrag returns at once without any. All
      // points hear of the mistake, then the one that was hit gets its own event.
      clearLines();
      for (auto& p : m->CurrentPlacements)
        if (engine::Animator* pa = p.get())
          if (auto* pr = pa->object().getComponentInChildren<FirstStepsMinigameLinesRefNumber>(true))
            pr->onDragWrong.raise();
      ref->onDragWrongLast.raise();
      nextNumber = 0;
      return;
    }
  }
}

void FirstStepsMinigameLinesRefNumber::onEndDrag(engine::PointerEventData&) {
  // After a result the lines are left in place while it is shown; CleanUp removes them together
  // with the points.
  if (ignored()) return;
  clearLines();
}

// ---- Touch in order ----

void FirstStepsMinigamePoints::describe(engine::TypeBuilder<FirstStepsMinigamePoints>& b) {
  b.field("touchButton", &FirstStepsMinigamePoints::touchButton)
      .field("randomPlacements", &FirstStepsMinigamePoints::randomPlacements)
      .field("difficultySettings", &FirstStepsMinigamePoints::difficultySettings)
      .field("intermediateWait", &FirstStepsMinigamePoints::intermediateWait)
      .field("showTrigger", &FirstStepsMinigamePoints::showTrigger)
      .field("enabledBool", &FirstStepsMinigamePoints::enabledBool)
      .field("firstBool", &FirstStepsMinigamePoints::firstBool)
      .field("lastBool", &FirstStepsMinigamePoints::lastBool)
      .field("failureTrigger", &FirstStepsMinigamePoints::failureTrigger)
      .method("PointClicked", &FirstStepsMinigamePoints::PointClicked);
}

void FirstStepsMinigamePoints::Setup() {
  settings = entryFor(difficultySettings, Difficulty(), *this);
  currentPoint = 0;
  currentPlacements.clear();
  hasPlacements = true;
}

engine::Routine FirstStepsMinigamePoints::Minigame() {
  const int count = settings.numberOfPoints;
  // The pause follows every point, the last one included. Three points with a wait of 0.5 take 1.5
  // seconds before settings.time begins.
  co_yield RandomPlacements(touchButton, randomPlacements, count, intermediateWait, currentPlacements,
                            [this, count](int i, engine::Animator& point) {
                              point.setBool(firstBool, i == 0);
                              point.setBool(lastBool, i + 1 == count);
                              // A player may touch point 0 before point 1 exists. currentPoint is
                              // then already 1, so point 1 appears enabled; PointClicked enables
                              // the points that are already there.
                              point.setBool(enabledBool, currentPoint >= i);
                              point.setTrigger(showTrigger);
                            });
  co_yield engine::WaitSeconds{settings.time};
}

void FirstStepsMinigamePoints::PointClicked() {
  // A touch after the result (the last point is still on screen for a moment) or outside a run counts nothing.
  if (!hasPlacements || ended) return;
  // The call does not say which point was touched, so touches are simply counted and the order
  // rests on enabling one further point after each of them.
  currentPoint += 1;
  // Solved when every point of the run has been touched, not only those placed so far: a quick touch on the
  // first point before the second appears is one touch, not the whole sub-game.
  if (currentPoint >= settings.numberOfPoints) {
    Success();
    return;
  }
  if (currentPoint < static_cast<int>(currentPlacements.size()))
    if (engine::Animator* a = currentPlacements[static_cast<size_t>(currentPoint)].get()) a->setBool(enabledBool, true);
}

void FirstStepsMinigamePoints::OnFailure() {
  for (auto& p : currentPlacements)
    if (engine::Animator* a = p.get()) a->setTrigger(failureTrigger);
}

void FirstStepsMinigamePoints::CleanUp() {
  for (auto& p : currentPlacements)
    if (engine::Animator* a = p.get()) world().destroy(&a->object());
  currentPlacements.clear();
  // Touches arriving between runs are ignored until Setup raises the flag again.
  hasPlacements = false;
}

}  // namespace game

// ---- Scene data of the difficulty entries ----

namespace engine {

namespace {

// Names one number of an entry and where to store it. One of the two pointers is set, and a null f
// sends the reader to i.
struct NamedNumber {
  const char* name;
  float* f = nullptr;
  int* i = nullptr;
};

bool readNumbers(const Json& j, std::initializer_list<NamedNumber> members, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected an object, found ") + jsonTypeName(j)), false;
  bool ok = true;
  for (const NamedNumber& m : members) {
    // A name that is absent leaves the member at the value it already had, so entries may list
    // only what differs from the defaults.
    if (!j.contains(m.name)) continue;
    PathScope s(ctx, std::string(".") + m.name);
    // The read stands before ok, as the other way round the first failure would skip all later
    // reads. This way one pass goes through every member, and the scope above adds the member's
    // name to the path while it is read.
    ok = (m.f ? FieldCodec<float>::read(j[m.name], *m.f, ctx) : FieldCodec<int>::read(j[m.name], *m.i, ctx)) && ok;
  }
  return ok;
}

}  // namespace

bool FieldCodec<game::FirstStepsPointsSettings>::read(const Json& j, game::FirstStepsPointsSettings& v,
                                                      LoadContext& ctx) {
  // The null in the second entry skips the float pointer, so numberOfPoints is read as an int.
  return readNumbers(j, {{"time", &v.time}, {"numberOfPoints", nullptr, &v.numberOfPoints}}, ctx);
}

bool FieldCodec<game::FirstStepsMinigameArrows::DifficultySettings>::read(
    const Json& j, game::FirstStepsMinigameArrows::DifficultySettings& v, LoadContext& ctx) {
  return readNumbers(j,
                     {{"time", &v.time},
                      {"internalForce", &v.internalForce},
                      {"minInitialPosition", &v.minInitialPosition},
                      {"maxInitialPosition", &v.maxInitialPosition},
                      {"size", &v.size},
                      {"minRandomAcceleration", &v.minRandomAcceleration},
                      {"maxRandomAcceleration", &v.maxRandomAcceleration},
                      {"randomChangeRate", &v.randomChangeRate},
                      {"sensitivity", &v.sensitivity}},
                     ctx);
}

}  // namespace engine
