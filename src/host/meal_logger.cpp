/*
 * Both loggers poll their game in lateUpdate and compare it with values kept from the frame
 * before, so that a lasting state is written once. Each looks for its game on its own object when
 * none is set, and does nothing while there is none. The kept values are updated after the
 * comparisons that read them.
 */
#include "host/meal_logger.h"

#include <cmath>

#include "care/text_monitor.h"
#include "engine/log.h"
#include "state/object_viewer_info.h"

namespace host {

void CarpetLogger::describe(engine::TypeBuilder<CarpetLogger>& b) {
  b.field("label", &CarpetLogger::label).field("game", &CarpetLogger::game);
}

void CarpetLogger::lateUpdate() {
  if (!game) game = getComponent<game::CarpetAction>();
  const game::CarpetAction* g = game.get();
  if (!g) return;
  // An ended game clears the memory, so the next play reports its first toy anew, even if it is
  // the same one.
  if (g->ended) {
    playing_ = nullptr, shown_ = -1, over_ = false;
    return;
  }
  game::CarpetObject* now = g->currentCarpetObject.get();
  if (now && now != playing_.get()) {
    const engine::Object* item = now->info ? &now->info->object() : &now->object();
    engine::Log::info(label + ": the baby plays with " + item->name());
  }
  playing_ = now;
  const game::TextMonitor* m = g->coinMonitor.get();
  // -1 stands for no count on show. A rise is reported only from a known count: -1 to 3 is silent,
  // 3 to 4 writes "coins 4 of M".
  const int shown = m && m->alternativeMode ? m->value() : -1;
  if (shown_ >= 0 && shown > shown_)
    engine::Log::info(label + ": coins " + std::to_string(shown) + " of " + std::to_string(m->alternativeTotal));
  shown_ = shown;
  if (g->over && !over_) engine::Log::info(label + ": no toy left");
  over_ = g->over;
}

void HighChairLogger::describe(engine::TypeBuilder<HighChairLogger>& b) {
  b.field("label", &HighChairLogger::label).field("game", &HighChairLogger::game);
}

void HighChairLogger::lateUpdate() {
  if (!game) game = getComponent<game::HighChairAction>();
  const game::HighChairAction* g = game.get();
  if (!g) return;
  if (g->showBars && !meal_) {
    meal_ = true, over_ = false, given_ = 0, eaten_ = 0;
    level_ = g->water ? g->water->currentLevel : 0;
    engine::Log::info(label + ": appetite " + std::to_string(static_cast<int>(std::lround(g->hungry))));
  }
  if (!meal_) return;
  // With eaten_ at 2, spoons at 3 writes "spoonful eaten (3)"; spoons still at 2 means it was
  // refused.
  if (g->spoonsGiven > given_)
    engine::Log::info(
        label + (g->spoons > eaten_ ? ": spoonful eaten (" + std::to_string(g->spoons) + ")" : ": spoonful refused"));
  eaten_ = g->spoons;
  given_ = g->spoonsGiven;
  if (const game::ChildAnimationOnDragWater* w = g->water.get(); w && w->currentLevel > level_)
    engine::Log::info(label + ": a drink");
  // Follows the level down as well as up, so a rise from a lower level counts as a drink again.
  if (g->water) level_ = g->water->currentLevel;
  if (g->mealOver && !over_)
    engine::Log::info(label + (g->spoons >= g->spoonsToWin() ? ": meal won" : ": meal over, not won"));
  over_ = g->mealOver;
  // Cleared last, so a meal that ends in the same frame as its bars go still gets its result line.
  if (!g->showBars) meal_ = false;
}

}  // namespace host
