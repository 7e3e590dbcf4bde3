#pragma once
// The high chair: a meal. The player loads the spoon over the plate and brings it to the baby's mouth; the
// baby eats the spoonful or refuses it at random, with a chance that grows with its appetite. A drink from the
// cup, a toy given in the high chair and a feeding garment each raise the appetite once. Enough spoonfuls
// eaten before the spoons run out win the meal, which counts on the high-chair objective; either way the game
// closes itself a moment after the last spoon. The appetite bar and the spoons left are drawn on screen.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "care/child_animation_on_drag.h"
#include "care/game_toy.h"
#include "engine/random.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/texture.h"
#include "input/following_gesture.h"
#include "minigames/minigame_action.h"
#include "scene/easer.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class Renderer;
}  // namespace engine

namespace game {

class AreaSelector;
class CharacterManageDresses;
class ChildAnimationOnDragSpoon;
class ChildAnimationOnDragWater;
class DropArea;
class InputObject;
class ObjectViewer;
class ObjectViewerInfo;
class ObjectiveHighChair;

class HighChairAction : public MinigameController, public engine::IImmediateGui {
 public:
  using Base = MinigameController;
  static void describe(engine::TypeBuilder<HighChairAction>& b);

  // Configured (the frame's fields are MinigameController's).
  engine::Ref<engine::Object> target;  // the seat in the high chair
  engine::Ref<ObjectiveHighChair> objective;
  bool contractBarsAtStart = false;
  std::string objectsDataString = "objects";
  float barSize = 0.1f;      // the bar's width, share of the screen width
  float barPosition = 0.8f;  // its vertical centre, share of the screen height from the top
  std::shared_ptr<engine::Texture> bar, overlay, indicator, spoonLife;
  float heightCorrector = 0.25f;
  std::vector<std::shared_ptr<engine::Texture>> spoonsNumbers;  // one per spoonful eaten; count - 1 wins
  float relativeYForMiniSpoons = 0;
  std::vector<float> relativeXsForMiniSpoons;  // one per spoon of a meal
  float spoonSize = 0.1f;
  float indicatorSize = 0.1f;
  EaserEase bonusCurveIn = EaserEase::InSine, bonusCurveOut = EaserEase::InSine;
  EaserEase eatCurveIn = EaserEase::InSine, eatCurveOut = EaserEase::InSine;
  EaserEase initialHungryCurveIn = EaserEase::InSine, initialHungryCurveOut = EaserEase::InSine;
  float eatCenter = 20, eatHalfSize = 10;
  float initialHungryCenter = 20, initialHungryHalfSize = 10;
  std::vector<engine::Ref<engine::Object>> objectsToPlay;  // plate, cup and spoon
  engine::Ref<engine::Animation> plate;                    // its clip shows the share of the meal eaten
  engine::Ref<ChildAnimationOnDragWater> water;
  std::vector<engine::Ref<ObjectViewer>> viewers;  // while one is open the meal is not drawn
  float goBackDelay = 2;

  // Run time.
  float hungry = 0;  // the appetite, 0 to 100
  int spoons = 0;    // spoonfuls eaten
  int spoonsGiven = 0;
  float bonuses = 0, permanentBonuses = 0;
  std::set<const ObjectViewerInfo*> givenBonuses, givenStableBonuses;
  bool showBars = false;
  engine::Rect barRect;
  std::vector<engine::Rect> miniSpoonRects;
  float indicatorMax = 0;
  engine::Ref<CharacterManageDresses> dresses;
  bool mealOver = false;  // the last spoon was offered

  // From the entry animation: false on the way in, true on the way out.
  void startPlayAnimation(bool reverse);
  void endPlayAnimation(bool reverse);
  // One spoonful offered; true when eaten.
  bool tryToEat();
  // The item's bonus, once per spoonful (or per meal); false when it was already given.
  bool addBonus(ObjectViewerInfo* item);
  bool addGivenBonus(ObjectViewerInfo* item);
  // The plate's clip shown frozen at normalised time t.
  void setupPlate(float t);
  // A value around center within halfSize, each half shaped by its curve.
  float generateRandomPointInCurve(EaserEase inCurve, EaserEase outCurve, float center, float halfSize);
  // The first feeding garment the baby wears gives its bonus; then the garments are locked for the meal.
  void updateDresses();
  float getBar() const { return hungry; }
  float showedHungry() const { return hungry / 100; }
  void initialBar();
  // The room's objects off and the meal's on (or back), the help silenced (or given back).
  void setup(bool show);
  int spoonsCount() const { return static_cast<int>(relativeXsForMiniSpoons.size()); }
  int spoonsToWin() const { return static_cast<int>(spoonsNumbers.size()) - 1; }

