#pragma once
// The rocking chair. Placed in a room games slot, the toy makes the chair model from its template and plays
// its entry; behind a fade the baby is seated in the chair and the player rocks it by tilting the phone: the
// swing is a damped, clamped spring around the rest position 0.5 of the chair's rocking clip. While it swings,
// the chair's coins are shown one at a time for a while each; swinging far enough towards the shown coin
// collects it. Once every coin has come and gone the chair's objective is done, and the coins collected are
// committed when the player leaves (leaving earlier pays nothing for the visit). The back control closes it.
#include <memory>
#include <string>
#include <vector>

#include "care/game_toy.h"
#include "engine/random.h"
#include "minigames/minigame_action.h"

namespace engine {
class Animation;
class AnimationState;
class AudioSource;
class TemplateResource;
}  // namespace engine

namespace game {

class Objective;
class PlayAnimation;
class PushableGUI;
class RockingChairAction;
class TextMonitor;

// Marks one coin of the chair model: at the front or at the back end of the swing, and how far the swing
// must reach towards that end to collect it.
class RockingChairCoin : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RockingChairCoin>& b);

  bool front = false;
  float coinPosition = 0.9f;
};

// On the chair model: the parts the controller works with.
class RockingChairInGame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RockingChairInGame>& b);

  int rocker = 0;                            // the value given to the baby's rocker flag
  engine::Ref<engine::Object> babyPosition;  // the seat
  engine::Ref<engine::Animation>
      rockingAnimation;  // its clip runs from one end (0) through rest (0.5) to the other (1)
  std::vector<engine::Ref<RockingChairCoin>> coins;
};

class RockingChairAction : public MinigameController {
 public:
  using Base = MinigameController;
  static void describe(engine::TypeBuilder<RockingChairAction>& b);

  // One scheduled coin: the wait before it is shown and how long it stays.
  struct Coin {
    RockingChairCoin* coin = nullptr;
    float time = 0;
    float duration = 0;
  };

  // Configured (the frame's fields are MinigameController's; the way back is taken at each entry).
  engine::Ref<Objective> objective;
  float coinsStartTime = 5;  // seconds from the start of rocking before the first coin's wait begins
  float coinsWaitTimeMin = 1, coinsWaitTimeMax = 3;
  float coinsDurationTimeMin = 3, coinsDurationTimeMax = 7;
  engine::Ref<engine::Object> targetPosition;          // where the chair model is put in the room
  std::vector<engine::Ref<PushableGUI>> pushableGUIs;  // room buttons off while rocking
  float accelerationMultiplier = 1;
  float accelerationLimit = 0.1f;  // the tilt is clamped to +- this
  float smoothPower = 0.3f;        // low-pass weight of the previous tilt
  float proportionalConstant = 1;  // spring back to rest
  float globalAccelerationLimit = 1;
  float globalSpeedLimit = 0.3f;
  float friction = 0.15f;  // share of the swing lost per second
  engine::Ref<TextMonitor> coinMonitor;
  engine::Ref<engine::AudioSource> coinSound;

  // Run time.
  engine::Ref<engine::Object> rockingChairBase;  // the chair model made from the template
  engine::Ref<RockingChairInGame> currentRockingChair;
  engine::Ref<engine::Animation> rockingAnimation;
  float position = 0.5f;   // the swing, 0.5 at rest
  float speed = 0;         // of the swing, per second
  bool withCoins = false;  // coins count in this visit
  engine::Random r = engine::Random::fromClock();

  // Makes the chair model from the template and keeps it off until the game starts.
  void setup(const engine::TemplateResource& chairTemplate);
  // From the entry animation: the stop routine on the way out; the start routine when the way in ends.
  void startPlayAnimation(bool reverse);
  void endPlayAnimation(bool reverse);
  // The room set aside (or back) and the baby's rocking flags.
  void setup(bool show);
  void changeState(bool show);
  // The swing put at p: the rocking clip shown at that normalised time.
  void setupPosition(float p);
  // Minus the x part of the device's acceleration.
  float currentAccelerometer();
  void goBackLater();
  // The coin schedule: the chair's coins in a random order, each with its wait and its stay drawn.
  std::vector<Coin> coins();
  // The rocking routine.
  engine::Routine anim();

  void awake() override;

 private:
  engine::AnimationState* rockingState();
  engine::Routine startGame();
  engine::Routine stopGame();
};

// The games-slot toy: loads the chair's template into the controller and plays the entry.
class RockingChair : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<RockingChair>& b);

  engine::Ref<PlayAnimation> playAnimation;
  engine::Ref<RockingChairAction> rockingChairAction;
  std::string rockingChair;  // resource name of the chair's template

  void init(SlotPositioningGames* slot) override;
};

}  // namespace game
