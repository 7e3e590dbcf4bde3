/*
 * Leaving a scene is split between a decision and an action. TryExit either goes straight to Exit
 * or stops time and opens a yes/no box whose callback finishes the job later. Exit only sets an
 * animator trigger, so no scene is changed here.
 */
#include "scene/exit_from_scene.h"

#include "controls/box.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/world.h"

namespace game {

void ExitFromScene::describe(engine::TypeBuilder<ExitFromScene>& b) {
  b.field("fadeOutAnimator", &ExitFromScene::fadeOutAnimator)
      .field("justExit", &ExitFromScene::justExit)
      .method("TryExit", &ExitFromScene::TryExit)
      .method("Exit", &ExitFromScene::Exit)
      .method("JustExit", &ExitFromScene::setJustExit);
}

void ExitFromScene::TryExit() {
  if (justExit) return Exit();
  world().setTimeScale(0);
  // The answer comes after this call has returned, so the callback checks a Ref in case the
  // component has gone. The world is captured separately, which lets No restart time even then.
  engine::Ref<ExitFromScene> self(this);
  engine::World* w = &world();
  Box::Show<Box::YesNo>(TranslatedString("box_exit"), true, [self, w](Box::YesNo answer) {
    if (answer == Box::YesNo::Yes) {
      if (ExitFromScene* e = self.get()) e->Exit();
    } else {
      w->setTimeScale(1);
    }
  });
}

void ExitFromScene::Exit() {
  if (engine::Animator* a = fadeOutAnimator.get()) a->setTrigger("FadeOut");
  else engine::logError(*this, "no fadeOutAnimator to play the exit");
}

void Exit::update() {
  if (world().service<engine::Input>().getKey(engine::KeyCode::Escape)) world().app().quit();
}

}  // namespace game
