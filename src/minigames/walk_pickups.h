#pragma once
// What the pram collects on the physics walk, and the walk's result. Pickups (Collect) add to four walk-wide
// counters kept in static fields: coins, bonus coins, gifts and parent points; a collected pickup plays its
// sound and flies across the screen into its counter, driven by its own collection clip. Counters on the
// screen (ChangeCollectedObject) show the totals and zero the ones they show when the walk starts. Pickup
// spots (SelectGift) decide at random whether they hold a coin, a gift or nothing. At the end of the street
// EndPramScene turns the counters into the walk's result for the room (BuggyMover::end) and stops the scene.
#include <memory>
#include <optional>
#include <string>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class AudioSource;
class RectTransform;
class RichText;
}  // namespace engine

namespace game {

class Collect : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Collect>& b);
  enum class Type { Coin = 0, BonusCoin = 1, Gift = 2, ParentPoints = 3 };

  // ---- The walk's counters, shared by every pickup and surviving scene changes ----
  static int coins, bonusCoins, gifts, parentPoints;
  static engine::Vec2 CoinCollector, GiftCollector;  // screen points where flying pickups end
  static engine::Ref<engine::Animator> AnimatorCoins, AnimatorGifts, AnimatorParent;  // the counters' animators
  static void resetStatics();

  // ---- Configured ----
  std::string primTagName = "Pram";  // the tag of what collects
  Type type = Type::Coin;
  engine::Ref<engine::AudioSource> audioSource;
  int parentPointsGiven = 0;
  float transitionParameter = 0;  // the flight's progress 0..1, driven by the collection clip

  // ---- Run time ----
  engine::Ref<engine::Animator> animator;
  engine::Vec3 origin{0};  // the pickup's screen point when collected (z: depth)
  bool collected = false;
  bool reallyCollected = false;

  // Collects the pickup once: sound, then after `time` seconds the "Collected" triggers and the flight.
  void CollectObject(float time);
  // Events of the collection clip: the count goes up; the flight is over and the pickup goes.
  void IncrementElement();
  void DestroyElement();

  void onTriggerEnter(engine::Collider& other) override;
  // The flight follows the clip's progress of the same frame.
  void lateUpdate() override;

 private:
  engine::Routine collection(float time);
};

// Above a pickup: collects it timeToCollect seconds after it is switched on.
class AutoCollect : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AutoCollect>& b);
  float timeToCollect = 1;
  void onEnable() override;
};

// A counter on the screen.
class ChangeCollectedObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeCollectedObject>& b);
  enum class Type { Coins = 0, Gifts = 1, ParentPoints = 2 };

  // ---- Configured ----
  engine::Ref<engine::RectTransform> collectReference;  // where pickups fly to
  Type type = Type::Coins;
  std::string formatString = "{0}";                      // {0}: the count
  std::string formatStringBonus = "{0} + {1}";           // {0}: the coins, {1}: the bonus coins
  std::shared_ptr<engine::TemplateResource> LoseObject;  // the loss effect, may be absent
  engine::Ref<engine::Object> LoseObjectReference;       // its parent

  // ---- Run time ----
  int collected = -1;            // the count last shown
  int extraValueCollected = -1;  // the bonus last shown
  engine::Ref<engine::RichText> text;
  engine::Ref<engine::Animator> animator;

  // When first active: takes its text and animator, publishes its target point and animator and zeroes the
  // counters it shows.
  void awake() override;
  // Rewrites the text when the count changed; a drop from above 0 plays the loss effect.
  void update() override;
};

// A pickup spot: each time it is switched on it keeps its coin, its gift or its empty variant.
class SelectGift : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SelectGift>& b);
  double withPrice = 0.6;                               // below it the spot holds something
  double withGiftWhenPrice = 0.01;                      // of those, below it a gift
  engine::Ref<engine::Object> coin, gift, emptyObject;  // gift and emptyObject may be absent
  // One generator for all spots, seeded at its first draw.
  static std::optional<engine::Random> r;
  static void resetStatics() { r.reset(); }
  void onEnable() override;
};

class EndPramScene : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EndPramScene>& b);
  EditorEvent<> atEnd;
  // The walk's end: the counters become BuggyMover::end and are zeroed, time stops and atEnd fires. Once per
  // walk scene: a later call (the street's end reached by a second collider of the pram) changes nothing.
  void SceneEnded();

 private:
  bool ended_ = false;
};

}  // namespace game
