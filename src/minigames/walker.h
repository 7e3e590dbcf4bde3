#pragma once
// The baby walker. Placed in a room games slot, the toy makes the walker from its template and plays the
// entry; behind a fade the baby is seated in the walker, which rides one of several paths by itself, slowly,
// with a few random stretches where it speeds up. Coins lie on the path and are collected as it passes.
// Obstacles are set out on the path: running into one, the walker bumps, loses a coin, backs off and comes
// on again, as long as the obstacle stays in its way; the player drags the obstacles off the path. At the end
// of the path the camera swings to a final view, the run-count objective counts a run, the game closes
// itself and the coins collected are paid on leaving. Leaving earlier pays nothing.
#include <string>
#include <vector>

#include "care/game_toy.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "input/following_gesture.h"
#include "minigames/minigame_action.h"
#include "scene/easer.h"
#include "scene/utilities.h"

namespace engine {
class Animation;
class AnimationState;
class AudioSource;
class BoxCollider;
class Camera;
class Collider;
class TemplateResource;
}  // namespace engine

namespace game {

class DraggableObjectManager;
class FixRotation;
class HelpSlides;
class ObjectViewer;
class ObjectiveWalker;
class PlayAnimation;
class PushableGUI;
class TextMonitor;
class WalkerAction;

// An obstacle the player drags along the floor.
class DraggableObject : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DraggableObject>& b);

  bool getManager = false;             // find the manager among the parents at creation
  engine::Ref<engine::Object> target;  // removed with it; none: its own object
  engine::Ref<engine::BoxCollider> collider;
  engine::Ref<DraggableObjectManager> manager;
  engine::Vec2 correction{0};  // the grab offset, screen pixels

  void drag(const FollowingGesture::DragInfo& info) override;
  void awake() override;
};

// Places the obstacles and keeps them apart, off the extra boxes and off the walker.
class DraggableObjectManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DraggableObjectManager>& b);

  engine::Ref<engine::BoxCollider> boxCollider;  // the floor
  engine::Ref<engine::Camera> camera;            // none: the main camera
  engine::Ref<class WalkerInGame> walker;
  std::vector<engine::Ref<engine::BoxCollider>> extraBoxes;  // places no obstacle may enter
  int segments = 16;
  std::vector<engine::Ref<DraggableObject>> objects;

  // A new obstacle at the reference's pose, its DraggableObject parented there; the input objects it holds.
  std::vector<engine::Ref<class InputObject>> add(const engine::TemplateResource& t, engine::Object* reference);
  // The obstacle as far toward the screen point as it goes without overlapping; back where it was otherwise.
  void move(DraggableObject* obj, engine::Vec2 position, DraggableObject* exclude);
  // Whether the obstacle's footprint, where it stands now, overlaps another one, an extra box or the walker.
  bool testPosition(DraggableObject* obj, DraggableObject* exclude);
  void deleteAll();

  void awake() override;
};

