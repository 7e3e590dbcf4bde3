#pragma once
// The first-steps game. The game's own baby walks by itself inside a rectangular play area (a box collider),
// wandering and turning away from the walls, while short sub-games interrupt the walk: solving one keeps the
// baby on its feet and makes the next one harder; failing one makes the baby fall and costs a life. Walking
// the whole time wins and counts one run on the first-steps objective; losing every life loses. Enabling the
// component starts a game, disabling it ends the game and destroys the baby. The start signal, the win and
// loss screens and the exit hang on its scene-bound events.
//
// The play area's frame: positions and directions are read in the box's local frame, whose x and z axes are
// the ground; a ground vector is (x, z). Left, right, down and up are -x, +x, -z and +z.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "scene/back_stack.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Animator;
class BoxCollider;
class RectTransform;
class RichText;
}  // namespace engine

namespace game {

class Baby;
class FirstStepsMinigame;
class ObjectiveCrawling;

class FirstSteps : public ExtendedBehaviour, public IBackStack {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<FirstSteps>& b);

  // ---- Configured ----
  std::string baseTrigger = "FirstSteps";                     // set on the baby's animator when a game starts
  std::string minigameNumberParameter = "Minigame";           // the running sub-game's index, -1 for none
  std::string fallTrigger = "FirstSteps/Down";                // the fall after a failed sub-game
  std::shared_ptr<engine::TemplateResource> babyTemplate;     // a template whose root carries Baby
  engine::Ref<engine::Object> babyStartingPosition;           // the baby's parent; its height is the floor's
  float changeRateAtMaxSpeed = 1, changeRateAtZeroSpeed = 5;  // per second: direction and speed follow
  float angleForWhichMaintainsCurvature = 90;                 // degrees behind which the turning side is kept
  float speedChangeRateAtMaxSpeed = 0.1f, speedChangeRateAtZeroSpeed = 0.2f;  // drift of the speed target
  float minSpeedAtCenter = 0.5f;
  float speedScalePower = 1.1f;
  float densityPowerNearBorders = 10;
  float fieldPowerAtBorders = 0.8f;
  float babyRay = 1;                                 // radius of the baby's circle on the ground
  engine::Vec2 babyCircleDisplacement{0};            // that circle's centre from the baby (x, ground z)
  engine::Ref<engine::RectTransform> lifeContainer;  // parent of the life icons
  engine::Ref<engine::Animator> lifeAnimator;        // template of one life icon
  engine::Ref<engine::Animator> counterAnimator;
  engine::Ref<engine::RichText> counter;
  std::string lifeShowTrigger = "Show", lifeHideTrigger = "Hide";
  std::string changeCounterTrigger = "ChangeCounter";
  std::string minigameCounterParameter = "Counter";
  std::string counterFormatString = "{0} / {1}";  // solved, then minigamesToDo
  engine::Ref<ObjectiveCrawling> objective;
  float extraTimeStart = 0;  // the start countdown before onGameStarted
  int numberOfMaxLives = 3;
  float minigamesStartingTime = 5;            // walking before the first sub-game may come
  float minigamesTotalTime = 120;             // walking that wins
  float minigamesMinimumDistance = 0;         // least walking between two sub-games
  float additionalIncrementOnFailure = 2;     // walking taken back on a failure, beyond the distance
  float extraTimeWin = 4, extraTimeLose = 4;  // from the result to onGameEnded
  int minigamesToDo = 4;
  EditorEvent<> onEnableEvent;   // "onEnable" in scene data: a game begins
  EditorEvent<> onDisableEvent;  // "onDisable" in scene data: the game ends
  EditorEvent<> onGameStarted, onWin, onLose, onGameEnded;
  // Set in the scene (no sensible value of their own).
  std::string forwardParameter, sideParameter;  // the walking blend tree's two floats
  float maximumCurvature = 0;                   // degrees of target angle for a full side value
  float curvatureRay = 0;                       // turning radius used to judge the walls ahead
  float maximumSpeedBlendTree = 0, maximumAngleBlendTree = 0;

  // ---- Run time ----
  engine::Ref<game::Baby> baby;
  engine::Ref<engine::Animator> babyAnimator;
  engine::Ref<engine::BoxCollider> box;  // found on this object when not set
  std::optional<engine::Random> r;  // seeded from the clock at its first draw, so a room's timeline keeps its seeds
  engine::Vec2 direction{0, 1};     // the wished walking direction on the ground
  bool leftCurvature = true;
  float speed = 1;
  bool inBorders = false;
  float angle = 0;
  float startingPositionY = 0;
  std::vector<engine::Ref<FirstStepsMinigame>> minigames;
  bool minigamesListed = false;
  bool isWalkingNormal = false;
  float minigamesTime = 0;  // seconds of normal walking
  int minigamesDone = 0;
  float dontDoMinigamesUntil = 0;
  std::vector<engine::Ref<engine::Animator>> livesAnimators;
  int difficulty = 0;
  int lives = 3;
  bool inMinigame = false;
  int minigame = -1;                // position of this game's sub-game in `minigames`
  bool setupAfterMinigame = false;  // a failure waits for normal walking
  float gameRemainingTime = -1;     // -1 while no end is pending, 0 once ended
  float gameStartingTime = 0;
  bool onlyWalk = false;

  // ---- Properties ----
  // The game's baby, made from the template under the starting point on first use; none without a template.
  game::Baby* Baby();
  // The animator above the baby's skeleton, cached.
  engine::Animator* BabyAnimator();
  // The baby's facing in the play area's frame, a unit ground vector.
  engine::Vec2 Forward();
  // The baby's circle centre to the walls: (left, down, right, up).
  engine::Vec4 DistancesFromBoxWalls();
  int Lives() const { return lives; }
  // A smaller value hides the icons above it; reaching 0 begins the loss.
  void setLives(int value);
  int Difficulty() const { return difficulty; }
  // The sub-game chosen for this game, if any.
  FirstStepsMinigame* currentMinigame() const;

  // ---- Operations ----
  void SetBabyTrigger(std::string trigger);
  void SetupCounter(bool trig);
  // Called by the events of the baby's walk clips.
  void FirstStepsWalkingNormal();
  void FirstStepsNotWalkingNormal();
  // A sub-game's result.
  void MinigameCompleted(bool success);
  // Back key: ends the game.
  bool back() override;

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  void beginGame();
  void endGame();
  void makeLifeIcons();
  void destroyLifeIcons();
  void scheduleMinigames(float dt);
  void startMinigame();
  void steer(const engine::Vec4& raw, const engine::Vec4& clear, float dt);
  void driveAnimator();
  void keepInside(const engine::Vec4& clear);
  // The transform whose local frame is the play area's (the box's object, else this one).
  engine::Transform& areaFrame();
  engine::Random& random();
  bool babyMade_ = false;
  bool endedFired_ = false;
};

// On the game baby's animator object, where the walk clips' events arrive: hands them to the game above the
// baby (the baby is made under its starting point, inside the game's object).
class FirstStepsClipEvents : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FirstStepsClipEvents>& b);

  void FirstStepsWalkingNormal();
  void FirstStepsNotWalkingNormal();

 private:
  FirstSteps* game();
  engine::Ref<FirstSteps> game_;
  bool reported_ = false;
};

}  // namespace game
