#pragma once
// The crawl game on the room's crawling pad. The baby crawls along a path clip while a time bar at the foot
// of the screen shows how far it has come and how much of the game's time is gone. At random points of the
// path it falls and lies there until the player drags; then it gets up (or falls again where a point holds
// more falls) and crawls on. Reaching most of the path counts one run on the crawl objective and closes the
// game a moment later; running out of time closes it without a win.
#include <memory>
#include <string>
#include <vector>

#include "engine/maths.h"
#include "engine/random.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/texture.h"
#include "input/drag_gesture.h"
#include "minigames/minigame_action.h"

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

namespace game {

class InputSpecialization;
class ObjectiveCrawling;

// Tells the crawl game that the player has made a drag: one that began (its ping) and then ended.
class CrawlDragAction : public engine::Behaviour, public DragGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CrawlDragAction>& b);

  bool currentAction = false;    // a drag has begun
  bool completedAction = false;  // a drag has ended after that

  // The scene's drag gesture must send its pings, or no drag is ever counted.
  void drag(const DragGesture::DragInfo& info) override;
};

class CrawlAction : public MinigameController, public engine::IImmediateGui {
 public:
  using Base = MinigameController;
  static void describe(engine::TypeBuilder<CrawlAction>& b);

  // A point of the path where the baby falls, in seconds of the path clip, and how often it falls there.
  struct FallPoint {
    float time = 0;
    int falls = 1;
  };

  // Configured (the frame's fields are MinigameController's; the seats replace its single seat).
  std::vector<engine::Ref<engine::Object>> targets;  // the seats, one picked at random
  engine::Ref<ObjectiveCrawling> objective;
  std::string animationName;            // the path clip on `anim`
  engine::Ref<engine::Animation> anim;  // carries the baby along the path
  float initialWait = 2;                // seconds on all fours before crawling, added to fadeTime
  std::shared_ptr<engine::Texture> bar, babyIndicator, timeIndicator;
  float barSize = 0.1f;                         // bar height, share of the screen height
  float barPosition = 0.8f;                     // the bar's vertical centre, share of the screen height from the top
  float realIndicatorWidthStartMultiplier = 0;  // share of the indicator kept inside the bar at the left end
  float realIndicatorWidthStopMultiplier = 1;   // the same at the right end
  float gameLength = 120;                       // seconds of the time bar
  float minimumInitialWaitForFalling = 10, maximumInitialWaitForFalling = 20;  // the first fall point
  float minimumWaitForFalling = 10, maximumWaitForFalling = 20;                // between fall points
  int minimumFallings = 10, maximumFallings = 15;       // total falls drawn in [minimum, maximum)
  int maximumFallingsPerTime = 3;                       // most falls at one point
  float gamePartLength = 0.95f;                         // share of the path that wins
  float gameFallPartLength = 0.9f;                      // share of the path holding the fall points
  float gameBarLength = 1;                              // share of the path shown as the full bar
  float gameFinishPartLength = 0.95f;                   // share of the path at which the game closes itself
  float firstFallingWaitTime = 1;                       // seconds of the first fall at a point
  float nextFallingWaitTime = 1;                        // seconds of each further fall there
  float restartWait = 1;                                // seconds of getting up
  float waitAtEnd = 1;                                  // seconds between closing and going back
  float speed = 1;                                      // whole paths per second of crawling, before easing
  float interpolationSpace = 1, interpolationTime = 1;  // the easing from rest after each start
  engine::Ref<CrawlDragAction> action;
  engine::Ref<InputSpecialization> input;  // enabled only while the game runs
  std::string objectsDataString;
  bool terminateSlides = false;  // set by the help slides while they show; not read by the game

  // Run time.
  engine::Random r = engine::Random::fromClock();
  bool showBars = false;
  engine::Rect barRect, indicatorRect;
  float indicatorMinX = 0, indicatorMaxX = 0;
  double startTimeOfGame = 0;
  float currentPosition = 0;  // the path's normalised time
  bool canGoBack = false;     // the game may still close itself
  bool success = false;       // the win was counted
  bool ended = true;
  bool gameStarted = false;
  std::vector<FallPoint> fallPoints;  // this game's, in path order

  // From the entry animation (false on the way in, true on the way out).
  void startPlayAnimationUse(bool reverse);
  void endPlayAnimationUse(bool reverse);
  // The game's objects and input on (or off) and the help silenced (or given back).
  void setup(bool show);
  // Writes the crawl flags into the baby's state (up and down together: falling again).
  void changeState(bool crawling, bool crawlingUp, bool crawlingDown, bool crawlingStop);
  // The same, then waits `time` seconds.
  engine::Routine changeState(float time, bool crawling, bool crawlingUp, bool crawlingDown, bool crawlingStop);
  // The easing of the path from rest: rises with zero slope, reaches interpolationSpace at interpolationTime
  // with slope 1 and goes on at slope 1.
  float interpolate(float t) const;
  // The path routine.
  engine::Routine animate();
  // The closing routine: the game may no longer close itself; after waitAtEnd it goes back to the room.
  engine::Routine goBackLater();
  // The fall points along a path of `length` seconds and the falls shared among them.
  void drawFallPoints(float length);

  void awake() override;
  void onGUI(engine::ImmediateGui& gui) override;

 private:
  engine::Routine startGame();
  engine::Routine stopGame();
  void layoutBar();
  engine::AnimationState* pathState();
  void winChecks(float position);
};

}  // namespace game
