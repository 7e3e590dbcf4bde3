#pragma once
// The toy car. Placed in a room games slot, the toy makes the ride-on car from its template and plays the
// entry; behind a fade the car is put on the track with the baby in it, the camera rides with the car and
// obstacles are set out. The player drives with two levers on the screen (forward and back, and steering):
// the car is a rigid body pushed along its forward direction and turned by a torque. Coins come one after
// another at random spots, each for a while; driving through one collects it. When the last coin has come
// and gone the run is complete: the run-count objective counts a run, the game waits and closes itself, and
// the coins collected are paid on leaving. Leaving before the run is complete pays nothing.
#include <string>
#include <vector>

#include "care/game_toy.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "input/following_gesture.h"
#include "minigames/minigame_action.h"
#include "scene/easer.h"

namespace engine {
class Animation;
class AnimationState;
class AudioSource;
class BoxCollider;
class Camera;
class Collider;
class Rigidbody;
class TemplateResource;
struct Gesture;
}  // namespace engine

namespace game {

class CarAction;
class Coin;
class DropArea;
class HelpSlides;
class ObjectiveCar;
class ObjectsData;
class PlayAnimation;
class PushableGUI;
class TextMonitor;

// One lever: a knob on a pivot whose clip swings it from one end (0) through the middle (0.5) to the other
// end (1). A finger that starts on the lever's area moves it along the pad's axis; released, it springs back
// to the middle. `value` is the lever's output, 0.5 at rest.
class CarPad : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CarPad>& b);

  enum class Orientation { Vertical = 0, Horizontal = 1 };

  // Configured.
  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<engine::Collider> dragCollider;  // the knob
  engine::Ref<engine::Object> center;          // the pivot
  engine::Ref<engine::Animation> animationPad;
  Orientation orientation = Orientation::Vertical;
  bool invertAxis = false;
  bool invertOutput = false;  // the two ends swap; the middle stays 0.5
  float returnParamPerSecond = 2;
  engine::Ref<DropArea> area;  // where a swipe must start

  // Run time.
  float value = 0.5f;
  float currentPosition = 0.5f;
  bool canSwipe = false;
  bool blockSwipe = false;  // while set, a swipe start re-centres the lever and moves are dropped
  int swipeIndex = -1;      // the finger being followed
  engine::Vec2 basePoint{0}, startingPoint{0}, gestureStartPosition{0};
  float scaleFactor = 0, inverseAngle = 0;

  // The lever at p (0 ... 1): the clip shown there and the output set.
  void setPosition(float p);
  // The lever moved to match a screen offset from the middle's knob point.
  void setFromOffset(engine::Vec2 offset);
  void calibrate();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // The input stack's drag capability: the pad follows the gesture library itself, so nothing to do here.
  void drag(const FollowingGesture::DragInfo&) override {}

  void onSwipeStart(const engine::Gesture& g);
  void onSwipe(const engine::Gesture& g);
  void onSwipeEnd(const engine::Gesture& g);

 private:
  engine::AnimationState* padState();
  engine::Vec2 knobScreenPoint();
  float along(engine::Vec2 v) const { return orientation == Orientation::Horizontal ? v.x : v.y; }
  void listen(bool on);
  engine::Routine springBack();
  bool listening_ = false;
};

