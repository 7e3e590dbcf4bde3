#include "controls/trigger_action_sprite.h"

#include "controls/gui_sync.h"
#include "engine/component_log.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "sequences/sequence.h"

namespace game {

// ---- ManageSpriteInScene ----

void ManageSpriteInScene::describe(engine::TypeBuilder<ManageSpriteInScene>& b) {
  b.field("followers", &ManageSpriteInScene::followers).field("sync", &ManageSpriteInScene::sync);
}

bool ManageSpriteInScene::actived() const {
  const GUISync* s = sync.get();
  if (!s || !s->enabled()) return true;
  return s->match() && s->object().activeInHierarchy();
}

void ManageSpriteInScene::show(bool on) {
  if (engine::Renderer* r = getComponent<engine::Renderer>()) r->setEnabled(on);
  for (auto& f : followers)
    if (engine::Behaviour* b = f.get()) b->setEnabled(on);
}

void ManageSpriteInScene::onEnable() {
  if (actived()) show(true);
}

void ManageSpriteInScene::onDisable() { show(false); }

// ---- TriggerActionSprite ----

void TriggerActionSprite::describe(engine::TypeBuilder<TriggerActionSprite>& b) {
  b.field("obj", &TriggerActionSprite::obj);
}

void TriggerActionSprite::find() {
  if (found_) return;
  found_ = true;
  sprite = getComponent<ManageSpriteInScene>();
  manager = object().getComponentInParent<TouchSpriteManager>(true);
  if (engine::Object* o = obj.get())
    for (engine::Component* c : o->components())
      if (dynamic_cast<Act*>(c)) {
        actComponent = c;
        break;
      }
  if (!actComponent)
    engine::logError(*this, obj ? "obj: \"" + obj->name() + "\" has no action a sprite can run; the tap does nothing"
                                : "obj: none set; the tap does nothing");
}

void TriggerActionSprite::start() { find(); }

void TriggerActionSprite::act() {
  find();
  if (TouchSpriteManager* m = manager.get()) m->setup(false);
  if (ManageSpriteInScene* s = sprite.get(); s && !s->actived()) return;
  if (auto* a = dynamic_cast<Act*>(actComponent.get())) a->act();
}

// ---- TouchSpriteManager ----

void TouchSpriteManager::describe(engine::TypeBuilder<TouchSpriteManager>& b) {
  b.field("sequence", &TouchSpriteManager::sequence)
      .field("firstWait", &TouchSpriteManager::firstWait)
      .field("startAsSecondTime", &TouchSpriteManager::startAsSecondTime)
      .method("setup", &TouchSpriteManager::setup);
}

void TouchSpriteManager::setup(bool on) {
  if (!enabled() || !object().activeInHierarchy()) return;
  if (Sequence* s = sequence.get(); s && s->tutorial) return;
  for (auto& r : sprites)
    if (ManageSpriteInScene* sprite = r.get()) sprite->setEnabled(on);
}

void TouchSpriteManager::onEnable() {
  if (firstTime && !startAsSecondTime) {
    firstTime = false;
    startRoutine(sleep());
    return;
  }
  firstTime = false;
  if (completed) return;
  completed = true;
  startRoutine(wake());
}

engine::Routine TouchSpriteManager::sleep() {
  co_yield nullptr;
  for (ManageSpriteInScene* s : object().getComponentsInChildren<ManageSpriteInScene>(true)) s->setEnabled(false);
  object().setActive(false);
}

engine::Routine TouchSpriteManager::wake() {
  sprites.clear();
  for (ManageSpriteInScene* s : object().getComponentsInChildren<ManageSpriteInScene>(true)) sprites.push_back(s);
  if (firstWait > 0) co_yield engine::WaitSeconds{firstWait};
  setup(true);
}

}  // namespace game
