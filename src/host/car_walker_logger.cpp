/*
 * Follows a toy car game and a walker game from the moment the baby is in place until it leaves.
 * Each late update compares the controller's state with flags that are cleared at the start of a
 * game, so events such as "driving" are logged once per game. The leaving line is built from the
 * flags and coins gathered on earlier frames.
 */
#include "host/car_walker_logger.h"

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "care/text_monitor.h"
#include "engine/log.h"

namespace host {

namespace {

std::string runOfTheDay(const game::ObjectiveCrawling* o) {
  return o ? ", run " + std::to_string(o->timesInTheDay) + " of the day" : "";
}

std::string paid(bool complete, int coins) {
  return complete ? "left, " + std::to_string(coins) + (coins == 1 ? " coin" : " coins") + " paid"
                  : "left before the end, nothing paid";
}

}  // namespace

void CarLogger::describe(engine::TypeBuilder<CarLogger>& b) {
  b.field("label", &CarLogger::label).field("game", &CarLogger::game);
}

void CarLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void CarLogger::lateUpdate() {
  if (!game) game = getComponent<game::CarAction>();
  game::CarAction* g = game.get();
  if (!g) return;
  const bool seated = g->babyPosition.get() != nullptr;
  if (seated && !playing_) {
    playing_ = true;
    driving_ = complete_ = hit_ = false;
    coins_ = 0;
    // The starting count is kept to notice later that this run has been added to it.
    runs_ = g->objective ? g->objective->timesInTheDay : 0;
    say("in the car");
  }
  if (!playing_) return;
  if (!seated) {
    say(paid(complete_, coins_));
    playing_ = false;
    return;
  }
  if (g->inited && !driving_) say("driving");
  driving_ = driving_ || g->inited;
  if (game::CarInGame* car = g->currentCar.get(); car && car->coins() > coins_) {
    // Coins gained between two looks share one line with the new total: from 2 to 4 logs only "4
    // of".
    coins_ = car->coins();
    say("coin collected (" + std::to_string(coins_) + " of " + std::to_string(g->totalCoins) + ")");
  }
  const game::CharacterBase* baby = g->characterBase();
  const bool hit = baby && baby->state().carHit;
  if (hit && !hit_) say("bump");
  // Follows the flag both ways, so a second bump is logged once the first has ended.
  hit_ = hit;
  // The run is counted a frame after the last coin went: the line waits for the count.
  const game::ObjectiveCrawling* o = g->objective.get();
  // With 2 runs at the start, the line waits until the objective shows another count, such as 3.
  // Without an objective there is nothing to wait for.
  if (g->completedObjective && !complete_ && (!o || o->timesInTheDay != runs_)) {
    say("run complete" + runOfTheDay(o));
    complete_ = true;
  }
}

void WalkerLogger::describe(engine::TypeBuilder<WalkerLogger>& b) {
  b.field("label", &WalkerLogger::label).field("game", &WalkerLogger::game);
}

void WalkerLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void WalkerLogger::lateUpdate() {
  if (!game) game = getComponent<game::WalkerAction>();
  game::WalkerAction* g = game.get();
  if (!g) return;
  game::WalkerInGame* w = g->currentWalker.get();
  const bool riding = w && w->root()->activeInHierarchy();
  if (riding && !playing_) {
    playing_ = true;
    walking_ = blocked_ = complete_ = false;
    coins_ = 0;
    say("in the walker");
  }
  if (!playing_) return;
  if (!riding) {
    say(paid(complete_, coins_));
    playing_ = false;
    return;
  }
  if (w->enabled() && !walking_) say("walking");
  walking_ = walking_ || w->enabled();
  if (w->coins() > coins_) {
    say("coin collected (" + std::to_string(w->coins()) + " of " +
        std::to_string(g->coinMonitor ? g->coinMonitor->alternativeTotal : 0) + ")");
  }
  // A block begins only with inHit but lasts until inHit is off and no collisions remain.
  // Collisions alone therefore log nothing, and the way is not called clear while one is left.
  const bool blocked = w->inHit || w->collisions > 0;
  if (w->inHit && !blocked_)
    say("blocked by an obstacle, " + std::to_string(w->coins()) + (w->coins() == 1 ? " coin" : " coins") + " left");
  if (!blocked && blocked_) say("the way is clear");
  blocked_ = blocked_ ? blocked : w->inHit;
  // Unlike the car's count, this one also follows a loss: after falling from 3 to 2, reaching 3
  // again is logged as collected.
  coins_ = w->coins();
  if (g->completedObjective && !complete_) say("the end of the path" + runOfTheDay(g->objective.get()));
  complete_ = complete_ || g->completedObjective;
}

}  // namespace host
