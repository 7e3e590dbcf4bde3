/*
 * Turns the state of a crawl game into log lines by polling it once a frame. lateUpdate compares
 * the game's flags with the copies kept from the frame before and says a line where one has newly
 * risen. A round opens when the game is seen not ended and closes with the over line.
 */
#include "host/crawl_logger.h"

#include <cmath>

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "engine/log.h"

namespace host {

void CrawlLogger::describe(engine::TypeBuilder<CrawlLogger>& b) {
  b.field("label", &CrawlLogger::label).field("game", &CrawlLogger::game);
}

void CrawlLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void CrawlLogger::lateUpdate() {
  if (!game) game = getComponent<game::CrawlAction>();
  game::CrawlAction* g = game.get();
  if (!g) return;
  if (!g->ended && !playing_) {
    playing_ = true;
    // Every copy is cleared when a round opens, so a second round tells its steps again.
    bars_ = started_ = down_ = again_ = up_ = won_ = false;
  }
  if (!playing_) return;
  if (g->showBars && !bars_) say("on all fours");
  bars_ = bars_ || g->showBars;
  if (g->gameStarted && !started_) say("crawling");
  started_ = started_ || g->gameStarted;
  const game::CharacterBase* baby = g->characterBase();
  const bool down = baby && baby->state().crawlingDown;
  const bool again = baby && baby->state().crawlingUpDown;
  const bool up = baby && baby->state().crawlingUp;
  // Told on the rising edge only. A currentPosition of 0.37 reads as 37%.
  if (down && !down_)
    say("the baby falls at " + std::to_string(static_cast<int>(std::lround(g->currentPosition * 100))) + "%");
  if (again && !again_) say("the baby falls again");
  if (up && !up_) say("the baby gets up");
  // These follow the game both ways, so a later fall is told again; bars_, started_ and won_ stay
  // set until the next round.
  down_ = down, again_ = again, up_ = up;
  if (g->success && !won_) {
    const game::ObjectiveCrawling* o = g->objective.get();
    say(o ? "won, run " + std::to_string(o->timesInTheDay) + " of the day" : "won");
  }
  won_ = won_ || g->success;
  if (g->ended) {
    say(won_ ? "over" : "over, no win");
    playing_ = false;
  }
}

}  // namespace host