// The drivable car, made from a template for each run.
class CarInGame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CarInGame>& b);

  // Configured.
  engine::Ref<engine::Object> destroyIt;  // the root removed at the end; none: this object
  engine::Ref<engine::Object> babyPosition, cameraPosition;
  engine::Ref<engine::AudioSource> coinSound, hitSound, carSound;
  float minVolume = 0, maxVolume = 1;
  float minPitch = 0.9f, maxPitch = 1.1f;
  EaserEase pitchCurve = EaserEase{}, volumeCurve = EaserEase{};
  float maxForce = 1;
  float maxSpeed = 1;   // limit of the per-frame displacement used for the wheels' spin
  float maxAngle = 30;  // front wheels at full steering, degrees
  float wheelRadiusMultiplier = 1;
  std::vector<engine::Ref<engine::Object>> wheels;
  std::vector<engine::Ref<engine::Object>> anteriorWheelsRotation;
  engine::Ref<engine::Object> forwardReference, wheelReference;
  engine::Ref<engine::Object> wheelCenter, wheelRadiusRef;
  float minHitSpeed = 1;
  engine::Ref<engine::Rigidbody> rigidBody;
  float angularSpeedMultiplier = 0.01f;
  float angularDrag = 10, drag = 10;
  engine::Ref<engine::Object> centerOfMass;

  // Run time.
  engine::Ref<CarAction> carAction;
  engine::Ref<TextMonitor> monitor;
  bool paused = false;
  float wheelRadius = 0;
  engine::Vec3 speed{0};  // the last frame's displacement
  engine::Ref<engine::BoxCollider> collider;

  int coins() const { return coins_; }
  // Never below 0; mirrored into the counter.
  void setCoins(int value);
  // From the help slides: the car (and its controller's coin clock) holds while they are open.
  void slides(bool currently);
  engine::Object* root() { return destroyIt ? destroyIt.get() : &object(); }

  void awake() override;
  void onEnable() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void drive();
  int coins_ = 0;
  engine::Ref<Coin> lastCoin_;
};

class CarAction : public MinigameController {
 public:
  using Base = MinigameController;
  static void describe(engine::TypeBuilder<CarAction>& b);

  // Configured (the frame's fields are MinigameController's).
  engine::Ref<ObjectiveCar> objective;
  std::string objectsDataString = "objects";
  engine::Ref<engine::Camera> camera;
  float fov = 80;
  engine::Ref<engine::Object> startPoint;
  engine::Ref<engine::Object> defaultCameraPosition;
  engine::Ref<TextMonitor> coinMonitor;
  int totalCoins = 20;
  std::vector<engine::Ref<PushableGUI>> pushableGUIs;
  engine::Ref<HelpSlides> slidesObject;
  float initialWait = 2;
  float waitAtEnd = 2;
  engine::Ref<CarPad> horizontalPad, verticalPad;
  std::vector<engine::Ref<engine::Object>> obstaclePlaces;
  std::vector<std::string> obstacles;
  float waitForCoins = 2;
  float timeForOneCoin = 10;
  float timeBetweenCoins = 2;
  std::vector<engine::Ref<engine::Object>> coinPlaces;
  std::shared_ptr<engine::TemplateResource> coin;

  // Run time.
  engine::Ref<CarInGame> currentCar;
  engine::Ref<engine::Object> oldParent;
  float oldFov = 60;
  std::vector<engine::Ref<engine::Object>> coinPositions;
  engine::Random r = engine::Random::fromClock();
  int currentCoin = 0;
  engine::Ref<engine::Object> currentCoinTransform;
  engine::Ref<engine::Object> babyPosition;
  bool inited = false;
  bool paused = false;
  double timeShowCoin = -1, timeHideCoin = -1, startSlidesTime = -1;

  // Makes the car from its template; it is driven from the next run on.
  void setup(const engine::TemplateResource& carTemplate);
  void startPlayAnimation(bool reverse);
  void endPlayAnimation(bool reverse);
  // The pause of the help slides: the levers blocked and the coin clock held.
  void slides(bool currently);
  // The shown coin has been taken.
  void getCoin();
  void setupHitAnimation();
  void showCoin();
  void hideCoin();
  // The game set up on the black screen (true) or taken down (false).
  void setup(bool show);
  engine::Routine animate();
  engine::Routine goBackLater();

  void awake() override;
  void lateUpdate() override;

 private:
  ObjectsData* objectsData();
  // The one pending coin call: its name and when it is due.
  void scheduleCoin(const char* name, double delay);
  void cancelCoin();
  void clearCoin();
  engine::Routine startGame();
  engine::Routine stopGame();
  std::string pendingCoin_;
  double pendingDue_ = -1;
  double pausedRemaining_ = -1;  // the pending call's time left when the pause began
  engine::Vec3 oldPosition_{0};  // the camera's local pose before the game
  engine::Quat oldRotation_ = engine::maths::identity();
};

// The games-slot toy: loads the car's template into the controller and plays the entry.
class Car : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<Car>& b);

  engine::Ref<PlayAnimation> playAnimation;
  engine::Ref<CarAction> carAction;
  std::string car;  // resource name of the car's template

  void init(SlotPositioningGames* slot) override;
};

}  // namespace game
