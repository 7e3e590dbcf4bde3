#pragma once
// In-scene sprite buttons: hint sprites over objects the player can tap (the light, the birthday table, an
// activity's entry). ManageSpriteInScene is one sprite, shown while it is enabled and its synchronisation
// matches; TriggerActionSprite makes a sprite a tap target that runs the action of a configured object;
// TouchSpriteManager owns a group of sprites, wakes them on its second enabling and hides them when one is
// tapped. Placement, animation and captions of the sprites are not built yet: a sprite shows by switching the
// renderer on its object.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"

namespace game {

class GUISync;
class Sequence;
class TouchSpriteManager;

// One sprite: while enabled and actived() its renderer and followers are on; disabled, they are off.
class ManageSpriteInScene : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ManageSpriteInScene>& b);

  std::vector<engine::Ref<engine::Behaviour>> followers;  // switched on and off with the sprite
  engine::Ref<GUISync> sync;                              // none: always actived

  // No synchronisation (or a disabled one), or one that matches on an active object.
  bool actived() const;

  void onEnable() override;
  void onDisable() override;

 private:
  void show(bool on);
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
