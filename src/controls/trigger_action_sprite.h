#pragma once
// In-scene sprite buttons: hint sprites over objects the player can tap (the light, the birthday table, an
// activity's entry). ManageSpriteInScene is one sprite, shown while it is enabled and its synchronisation
// matches; TriggerActionSprite makes a sprite a tap target that runs the action of a configured object;
// TouchSpriteManager owns a group of sprites, wakes them on its second enabling and hides them when one is
// tapped. A sprite is placed once over the screen point of its parent (or of a screen-space picture), and
// while it shows its animator replays the hint from the start and its captions (ManageTextWithSprite) wobble.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"

namespace engine {
class Animator;
class Camera;
class Renderer;
class RichText;
class ScreenPicture;
}  // namespace engine

namespace game {

class GUISync;
class Sequence;
class TouchSpriteManager;

// One sprite: while enabled and actived() its renderer and followers are on; disabled, they are off.
class ManageSpriteInScene : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ManageSpriteInScene>& b);

  // Components switched on and off with the sprite, found among its descendants (inactive ones included).
  class IAccessoryObject {
   public:
    virtual ~IAccessoryObject() = default;
  };

  engine::Ref<engine::Camera> refCamera;                  // projection camera; the main camera when unset
  float depth = 10;                                       // distance from the camera (or z) of the sprite
  float speed = -1;                                       // animator speed; negative keeps the animator's own
  float time = -1;                                        // seconds on after being enabled; negative: until disabled
  float nextTime = -1;                                    // when not negative, replaces `time` after the first showing
  std::vector<engine::Ref<engine::Behaviour>> followers;  // switched on and off with the sprite
  engine::Ref<GUISync> sync;                              // none: always actived
  engine::Ref<engine::ScreenPicture> reference;           // a picture whose screen position places the sprite

  // Run time.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Renderer> renderer;
  bool started = false;
  std::vector<engine::Ref<engine::Behaviour>> accessoryObjects;

  // No synchronisation (or a disabled one), or one that matches on an active object.
  bool actived() const;
  // The one-time placement over the parent's (or the reference picture's) screen point.
  void Setup();

  void awake() override;
  void start() override { Setup(); }
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Routine showing();
  void switchParts(bool on);
};

// A caption that shows with its sprite and wobbles: a few quick tilts, a pause, again.
class ManageTextWithSprite : public engine::Behaviour, public ManageSpriteInScene::IAccessoryObject {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ManageTextWithSprite>& b);

  engine::Vec2 delta{0, 1};     // offset from the sprite
  float rotationSpeed = 50;     // degrees per second
  float rotationAngle = 3;      // degrees of one tilt
  float initialWait = 0.5f;     // seconds before the first tilts
  float nextWait = 0.5f;        // seconds between rounds
  int numberOfRepetitions = 3;  // tilts per round; negative: for ever

  // Run time.
  float currentRotation = 0;
  engine::Ref<ManageSpriteInScene> manager;
  engine::Ref<engine::RichText> text;

  void onEnable() override;
  void onDisable() override;

 private:
  void setup();
  engine::Routine wobble();
  engine::Routine swing(bool clockwise, bool full);
  bool setUp_ = false;
};

class TriggerActionSprite : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TriggerActionSprite>& b);

  // What a tapped sprite runs: an activity's entry, the light switch, the birthday party.
  class Act {
   public:
    virtual ~Act() = default;
    virtual void act() = 0;
  };

  engine::Ref<engine::Object> obj;  // configured: the object whose Act runs

  // Run time, found when first active.
  engine::Ref<engine::Component> actComponent;  // the component implementing Act on obj
  engine::Ref<ManageSpriteInScene> sprite;      // the sprite on this object
  engine::Ref<TouchSpriteManager> manager;      // the manager among the parents

  // The tap: the manager hides its sprites; then, when the sprite is actived, the action runs.
  void act() override;

  void start() override;

 private:
  void find();
  bool found_ = false;
};

class TouchSpriteManager : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TouchSpriteManager>& b);

  // Configured.
  engine::Ref<Sequence> sequence;  // in its tutorial mode setup() does nothing
  float firstWait = 0;             // seconds from the waking enabling to the first showing
  bool startAsSecondTime = false;  // the first enabling already wakes the group

  // Run time.
  std::vector<engine::Ref<ManageSpriteInScene>> sprites;
  bool firstTime = true;
  bool completed = false;

  // Every sprite's enabled flag = on; nothing while the manager is not active and enabled, or in tutorial.
  void setup(bool on);
  // The manager's own area tapped: the sprites show again.
  void act() override { setup(true); }

  void onEnable() override;

 private:
  engine::Routine sleep();
  engine::Routine wake();
};

}  // namespace game
