#pragma once
// The short sub-games that interrupt the first-steps walk. FirstSteps enables the game's chosen kind when an
// interruption comes; the kind plays, reports its result once, and switches itself off a moment later:
//   FirstStepsMinigameArrows  the baby's balance point drifts outwards; arrow controls push it back until the
//                             time is up (falling past `size` on either axis fails)
//   FirstStepsMinigameRadar   the same, pushed by the phone's tilt, shown by FirstStepsMinigameRadarGUI
//   FirstStepsMinigameLines   numbered points appear; one drag through them in order, before the time is up
//   FirstStepsMinigamePoints  points appear one after another; touch them in order before the time is up
// The screens are canvas elements made in the scene; the code places, moves and triggers them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"

namespace engine {
class Animator;
class RectTransform;
class Sprite;
class Image;
}  // namespace engine

namespace game {

class FirstSteps;

// What every kind shares: the life cycle and the one-time report of the result.
class FirstStepsMinigame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FirstStepsMinigame>& b);

  // ---- Configured ----
  EditorEvent<> onEnableEvent;   // "onEnable" in scene data: the sub-game starts
  EditorEvent<> onDisableEvent;  // "onDisable" in scene data: it is switched off
  EditorEvent<> onSuccess, onFailure;
  int minigameIndex = 0;  // the baby animator's "Minigame" value while it runs, and its bit on the objective
  float initialWait = 0.2f;
  float endWaitSuccess = 0.1f, endWaitFailure = 0.1f;

  // ---- Run time ----
  engine::Ref<game::FirstSteps> firstSteps;
  bool ended = false;                  // the result is in
  bool success = true;                 // false from the start of each run until solved
  std::string xParameter, yParameter;  // the baby animator's balance floats

  // One generator for every sub-game, made on first use from the clock; tests may replace it.
  static engine::Random& random();

  // ---- Properties ----
  game::FirstSteps* FirstSteps();  // found upwards, cached
  int Difficulty();
  engine::Animator* BabyAnimator();
  bool HasSuccess() const { return success; }
  float EquilibriumX();
  void setEquilibriumX(float v);
  float EquilibriumY();
  void setEquilibriumY(float v);
  void SetupEquilibriumParameters(std::string xParam, std::string yParam);
  void ResetEquilibrium();

  // ---- Operations ----
  // The result, reported once: later calls do nothing.
  void Success();
  void Failure();
  // Switches the component off (called by name a moment after the result).
  void Disable();
  // A random anchored position for `element` inside `area`.
  static engine::Vec2 PickRandomPosition(engine::RectTransform& element, engine::RectTransform& area);
  // Whether the rectangles of a's size at a's and at b's local positions overlap.
  static bool Overlapping(engine::RectTransform& a, engine::RectTransform& b);

  void onEnable() override;
  void onDisable() override;

 protected:
  virtual void Setup() {}
  virtual void OnSuccess() {}
  virtual void OnFailure() {}
  virtual void CleanUp() {}
  // The kind's own routine; the result is a failure unless it was solved when this ends.
  virtual engine::Routine Minigame() = 0;

  // Places `count` copies of `templateAnimator` under `area`, none overlapping another, `pause` seconds apart;
  // `setup` is called for each new copy with its number before the next is placed.
  engine::Routine RandomPlacements(engine::Ref<engine::Animator> templateAnimator,
                                   engine::Ref<engine::RectTransform> area, int count, float pause,
                                   std::vector<engine::Ref<engine::Animator>>& placed,
                                   std::function<void(int, engine::Animator&)> setup);

 private:
  engine::Routine MinigameBase();
  void report(bool solved);
};

// Difficulty entries of the two point kinds.
struct FirstStepsPointsSettings {
  float time = 10;  // seconds allowed once every point is placed
  int numberOfPoints = 3;
};

class FirstStepsMinigameArrows : public FirstStepsMinigame {
 public:
  using Base = FirstStepsMinigame;
  static void describe(engine::TypeBuilder<FirstStepsMinigameArrows>& b);

  struct DifficultySettings {
    float time = 10;             // seconds to hold
    float internalForce = 0.1f;  // outward acceleration per unit of distance from the centre
    float minInitialPosition = 0.2f, maxInitialPosition = 0.4f;
    float size = 1;  // the distance at which the baby falls
    // A random push the model does not apply, and a sensitivity it does not read; kept for the data.
    float minRandomAcceleration = 0.1f, maxRandomAcceleration = 0.2f, randomChangeRate = 0.1f;
    float sensitivity = 0.1f;
  };

  std::string equilibriumXParam = "FirstSteps/EquilibriumX";
  std::string equilibriumYParam = "FirstSteps/EquilibriumY";
  std::vector<DifficultySettings> difficultySettings;

  DifficultySettings settings;
  engine::Vec2 ExternalForce{0};  // the player's push
  engine::Vec2 currentPosition{0}, currentSpeed{0};

  float Size() const { return settings.size; }
  void SetupHorizontalForce(float f) { ExternalForce = {f, 0}; }
  void SetupHorizontalForceAdditive(float f) { ExternalForce += engine::Vec2(f, 0); }
  void SetupVerticalForce(float f) { ExternalForce = {0, f}; }
  void SetupVerticalForceAdditive(float f) { ExternalForce += engine::Vec2(0, f); }
  void SetupZeroForce() { ExternalForce = engine::Vec2(0); }