  void awake() override;
  void onGUI(engine::ImmediateGui& gui) override;

 private:
  engine::Routine startGame();
  engine::Routine stopGame();
  engine::Routine closing();
  void layout();
  void listenToDresses(bool listen);
  engine::Random& random();
  std::optional<engine::Random> r_;  // seeded at its first draw
  bool listening_ = false;
};

// One crumb falling from the spoon over the baby.
class DropSpoon : public Drop {
 public:
  using Base = Drop;
  static void describe(engine::TypeBuilder<DropSpoon>&) {}

  engine::Ref<ChildAnimationOnDragSpoon> spoon;  // the spoon it fell from

 protected:
  void expire() override;
};

// Shared by the spoon and the cup: the object follows the finger at a depth in front of the drag camera,
// smaller, and goes back to its rest place when let go.
class FollowFinger {
 public:
  engine::Vec3 restPosition{0}, restScale{1};
  engine::Vec3 screenPosition{0};
  int originalLayer = 0;

  void begin(engine::Object& o, engine::Camera* camera, float targetSize, int layer);
  void follow(engine::Object& o, engine::Camera* camera, engine::Vec2 delta, float depth) const;
  void end(engine::Object& o) const;
};

class ChildAnimationOnDragSpoon : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChildAnimationOnDragSpoon>& b);

  engine::Ref<DropArea> faceArea, plateArea;
  engine::Ref<engine::Object> child;
  engine::Ref<engine::Camera> dragCamera;
  float targetDepth = 0;
  float targetSize = 0.2f;
  float dropMinTime = 0.2f, dropMaxTime = 1;
  engine::Ref<engine::Renderer> foodMesh;
  engine::Ref<DropSpoon> drop;
  int spoonLayer = 5;
  engine::Ref<HighChairAction> highChair;
  engine::Ref<engine::AudioSource> sound;  // played when the spoon is loaded; may be absent

  // Run time.
  bool inPlate = false;  // loaded
  bool started = false;
  bool inDrop = false;  // over the face with food
  bool face = false;    // the baby was told the spoon is at its mouth
  engine::Vec2 currentPosition{0};
  std::vector<engine::Ref<DropSpoon>> drops;
  FollowFinger follow;

  void drag(const FollowingGesture::DragInfo& info) override;
  void removeDrop(DropSpoon* d);
  void destroyDrops();

  void awake() override;
  void onDestroy() override;

 private:
  engine::Routine crumbs();
  void setReady(bool ready);
  CharacterBase* characterBase();
  engine::Random& random();
  std::optional<engine::Random> r_;
};

class ChildAnimationOnDragWater : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChildAnimationOnDragWater>& b);

  engine::Ref<DropArea> babyArea;
  engine::Ref<engine::Object> child;
  engine::Ref<engine::Camera> dragCamera;
  float targetDepth = 0;
  float targetSize = 0.2f;
  engine::Ref<InputObject> water;  // the cup's input
  engine::Ref<engine::Object> waterReference, waterMinimum, waterMaximum;
  std::vector<float> waterLevels;  // the surface after each drink, from full
  engine::Ref<ObjectViewerInfo> info;
  engine::Ref<HighChairAction> highChair;
  engine::Ref<AreaSelector> dispatcher;
  engine::Ref<engine::Object> babyTransform;
  std::vector<std::string> hiddenAnimations;  // the baby's drinking clips
  std::vector<engine::Ref<engine::Renderer>> targetsHidden;
  int spoonLayer = 5;

  // Run time.
  int currentLevel = 0;
  bool started = false;
  bool inDrop = false;
  bool baby = false;  // the cup is over the baby
  FollowFinger follow;

  void drag(const FollowingGesture::DragInfo& info) override;
  // The cup full again.
  void reset();
  void babyAnimationEnded(const std::string& animationName);
  bool waterLeft() const { return currentLevel + 1 < static_cast<int>(waterLevels.size()); }

 private:
  void placeSurface();
  void showTargets(bool shown);
};

// A toy for the high chair, placed through a room games slot: the baby plays and its appetite rises.
class FeedGame : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<FeedGame>& b);
  enum class GameType { Ball = 0, Keys = 1, Rattle01 = 2, Rattle02 = 3, Car = 4 };

  engine::Ref<engine::Object> baby;
  engine::Ref<HighChairAction> highChairAction;
  engine::Ref<ObjectViewerInfo> objectViewerInfo;
  GameType gameType = GameType::Ball;

  void start(SlotPositioningGames* slot) override;
};

}  // namespace game
