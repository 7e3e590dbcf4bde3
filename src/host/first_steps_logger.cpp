/*
 * Follows a first-steps game from entry to exit by polling it each frame. A session lasts while
 * the game component is active and enabled; within it lateUpdate tells the start and outcome of
 * each sub-game it sees, then the win, the loss and the end of time. The flags hold what was
 * already told, and entering clears them.
 */
#include "host/first_steps_logger.h"

#include "care/objective_crawling.h"
#include "engine/log.h"
#include "minigames/first_steps_minigames.h"

namespace host {

namespace {

// The kind of sub-game as the player knows it.
std::string kindName(const game::FirstStepsMinigame& m) {
  // The first matching cast names the sub-game; a type that matches none is still logged, as
  // "sub-game".
  if (dynamic_cast<const game::FirstStepsMinigameRadar*>(&m)) return "balance by tilting";
  if (dynamic_cast<const game::FirstStepsMinigameArrows*>(&m)) return "balance with arrows";
  if (dynamic_cast<const game::FirstStepsMinigameLines*>(&m)) return "numbered lines";
  if (dynamic_cast<const game::FirstStepsMinigamePoints*>(&m)) return "touch in order";
  return "sub-game";
}

std::string lives(int n) { return std::to_string(n) + (n == 1 ? " life" : " lives"); }

}  // namespace

void FirstStepsLogger::describe(engine::TypeBuilder<FirstStepsLogger>& b) {
  b.field("label", &FirstStepsLogger::label).field("game", &FirstStepsLogger::game);
}

void FirstStepsLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void FirstStepsLogger::lateUpdate() {
  if (!game) game = object().getComponentInChildren<game::FirstSteps>(true);
  game::FirstSteps* g = game.get();
  if (!g) return;
  const bool on = g->isActiveAndEnabled();
  if (on && !playing_) {
    playing_ = true;
    running_ = ended_ = won_ = lost_ = false;
    // The count at entry is the baseline for the win: with 2 runs before, a later 3 logs "won, run
    // 3 of the day". Without an objective no win is told.
    runs_ = g->objective ? g->objective->timesInTheDay : 0;
    say("entered, " + lives(g->Lives()));
  }
  if (!playing_) return;
  // Checked before the sub-game is read, so a game switched off logs only "stopped" in that frame.
  if (!on) {
    say("stopped");
    playing_ = false;
    return;
  }
  auto of = [&](int n) { return " (" + std::to_string(n) + " of " + std::to_string(g->minigamesToDo) + ")"; };
  if (game::FirstStepsMinigame* m = g->currentMinigame()) {
    const bool running = m->isActiveAndEnabled() && !m->ended;
    // minigamesDone counts the finished ones, so the one starting is one more: 0 done gives "1 of
    // 4". The solved line uses the count as it stands, and so relies on the game having raised it
    // already.
    if (running && !running_) say(kindName(*m) + " started" + of(g->minigamesDone + 1));
    // A sub-game that is merely switched off, without having ended, gets no outcome line.
    if (!running && running_ && m->ended) {
      if (m->HasSuccess()) say(kindName(*m) + " solved" + of(g->minigamesDone));
      else say(kindName(*m) + " failed, " + lives(g->Lives()) + " left");
    }
    running_ = running;
  }
  if (!won_ && g->objective && g->objective->timesInTheDay != runs_) {
    won_ = true;
    say("won, run " + std::to_string(g->objective->timesInTheDay) + " of the day");
  }
  if (!lost_ && g->Lives() <= 0) {
    lost_ = true;
    say("lost");
  }
  // Told once a session; ended_ keeps a clock resting at zero from repeating the line every frame.
  if (!ended_ && g->gameRemainingTime == 0) {
    ended_ = true;
    say("the game is over");
  }
}

}  // namespace host