 protected:
  void Setup() override;
  void CleanUp() override { ResetEquilibrium(); }
  engine::Routine Minigame() override;
  engine::Routine Balance();
};

class FirstStepsMinigameRadar : public FirstStepsMinigameArrows {
 public:
  using Base = FirstStepsMinigameArrows;
  static void describe(engine::TypeBuilder<FirstStepsMinigameRadar>& b);

  float baseAngle = 45;  // degrees the device's acceleration is turned about the x axis

 protected:
  engine::Routine Minigame() override;
  engine::Routine AccellerometerManagement();
};

// The radar view of the tilt kind: a dot for the balance point inside the falling limit.
class FirstStepsMinigameRadarGUI : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FirstStepsMinigameRadarGUI>& b);

  engine::Ref<FirstStepsMinigameRadar> minigame;
  engine::Ref<engine::RectTransform> point;               // the dot
  engine::Ref<engine::RectTransform> referenceInnerArea;  // stands for the falling limit
  engine::Ref<engine::RectTransform> innerArea;           // the safe square

  void onEnable() override;
  void update() override;
};

class FirstStepsMinigameLines : public FirstStepsMinigame {
 public:
  using Base = FirstStepsMinigame;
  static void describe(engine::TypeBuilder<FirstStepsMinigameLines>& b);
  using DifficultySettings = FirstStepsPointsSettings;

  std::vector<std::shared_ptr<engine::Sprite>> refNumbers;
  engine::Ref<engine::Animator> refNumber;              // template of one point
  engine::Ref<engine::RectTransform> randomPlacements;  // where the points go
  std::vector<FirstStepsPointsSettings> difficultySettings;
  engine::Ref<engine::RectTransform> lineSample;  // template of one line: unit length along x from its pivot
  std::string showTrigger = "Show", enabledBool = "Enabled", firstBool = "IsFirst", lastBool = "IsLast";

  FirstStepsPointsSettings settings;
  std::vector<engine::Ref<engine::Animator>> CurrentPlacements;
  int currentPoint = 0;

 protected:
  void Setup() override;
  void OnFailure() override;
  void CleanUp() override;
  engine::Routine Minigame() override;
};

// One numbered point of the lines kind: it takes the canvas drag that begins on it.
class FirstStepsMinigameLinesRefNumber : public engine::Behaviour,
                                         public engine::IBeginDragHandler,
                                         public engine::IDragHandler,
                                         public engine::IEndDragHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FirstStepsMinigameLinesRefNumber>& b);

  engine::Ref<FirstStepsMinigameLines> minigame;
  EditorEvent<> onSuccess, onFailure, onDragWrong, onDragWrongLast, onDragRightLast;
  engine::Ref<engine::Image> image;  // shows the number

  int number = 0;
  int nextNumber = 0;
  std::vector<engine::Ref<engine::RectTransform>> lines;  // the drawn lines, newest last

  void SetupReference(int n) { number = n; }
  void ChangeSprite(std::shared_ptr<engine::Sprite> sprite);
  void OnFailure() { onFailure.raise(); }
  // Destroys the lines this point's drag drew.
  void clearLines();

  void onBeginDrag(engine::PointerEventData& data) override;
  void onDrag(engine::PointerEventData& data) override;
  void onEndDrag(engine::PointerEventData& data) override;

 private:
  bool ignored();
  void startLine(engine::RectTransform& at, engine::Vec2 screen, const engine::Camera* camera);
  // Points the newest line from its start to the screen point.
  void stretchLine(engine::Vec2 screen, const engine::Camera* camera);
  void endLineOn(engine::RectTransform& at);
};

class FirstStepsMinigamePoints : public FirstStepsMinigame {
 public:
  using Base = FirstStepsMinigame;
  static void describe(engine::TypeBuilder<FirstStepsMinigamePoints>& b);
  using DifficultySettings = FirstStepsPointsSettings;

  engine::Ref<engine::Animator> touchButton;  // template of one point
  engine::Ref<engine::RectTransform> randomPlacements;
  std::vector<FirstStepsPointsSettings> difficultySettings;
  float intermediateWait = 0.1f;  // seconds between two placements
  std::string showTrigger = "Show", enabledBool = "Enabled", firstBool = "IsFirst", lastBool = "IsLast";
  std::string failureTrigger = "Failed";

  FirstStepsPointsSettings settings;
  std::vector<engine::Ref<engine::Animator>> currentPlacements;
  bool hasPlacements = false;  // the list exists: between the set-up and the clean-up
  int currentPoint = 0;

  // The touched point (always counted as the one due).
  void PointClicked();

 protected:
  void Setup() override;
  void OnFailure() override;
  void CleanUp() override;
  engine::Routine Minigame() override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::FirstStepsPointsSettings> : CopyByValue<game::FirstStepsPointsSettings> {
  static bool read(const Json& j, game::FirstStepsPointsSettings& v, LoadContext& ctx);
};
template <>
struct FieldCodec<game::FirstStepsMinigameArrows::DifficultySettings>
    : CopyByValue<game::FirstStepsMinigameArrows::DifficultySettings> {
  static bool read(const Json& j, game::FirstStepsMinigameArrows::DifficultySettings& v, LoadContext& ctx);
};
}  // namespace engine