class WalkerInGame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WalkerInGame>& b);

  struct State {
    float position = 0;  // progress along the path, 0 ... 1
    float speed = 0;     // progress per second
  };

  // Configured.
  engine::Ref<engine::Animation> anim;         // the path clip, set by the controller
  engine::Ref<engine::Animation> oscillation;  // the rocking, advanced by the distance walked
  engine::Ref<engine::Object> babyPosition, cameraPosition;
  engine::Ref<TextMonitor> monitor;
  float oscillateMultiplier = 1;
  float acceleration = 0.01f;
  float normalSpeed = 0.01f, higherSpeed = 0.02f;
  float firstWaitOnHit = 1, secondWaitOnHit = 1;
  float backOnHitTime = 1;
  engine::Vec3 backVector{0, 0, -1};
  EaserEase backEaseType = EaserEase{};
  int numOfRandomSpeedUps = 3;
  float speedUpLengthMin = 0.05f, speedUpLengthMax = 0.3f;
  float minimumDistanceBetweenSpeedUps = 0.1f;
  float initialSpeedUpArea = 0.1f, finalSpeedUpArea = 0.1f;
  float ending = 0.95f;
  engine::Ref<engine::Object> destroyIt;
  engine::Ref<engine::Object> baseElement;
  engine::Ref<FixRotation> fixRotation;
  engine::Ref<engine::Object> cameraEnd;
  float cameraAnimationLength = 3;
  EaserEase cameraEase = EaserEase{};
  float cameraEndTime = 2;
  engine::Ref<engine::AudioSource> coinSound, hitSound;

  // Run time.
  State state, oldState;
  bool oldHit = false, oldAccelerating = false, oldDecelerating = false, oldMoving = false, oldBack = false,
       oldRun = false;
  bool forceChanging = true;
  float realSpeed = 0, realSpace = 0, currentRealSpeed = 0, currentRealSpace = 0;
  int frames = 2;
  engine::Ref<engine::BoxCollider> collider;
  bool paused = false;
  int collisions = 0;  // obstacles in contact, plus a running bump
  bool inHit = false;
  std::vector<float> speedUpStarts, speedUpLenghts;
  engine::Vec3 startPosition{0}, startPos{0};
  Utilities::RotableRect flatCollider;
  engine::Ref<WalkerAction> walkerAction;

  int coins() const { return coins_; }
  void setCoins(int value);  // never below 0; mirrored into the counter
  engine::Object* root() { return destroyIt ? destroyIt.get() : &object(); }
  // Whether a progress lies in a speed-up stretch.
  bool inSpeedUp(float t) const;
  void drawSpeedUps(engine::Random& rnd);
  void slides(bool currently);
  void endCamera();
  engine::Routine endCameraRoutine();

  void awake() override;
  void onEnable() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  void step(float dt);
  void commit();
  void rockingStep();
  void recordFootprint();
  void changeState(bool hit, bool accelerating, bool decelerating, bool moving, bool back, bool run);
  void contact(engine::Collider& other, bool entering);
  engine::Routine bump();
  int coins_ = 0;
};

class WalkerAction : public MinigameController {
 public:
  using Base = MinigameController;
  static void describe(engine::TypeBuilder<WalkerAction>& b);

  // Configured (the frame's fields are MinigameController's).
  engine::Ref<ObjectiveWalker> objective;
  std::vector<engine::Ref<engine::Object>> targets;  // seats in the room; one is chosen at each entry
  float initialWait = 2;
  float waitAtEnd = 2;
  float waitEnding = 7;
  engine::Ref<HelpSlides> slides;
  engine::Ref<ObjectViewer> book;
  std::vector<engine::Ref<engine::Object>> paths;
  std::vector<engine::Ref<engine::Object>> coinsForPaths, obstaclesForPaths;
  std::vector<std::string> obstacles;
  std::vector<int> obstacleNumbers;
  std::shared_ptr<engine::TemplateResource> coin;
  engine::Ref<DraggableObjectManager> draggableObjectManager;
  engine::Ref<engine::Animation> path;
  engine::Ref<TextMonitor> coinMonitor;
  engine::Ref<engine::Camera> camera;
  float fov = 80;
  std::vector<engine::Ref<PushableGUI>> pushableGUIs;

  // Run time.
  engine::Ref<WalkerInGame> currentWalker;
  std::vector<engine::Ref<engine::Object>> allocatedCoins;
  engine::Random r = engine::Random::fromClock();
  engine::Ref<engine::Object> oldParent;
  float oldFov = 60;

  void setup(const engine::TemplateResource& walkerTemplate);
  void startPlayAnimation(bool reverse);
  void endPlayAnimation(bool reverse);
  void setup(bool show);
  void changeState(bool show, bool ended);
  engine::Routine animate();
  engine::Routine goBackLater();

  void awake() override;

 private:
  void setupObjects();
  void takeDownObjects();
  engine::Routine startGame();
  engine::Routine stopGame();
  engine::Vec3 oldPosition_{0};  // the camera's local pose before the game
  engine::Quat oldRotation_ = engine::maths::identity();
};

// The games-slot toy: loads the walker's template into the controller and plays the entry.
class Walker : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<Walker>& b);

  engine::Ref<PlayAnimation> playAnimation;
  engine::Ref<WalkerAction> walkerAction;
  std::string walker;  // resource name of the walker's template

  void init(SlotPositioningGames* slot) override;
};

}  // namespace game
