#include "scene/dont_shut_down_screen.h"

#include "engine/world.h"

namespace game {

void DontShutDownScreen::setPause(bool value) {
  _pause = world().timeScale() == 0 || value;
  world().app().sleepTimeout = _pause ? engine::App::kSystemSetting : engine::App::kNeverSleep;
}

void DontShutDownScreen::start() { setPause(false); }

// Fixed steps stop with time, so the frame update watches the time scale too.
void DontShutDownScreen::followTime() {
  bool stopped = world().timeScale() == 0;
  if (stopped != _pause) setPause(stopped);
}

void DontShutDownScreen::update() { followTime(); }
void DontShutDownScreen::fixedUpdate() { followTime(); }

}  // namespace game
