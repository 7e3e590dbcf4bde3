/*
 * Both loggers fill an unset reference from their own object, then compare the toy's state with
 * the previous frame's and write the changes. The chair logger follows four things in turn: the
 * seat, the coins on display, the number collected and the objective. Coins need a list rather
 * than a flag, because several can be displayed at once.
 */
#include "host/toy_logger.h"

#include <algorithm>

#include "care/objective.h"
#include "care/text_monitor.h"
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
  // A disabled toy counts as not shaking, so a shake after it comes out again is written anew.
  const bool shaking = playing && s->inShake;
  if (playing && !playing_) engine::Log::info(label + ": out");
  if (shaking && !shaking_) engine::Log::info(label + ": shaken");
  if (!playing && playing_) engine::Log::info(label + ": put away");
  playing_ = playing;
  shaking_ = shaking;
}

void RockingChairLogger::describe(engine::TypeBuilder<RockingChairLogger>& b) {
  b.field("label", &RockingChairLogger::label).field("chair", &RockingChairLogger::chair);
}

void RockingChairLogger::lateUpdate() {
  if (!chair) chair = getComponent<game::RockingChairAction>();
  const game::RockingChairAction* c = chair.get();
  if (!c) return;
  const engine::Object* model = c->rockingChairBase.get();
  const bool seated = model && model->activeInHierarchy();
  if (seated != seated_) engine::Log::info(label + (seated ? ": seated" : ": left"));
  seated_ = seated;
  // Coins are looked at only while the seat is taken; otherwise the list stays as it was.
  if (const game::RockingChairInGame* in = c->currentRockingChair.get(); in && seated)
    for (const auto& ref : in->coins) {
      const game::RockingChairCoin* coin = ref.get();
      if (!coin) continue;
      // The list holds references to the coins' objects, so a coin is recognised by identity and
      // not by name.
      engine::Ref<engine::Object> o(&coin->object());
      const auto at = std::find(shown_.begin(), shown_.end(), o);
      if (coin->object().activeSelf() && at == shown_.end()) {
        shown_.push_back(o);
        engine::Log::info(label + (coin->front ? ": coin at the front" : ": coin at the back"));
      } else if (!coin->object().activeSelf() && at != shown_.end()) {
        // Forgetting a hidden coin lets its next appearance be written again.
        shown_.erase(at);
      }
    }
  const game::TextMonitor* m = c->coinMonitor.get();
  // Without coins the count reads 0, which resets collected_ for a later round.
  const int collected = m && c->withCoins ? m->extraPoints : 0;
  // Only a rise is written: 2 to 3 gives "coins 3 of M", while a fall back to 0 passes silently.
  if (collected > collected_ && m)
    engine::Log::info(label + ": coins " + std::to_string(collected) + " of " + std::to_string(m->alternativeTotal));
  collected_ = collected;
  game::Objective* objective = c->objective.get();
  const bool done = objective && objective->done();
  if (done && !done_) engine::Log::info(label + ": objective done");
  done_ = done;
}

}  // namespace host
