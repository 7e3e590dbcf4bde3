#pragma once
// The source of typed events: once a frame each InputGenerator of an InputGeneratorChain reads the device's
// raw touches and accelerometer and turns them into InputTypes events (raw touches, taps counted in series,
// drags, two-finger roto-translate-scale gestures, tilts and the utility events cancel, revert and change),
// which it hands to the InputDispatcher on its own object.
#include <array>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/device/input.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/input_controller.h"

namespace game {

class InputDispatcher;

class InputGenerator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using Behaviour = InputTypes::RotoTranslateScaleInfo::Behaviour;
  static void describe(engine::TypeBuilder<InputGenerator>& b);

  // Configured.
  float touchInterTime = 0.5f;        // s after a release within which the next touch continues the tap series
  float touchRadius = 20;             // pixels
  float dragRadius = 5;               // pixels a touch moves before it becomes a drag
  float pressTime = 0.5f;             // s a touch is held before it becomes a drag
  float instantSpeedStrength = 0.9f;  // weight of this frame's speed against the running speed
  float rotationStrength = 1, translationStrength = 1, scaleStrength = 1;
  float minimumStrength = 1;  // the strength above which a two-finger gesture fixes its ranking

  // Run time.
  engine::Ref<InputDispatcher> dispatcher;  // on the same object
  float touchTime = 0;                      // clock time of the last touch start or release
  bool endTouch = true;
  int numTouches = 0;        // taps counted in the current series
  engine::Vec2 position{0};  // where the series' first touch went down
  engine::Vec2 dragStart{0};
  bool inDrag = false;
  engine::Vec2 speed{0};
  bool moved = false;
  float startTime = 0;
  bool multiTouch = false;     // a two-finger gesture runs
  bool endMultiTouch = false;  // it has ended while fingers remain
  std::optional<int> fingerId1, fingerId2;
  engine::Vec2 pos1{0}, pos2{0};  // positions of the previous frame
  engine::Vec2 startingPosition1{0}, startingPosition2{0};
  bool withBehaviours = false;     // the two-finger ranking is fixed
  InputTypes::TouchInfo oldTouch;  // the last completed tap
  InputTypes::Event lastTouchEvent;
  std::array<Behaviour, 3> initialBehaviours{Behaviour::None, Behaviour::None, Behaviour::None};
  InputTypes::RotoTranslateScaleInfo lastRotoTranslateScaleInfo;

  // The mask, or All when none.
  static int genMask(std::optional<int> mask) { return mask.value_or(InputTypes::All); }
  // One frame of generation; answers no mask.
  std::optional<int> step(std::optional<int> initialMask, float dTime);

  void awake() override;

 private:
  // Each dispatch hands the event to the dispatcher; the masked ones answer the dispatcher's mask.
  int dispatch(int type, std::any data, std::optional<int> mask);
  void logTouches(const std::vector<engine::Touch>& touches) const;
  void twoTouches(const engine::Touch& a, const engine::Touch& b, int& m, float now, float dTime);
  void oneTouch(const engine::Touch& t, int& m, float now, float dTime);
  void noTouch(int& m, float now);
  void manyTouches(int& m);
  // The strengths and the ranking of rotation, translation and scale.
  void rank(InputTypes::RotoTranslateScaleInfo& info);
};

class InputGeneratorChain : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputGeneratorChain>& b);

  bool multiTouchAtStart = true;
  std::vector<engine::Ref<InputGenerator>> generators;  // run in this order

  // The engine's multi-touch switch.
  bool multiTouch() const;
  void setMultiTouch(bool on);

  void awake() override;
  // Runs every active, enabled generator, each with the mask the one before it answered.
  void update() override;
};

}  // namespace game
