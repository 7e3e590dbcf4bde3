/*
 * Takes a pickup from the touch to the count, shows the totals on the screen and hands over the
 * walk's result. A touch or a timer starts Collect's routine, which fires the animation and lets
 * lateUpdate steer the flight; the count rises only when IncrementElement is called. Static fields
 * link the parts: ChangeCollectedObject publishes the point and animator a pickup uses and polls
 * the counters, so its awake has to come before a flight for the target to be right. SceneEnded
 * copies the counters into BuggyMover::end before zeroing them.
 */
#include "minigames/walk_pickups.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "minigames/buggy_mover.h"

namespace game {

using engine::Vec3;

// ---- Collect ----

int Collect::coins = 0;
int Collect::bonusCoins = 0;
int Collect::gifts = 0;
int Collect::parentPoints = 0;
engine::Vec2 Collect::CoinCollector{0};
engine::Vec2 Collect::GiftCollector{0};
engine::Ref<engine::Animator> Collect::AnimatorCoins;
engine::Ref<engine::Animator> Collect::AnimatorGifts;
engine::Ref<engine::Animator> Collect::AnimatorParent;

// Static fields outlive a scene, so the collector points and the animator references are cleared
// along with the counts.
void Collect::resetStatics() {
  coins = bonusCoins = gifts = parentPoints = 0;
  CoinCollector = GiftCollector = engine::Vec2(0);
  AnimatorCoins = AnimatorGifts = AnimatorParent = {};
}

void Collect::describe(engine::TypeBuilder<Collect>& b) {
  b.field("primTagName", &Collect::primTagName)
      .field("type", &Collect::type)
      .field("audioSource", &Collect::audioSource)
      .field("parentPointsGiven", &Collect::parentPointsGiven)
      .field("transitionParameter", &Collect::transitionParameter)
      .method("CollectObject", &Collect::CollectObject)
      .method("IncrementElement", &Collect::IncrementElement)
      .method("DestroyElement", &Collect::DestroyElement);
}

void Collect::onTriggerEnter(engine::Collider& other) {
  if (collected) return;
  if (other.object().compareTag(primTagName)) CollectObject(0);
}

// Both the touch and AutoCollect come through here. The first call wins, and later ones return
// before the sound is played again.
void Collect::CollectObject(float time) {
  if (collected) return;
  if (engine::AudioSource* a = audioSource.get()) a->play();
  setEnabled(true);  // the flight runs in update
  // Set before the delay, so a touch during the wait is ignored. The separate reallyCollected
  // marks the moment the flight may begin.
  collected = true;
  startRoutine(collection(time));
}

namespace {
// Resets, then fires "Collected" on a counter's animator.
void pulse(engine::Animator* a) {
  if (!a) return;
  a->resetTrigger("Collected");
  a->setTrigger("Collected");
}
}  // namespace

engine::Routine Collect::collection(float time) {
  // With time 0, as on a touch, there is no wait at all.
  if (time != 0) co_yield engine::WaitSeconds{time};
  if (!animator) animator = object().getComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) a->setTrigger("Collected");
  reallyCollected = true;
  // The start point is taken after the wait, so a pickup that moved meanwhile flies from where it
  // is now.
  if (engine::Camera* cam = engine::Camera::main(world())) origin = cam->worldToScreenPoint(transform().position());
  // Behind the camera it is collected all the same, only not drawn.
  if (engine::Renderer* r = object().getComponentInChildren<engine::Renderer>(true)) r->setEnabled(origin.z > 0);
  pulse(type == Type::Gift ? AnimatorGifts.get() : AnimatorCoins.get());
  if (parentPointsGiven > 0) pulse(AnimatorParent.get());
}

// Moves the pickup in screen space and converts back to the world each frame, so the flight stays
// right on the screen while the camera moves.
void Collect::lateUpdate() {
  if (!reallyCollected) return;
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return;
  const engine::Vec2 t = type == Type::Gift ? GiftCollector : CoinCollector;
  // The depth at collection is kept for the whole flight. From x 100 to a collector at x 300, a
  // transitionParameter of 0.5 puts the pickup at x 200.
  const Vec3 target(t.x, t.y, origin.z);
  transform().setPosition(cam->screenToWorldPoint(origin + (target - origin) * transitionParameter));
}

// Parent points are added whatever the type, so a coin with parentPointsGiven 2 raises coins by 1
// and parentPoints by 2.
void Collect::IncrementElement() {
  switch (type) {
    case Type::Coin: ++coins; break;
    case Type::BonusCoin: ++bonusCoins; break;
    case Type::Gift: ++gifts; break;
    case Type::ParentPoints: break;
  }
  if (parentPointsGiven > 0) parentPoints += parentPointsGiven;
  engine::Log::info("walk: " + object().name() + " collected, " + std::to_string(coins) + " coins, " +
                    std::to_string(bonusCoins) + " bonus coins, " + std::to_string(gifts) + " gifts, " +
                    std::to_string(parentPoints) + " parent points");
}

void Collect::DestroyElement() { world().destroy(&object()); }

// ---- AutoCollect ----

void AutoCollect::describe(engine::TypeBuilder<AutoCollect>& b) {
  b.field("timeToCollect", &AutoCollect::timeToCollect);
}

