/*
 * Runs one routine from start() that activates a list of objects, either at once or when a wait
 * ends. The wait polls the world clock and a load flag, and the routine finishes after activating.
 */
#include "scene/skip_arrow.h"

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "state/data_sync.h"
#include "state/play_games.h"

namespace game {

void SkipArrow::describe(engine::TypeBuilder<SkipArrow>& b) {
  b.field("seconds", &SkipArrow::seconds)
      .field("skipInLoadingData", &SkipArrow::skipInLoadingData)
      .field("activateObjects", &SkipArrow::activateObjects);
}

void SkipArrow::start() { startRoutine(std::string("show"), show()); }

bool SkipArrow::connectAtStart() {
  try {
    if (auto* record = DataType<PlayGames::PlayGamesData>()) return record->connected;
  } catch (const std::exception& e) {
    engine::logError(*this, e.what());
  }
  // A missing or unreadable record counts as connecting, which leads to the wait rather than the
  // immediate display.
  return true;
}

void SkipArrow::activate() {
  for (const auto& o : activateObjects)
    if (engine::Object* target = o.get()) target->setActive(true);
}

engine::Routine SkipArrow::show() {
  const double start = world().time();
  if (!connectAtStart()) {
    activate();
    co_return;
  }
  for (;;) {
    // With seconds = 15 and a start at 100, this turns true at 115; 0 is true on the first pass.
    const bool timeUp = seconds >= 0 && world().time() - start >= seconds;
    const bool loaded = skipInLoadingData && DataSync::atLeastOneLoad;
    if (timeUp || loaded) break;
    co_yield nullptr;
  }
  activate();
}

}  // namespace game
