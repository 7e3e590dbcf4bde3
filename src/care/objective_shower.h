#pragma once
// The announcement card of a paying objective. Each announcing objective has its own ObjectiveShower (what the
// card shows: textures, texts, timing, language variants); all of them show on one shared card object, the
// ObjectiveShowerProxy, which carries the renderers, the animator's clip events and the tap.
//
// A card is idle (disabled) until the objectives engine's card routine enables it. It then claims the proxy,
// waits `delay` seconds, plays its intro (only `skipInputs` work), waits for a tap (only `inputs` work), plays
// its end while its icon flies to the target and shrinks to nothing (no input works), and disables itself,
// giving the inputs back. A card disabled or destroyed before its end (its scene unloading, its object
// hidden) gives the inputs and the proxy back at once and cancels its pending show.
#include <memory>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Texture;
}  // namespace engine

namespace game {

class InputObject;
class InputStack;
class Objective;
class ObjectiveShower;
class SyncronizeOverText;

// The objects shown with a card for one language.
class ObjectiveShowerLanguage : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectiveShowerLanguage>& b);
  std::string language;                             // a language's code; "" is the default variant
  std::vector<engine::Ref<engine::Object>> showed;  // shown while the card is up
};

// The shared card: its renderers and elements, the animator's clip events and the tap, all forwarded to the
// card on it now.
class ObjectiveShowerProxy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectiveShowerProxy>& b);

  engine::Ref<ObjectiveShower> shower;  // the card on the proxy now; none when idle
  engine::Ref<engine::Renderer> icon, coins, points;
  engine::Ref<engine::Object> coinsElement;
  engine::Ref<engine::Object> coinsPos, pointsPos;   // the elements the cards place along x
  std::vector<engine::Ref<engine::Object>> objects;  // shown while a card is up
  float position = 0;                                // the fly progress 0..1, animated by the end clip
  float lastPosition = 0;
  EditorEvent<> OnSentAway;  // raised when a tap sends the current card's objective away (its closing starts)

  // Clip events, forwarded to the current card.
  void animationEnded();
  void endAnimationEnded();
  // The tap on the card, the card's posted action and the press of a button on it: act() on the current card.
  void act();
  void posted() { act(); }
  void ActionSelected() { act(); }

  // Once at creation the current position is taken as seen.
  void awake() override;
  // After the animation phase: a changed position goes to the current card.
  void lateUpdate() override;
};

class ObjectiveShower : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectiveShower>& b);

  // Configured.
  engine::Ref<ObjectiveShowerProxy> proxy;             // the shared card
  engine::Ref<engine::Animator> anim;                  // the card's animator
  std::string animName, endAnimName;                   // its states of the intro and of the end
  std::vector<engine::Ref<engine::Object>> showed;     // shown while the card is up
  std::vector<engine::Ref<engine::Object>> hideAtEnd;  // hidden when the card ends
  std::vector<engine::Ref<InputObject>> skipInputs;    // the only inputs that work during the intro
  std::vector<engine::Ref<InputObject>> inputs;        // the only inputs that work after it (the card's tap)
  std::string icon, coins, points;                     // texture resources put on the card
  bool showCoins = false;
  float coinsPos = 0, pointsPos = 0;  // local x of the card's coins and points elements
  engine::Ref<SyncronizeOverText> syncronizer;
  std::string baseString;  // the key given to the card's text
  std::string objectiveName;
  std::string specificBaseName = "ShowerName";
  std::string specificBaseNameParameter = "ShowerNameParameter";
  engine::Ref<engine::AudioSource> sound;      // played with the intro
  float delay = 0;                             // seconds from enabling to showing
  engine::Ref<engine::Object> targetIcon;      // the icon that flies at the end
  engine::Ref<engine::Object> targetPosition;  // its x and y: the fly target in screen fractions
  engine::Ref<engine::Camera> referenceCameraTargetIcon;

  // Run time.
  engine::Ref<ObjectiveShowerLanguage> languageVariant;  // chosen at creation; none without variants
  bool ended = false;                                    // the intro has finished

  // Enables the card; the engine's card routine calls it.
  void show() { setEnabled(true); }
  // True while the card is up (enabled on an active object).
  bool terminated() const { return isActiveAndEnabled(); }
  // Its show has begun (after the delay) and it has not been taken down.
  bool showing() const { return shown_; }
  // Starts showing: the intro, its inputs and its sound.
  void Show();
  // The tap: before the intro's end it skips to it, after it the end starts.
  void act();
  void posted() { act(); }
  void animationEnded();
  void endAnimationEnded();
  // Moves and shrinks the icon along the flight (0: at its start, 1: at the target, at scale 0).
  void setupPosition(float t);
  // Records the icon's start and works out its target.
  void setupBasePosition();
  // Puts the icon back where it was recorded.
  void resetPosition();
  // Shows (true) or takes down (false) the card's content.
  void setup(bool show);

  // Chooses the language variant and finds the scene's input stack.
  void awake() override;
  // Claims the proxy and publishes the objective's name; Show() at once or after `delay`.
  void onEnable() override;
  // Before the end: gives back what the card holds.
  void onDisable() override;

 private:
  InputStack* inputStack();
  std::shared_ptr<engine::Texture> texture(const std::string& name);
  void setTexture(engine::Renderer* r, const std::string& name);
  void placeElement(engine::Object* o, float x);
  // setup(false); the memory-cleaning pass only with `clean` (a card cut short may be going with its scene).
  void takeDown(bool clean);
  // Takes the content down, gives the proxy back and puts the icon back.
  void release(bool clean);

  engine::Ref<InputStack> inputStack_;
  bool shown_ = false;   // Show() ran and the card has not been taken down
  bool ending_ = false;  // the end has started
  bool recorded_ = false;
  engine::Vec3 iconStart_{0}, iconScale_{1}, iconTarget_{0};
};

// Hides an object while an objective is inactive (a book row, a button of an activity the baby is too young
// for): checks every `checkingTime` seconds from its first activation, and again from each ForceUpdate().
// The loop runs on this object, so the target should not be this object or one of its parents.
class HideWithObjectiveInactive : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HideWithObjectiveInactive>& b);
  engine::Ref<engine::Object> target;
  static constexpr float kCheckingTime = 1;
  float checkingTime = kCheckingTime;  // seconds between checks
  engine::Ref<Objective> objective;

  // Restarts the check loop.
  void ForceUpdate();
  void start() override;

 private:
  engine::Routine check();
};

}  // namespace game