void AutoCollect::onEnable() {
  if (Collect* c = object().getComponentInChildren<Collect>(true)) {
    c->CollectObject(timeToCollect);
  } else {
    engine::logWarning(*this, "no Collect on this object or below; nothing is collected");
  }
}

// ---- ChangeCollectedObject ----

void ChangeCollectedObject::describe(engine::TypeBuilder<ChangeCollectedObject>& b) {
  b.field("collectReference", &ChangeCollectedObject::collectReference)
      .field("type", &ChangeCollectedObject::type)
      .field("formatString", &ChangeCollectedObject::formatString)
      .field("formatStringBonus", &ChangeCollectedObject::formatStringBonus)
      .field("LoseObject", &ChangeCollectedObject::LoseObject)
      .field("LoseObjectReference", &ChangeCollectedObject::LoseObjectReference);
}

void ChangeCollectedObject::awake() {
  // No real count is negative, so -1 makes the first update write the text even when the total is
  // 0.
  collected = -1;
  text = object().getComponentInChildren<engine::RichText>(true);
  animator = object().getComponent<engine::Animator>();
  engine::Vec2 s(0);
  if (engine::RectTransform* r = collectReference.get())
    s = engine::RectTransform::worldToScreenPoint(r->eventCamera(), r->transform().position());
  switch (type) {
    case Type::ParentPoints:
      Collect::AnimatorParent = animator;
      Collect::parentPoints = 0;
      break;
    case Type::Gifts:
      Collect::GiftCollector = s;
      Collect::AnimatorGifts = animator;
      Collect::gifts = 0;
      break;
    case Type::Coins:
      Collect::CoinCollector = s;
      Collect::AnimatorCoins = animator;
      Collect::coins = 0;
      Collect::bonusCoins = 0;
      break;
  }
}

// Polls the static counters and returns early unless the count or the bonus differs from what was
// last shown.
void ChangeCollectedObject::update() {
  const int value = type == Type::ParentPoints ? Collect::parentPoints
                    : type == Type::Gifts      ? Collect::gifts
                                               : Collect::coins;
  const int bonus = type == Type::Coins ? Collect::bonusCoins : 0;
  if (value == collected && bonus == extraValueCollected) return;
  if (engine::RichText* t = text.get())
    t->text = bonus != 0 ? engine::format(formatStringBonus, value, bonus) : engine::format(formatString, value);
  // Must run before collected is overwritten, since it compares with the old count. A change in
  // the bonus alone never plays the effect.
  if (LoseObject && value < collected && collected > 0) world().instantiate(*LoseObject, LoseObjectReference.get());
  collected = value;
  extraValueCollected = bonus;
}

// ---- SelectGift ----

std::optional<engine::Random> SelectGift::r;

void SelectGift::describe(engine::TypeBuilder<SelectGift>& b) {
  b.field("withPrice", &SelectGift::withPrice)
      .field("withGiftWhenPrice", &SelectGift::withGiftWhenPrice)
      .field("coin", &SelectGift::coin)
      .field("gift", &SelectGift::gift)
      .field("emptyObject", &SelectGift::emptyObject);
}

// Destroys the variants that lost the draw. With the defaults, a first draw of 0.7 leaves the
// empty variant; 0.3 leaves a prize, where a second draw of 0.005 keeps the gift and 0.5 the coin.
// A gift thus has a chance of 0.6 times 0.01, or 0.006.
void SelectGift::onEnable() {
  if (!r) r = engine::Random::fromClock();
  const double d = r->nextDouble();
  if (d >= withPrice) {
    if (engine::Object* o = coin.get()) world().destroy(o);
    if (engine::Object* o = gift.get()) world().destroy(o);
    return;
  }
  if (engine::Object* o = emptyObject.get()) world().destroy(o);
  if (!gift) return;  // the spot keeps its coin
  if (r->nextDouble() < withGiftWhenPrice) {
    if (engine::Object* o = coin.get()) world().destroy(o);
  } else if (engine::Object* o = gift.get()) {
    world().destroy(o);
  }
}

// ---- EndPramScene ----

void EndPramScene::describe(engine::TypeBuilder<EndPramScene>& b) {
  b.field("atEnd", &EndPramScene::atEnd).method("SceneEnded", &EndPramScene::SceneEnded);
}

void EndPramScene::SceneEnded() {
  // Without this guard a second call would replace the result with the counters already zeroed
  // below.
  if (ended_) return;
  ended_ = true;
  BuggyMover::EndResult result;
  // Bonus coins stop being separate here: 12 coins and 3 bonus coins give a result of 15.
  result.coins = Collect::coins + Collect::bonusCoins;
  result.points = Collect::parentPoints;
  result.gifts = Collect::gifts;
  BuggyMover::end = result;
  Collect::coins = Collect::bonusCoins = Collect::gifts = Collect::parentPoints = 0;
  // Time is already stopped when atEnd is raised, so its listeners start with a time scale of 0.
  world().setTimeScale(0);
  engine::Log::info("walk: the end, " + std::to_string(result.coins) + " coins, " + std::to_string(result.gifts) +
                    " gifts, " + std::to_string(result.points) + " parent points");
  atEnd.raise();
}

}  // namespace game
