#include "host/toy_logger.h"

#include "engine/log.h"

namespace host {

void ToyLogger::describe(engine::TypeBuilder<ToyLogger>& b) {
  b.field("label", &ToyLogger::label).field("sonaglio", &ToyLogger::sonaglio);
}

void ToyLogger::lateUpdate() {
  if (!sonaglio) sonaglio = getComponent<game::Sonaglio>();
  const game::Sonaglio* s = sonaglio.get();
  if (!s) return;
  const bool playing = s->enabled();
  const bool shaking = playing && s->inShake;
  if (playing && !playing_) engine::Log::info(label + ": out");
  if (shaking && !shaking_) engine::Log::info(label + ": shaken");
  if (!playing && playing_) engine::Log::info(label + ": put away");
  playing_ = playing;
  shaking_ = shaking;
}

}  // namespace host
