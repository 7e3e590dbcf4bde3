#pragma once
// The on-screen counter of the mini-games and the pram walk: a coin (or points) picture followed by a number.
// It shows a saved balance plus what the running game has collected (extraPoints), pulses in size and colour
// whenever the shown number changes, and finalize() commits the collected amount to the save. The games own
// extraPoints and the alternative form (collected amount over a total); the counter never decides what is won.
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/easer.h"

namespace engine {
class RichText;
class TextMesh;
}  // namespace engine

namespace game {

class BabyStatusData;
class Data;
class ObjectsData;
class ResizeTextAdvanced;

class TextMonitor : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextMonitor>& b);

  // What is counted and where finalize() commits it: the coin balance (into winCoins), the parent points or the
  // happiness points.
  enum class MonitorType { Coins = 0, ParentPoints = 1, HappinessPoints = 2 };

  // Configured.
  MonitorType monitorType = MonitorType::Coins;
  std::string objectsDataString = "objects";
  std::string babyStatusDataString = "babyStatus";
  // {0} the value, {1} the picture size; the alternative form adds {2}, the total.
  std::string baseString = "<quad material=1 size={1} x=0 y=0 width=1 height=1 />  {0}";
  std::string alternativeString = "<quad material=1 size={1} x=0 y=0 width=1 height=1 />  {0} / {2}";
  engine::Color startColor{0, 0, 0, 0}, endColor{0, 0, 0, 0};  // the pulse's rest and peak colours
  float startSize = 0, endSize = 0;                            // the pulse's font sizes, rescaled when first active
  EaserEase easerTypeForColors = EaserEase::InSine, easerTypeForSize = EaserEase::InSine;
  float animationTime = 0;  // seconds of each half of the pulse
  float sizeMultiplier = 0.01f;
  float waitBetweenAnimations = 1;  // seconds after a pulse before the next may start
  bool withNormalValues = true;     // the saved balance is part of the shown value

  // Run time.
  int extraPoints = 0;           // collected by the running game, not yet committed
  bool alternativeMode = false;  // collected amount over alternativeTotal, without the balance
  int alternativeTotal = 15;
  int shift = 0;     // already collected, added to the collected amount in the alternative form
  int oldValue = 0;  // the value last written
  bool inAnimation = false;
  engine::Ref<engine::RichText> advancedText;  // the text output: this, else text3D
  engine::Ref<engine::TextMesh> text3D;
  engine::Ref<ResizeTextAdvanced> resizer;
  engine::Ref<Data> store;  // the scene's save store, looked up at creation

  // Recomputes the value and rewrites the text: at once when firstTime, else only when it changed, with a
  // pulse. (It hides the frame hook of that name, which this class does not use.)
  void update(bool firstTime);
  // Rewrites at once, without a pulse.
  void refreshFast();
  // Commits extraPoints to its record, saves the store and clears extraPoints; the shown value stays.
  void finalize();
  // The pulse: both halves and the wait after them; nothing while one runs. The fast form plays nothing.
  void animate(bool fast);
  // The current font size × sizeMultiplier.
  float size() const;
  // The value shown: extraPoints, plus the saved balance unless left out.
  int value() const;

  void awake() override;
  void start() override;
  // The per-frame update(false) runs after the games' updates of the frame.
  void lateUpdate() override { update(false); }

 private:
  engine::Routine pulse();
  engine::Routine animationPart(bool first);
  // The store's records (none without the store or the section).
  ObjectsData* objectsData() const;
  BabyStatusData* babyStatusData() const;
  void write(int shown);
  float fontSize() const;
  void setFontSize(float f);
};

}  // namespace game
