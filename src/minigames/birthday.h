#pragma once
// The birthday party. Once the baby is old enough the room's script shows the birthday button in place of
// another button; its click runs the party as one routine: behind a fade the room is set aside and the party
// set shown around the baby, the camera moves in, and the player is led through six tasks, each waiting for
// one signal (a photo, the whistle, a photo, two presents dragged onto the baby and unwrapped, a photo and
// the candle). Then the camera moves back, the room returns and the party pays: a gift item, coins, parent
// points and the saved mark that the birthday has been had. The back key leaves the party outside its fades
// and camera moves, without rewards; the offer then stands again.
#include <optional>
#include <string>
#include <vector>

#include "controls/trigger_action_sprite.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"
#include "scene/back_stack.h"

namespace engine {
class Animation;
class AudioSource;
class Light;
class SphereCollider;
}  // namespace engine

namespace game {

class BabyStatusData;
class BackgroundAudio;
class ButtonInput;
class ButtonShot;
class CharacterBase;
class FullscreenFade;
class GenerateChildren;
class GiftAction;
class GUIInfo;
class InputObject;
class InputStack;
class MoveHandBase;
class MyButton;
class ObjectiveManager;
class ObjectiveShower;
class ObjectViewer;
class ObjectViewerInfo;
class SwapScene;
class TextMonitor;
class TouchSpriteManager;

// One present: where the gift viewer shows it, the hints while it waits, the item it holds and its wrapped
// and unwrapped models.
class BirthdayPackAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BirthdayPackAction>& b);

  engine::Ref<engine::SphereCollider> reference;
  engine::Ref<engine::Object> icons;
  engine::Ref<ObjectViewerInfo> giftObject;
  engine::Ref<engine::Object> giftPack;
  engine::Ref<engine::Object> gift;

  // Run time: the viewer's own reference while the present's stands in for it.
  engine::Ref<engine::SphereCollider> oldRef;
  bool oldRefSetup = false;
};

class BirthdayAction : public engine::Behaviour, public IBackStack, public TriggerActionSprite::Act {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BirthdayAction>& b);

  // ---- Configured ----
  std::string babyStatusDataString = "babyStatus";
  engine::Ref<MyButton> otherButton;  // hidden while the offer stands
  std::vector<engine::Ref<engine::Object>> hideObjects;
  std::vector<engine::Ref<engine::Object>> showObjects;
  engine::Ref<engine::Animation> zoomCamera;
  std::string zoomAnimation;  // the camera clip's name
  engine::Ref<FullscreenFade> fadeCamera;
  float fadeTime = 1;
  float initialWait = 5;                               // seconds before the camera moves in
  std::vector<engine::Ref<BirthdayPackAction>> gifts;  // the first two are the presents, in order
  engine::Ref<engine::Object> baby;
  engine::Ref<engine::Object> startPosition, endPosition;  // the baby's place in the room and at the party
  engine::Ref<GenerateChildren> generateChildren;
  float timeWhenDoGifts = 0;  // the time of day, in seconds, at which the room's light is held
  engine::Ref<TextMonitor> coins;
  engine::Ref<ObjectViewerInfo> endGift;
  int endCoins = 0;
  engine::Ref<TextMonitor> parentPoints;
  int endParentPoints = 0;
  engine::Ref<BackgroundAudio> backgroundAudio;
  engine::Ref<engine::AudioSource> baseAudio;  // the party music
  engine::Ref<MoveHandBase> buttonShotHand;
  engine::Ref<ButtonShot> buttonShot;
  std::vector<engine::Ref<InputObject>> inputs;  // the only inputs served during the party
  engine::Ref<TouchSpriteManager> wristleManager;
  engine::Ref<InputObject> wristleInput;
  engine::Ref<engine::Object> wristle;
  float waitHappy = 5;  // seconds of joy after each present
  engine::Ref<GiftAction> giftAction;
  engine::Ref<ButtonInput> giftExpander;
  std::vector<engine::Ref<engine::Object>> extraReceiversGift;
  engine::Ref<ObjectViewer> viewerGifts;
  engine::Ref<engine::Object> candle;
  engine::Ref<InputObject> candleInput;
  engine::Ref<engine::Object> cakeIcons;
  float waitCandle = 2;
  float waitEnding = 5;
  engine::Ref<ObjectiveShower> shower;

  // ---- Run time ----
  bool done = false;    // the party has been started
  bool inback = false;  // leaving through the back key
  bool _step = false;   // the signal of the current task
  engine::Ref<ObjectiveManager> objectiveManager;
  engine::Ref<SwapScene> scene;
  engine::Ref<InputStack> inputStack;
  engine::Ref<BackStack> backStack;
  engine::Ref<CharacterBase> character;
  engine::Ref<GUIInfo> guiInfo;
  bool paid = false;  // the last ending paid the rewards

  // What the party waits for now, for the transcript: "photo", "whistle", "present 1", "present 1 viewer",
  // "present 2", "present 2 viewer", "candle"; empty between tasks.
  const std::string& currentTask() const { return currentTask_; }

  // "ButtonClicked": starts the party unless it runs or is being left.
  void ButtonClicked();
  // The task signals.
  void step();                // the candle tapped
  void shot();                // a photo taken
  void draggedObject();       // a present dragged onto the baby
  void act() override;        // the whistle sprite tapped
  void objectRectractShow();  // the gift viewer closed
  // The back key: leaves the party without rewards.
  bool back() override;

  // The baby's party pose: waitGame 0 or 1 picks a waiting pose, -1 none.
  void setupBabyAnimation(int waitGame, bool open, bool wirstle, bool candle);
  void changeLight(bool lighted, float seconds);
  void setupAudio(engine::AudioSource* source, float nextPause);

  void onEnable() override;

 private:
  engine::Routine party();
  engine::Routine stopBirthday();
  engine::Routine setup(bool show);
  engine::Routine fade(bool fadeIn);
  engine::Routine playCamera(bool back);
  engine::Routine waitStep(const char* task);
  engine::Routine setupShot();
  engine::Routine setupWristle();
  engine::Routine setupGift(BirthdayPackAction* pack, int number);
  engine::Routine setupCandle();
  void resetPack(BirthdayPackAction& pack);
  void updateGUIInfo();
  void take();
  BabyStatusData* status();

  std::string currentTask_;
};

// The candle on the cake: a tap on it is the candle task's signal.
class BirthdayCandle : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BirthdayCandle>& b);

  engine::Ref<BirthdayAction> birthdayAction;

  void act() override;
};

// A flickering light: each frame its colour and intensity move towards fresh random points between two ends,
// keeping a share of the previous factor.
class ManipulateFlameBirthday : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ManipulateFlameBirthday>& b);

  engine::Color colorA{1, 1, 1, 1}, colorB{1, 1, 1, 1};
  float lightA = 0, lightB = 0;
  float oldColorWeight = 0.2f;
  float oldLightWeight = 0.2f;

  // Run time.
  float colorFactor = 0, lightFactor = 0;
  // Seeded when the flame is first active, so that a room loading with the flame off draws no seed.
  std::optional<engine::Random> random;

  void start() override;
  void update() override;

 private:
  engine::Ref<engine::Light> light_;
};

}  // namespace game
