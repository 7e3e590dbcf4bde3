/*
 * Polls the card proxy and the objectives book in each late update and logs when a card or the
 * page opens, and when a card closes. The card's name is kept as text beside the reference, and
 * the book's rows are read only in the frame in which the page opens.
 */
#include "host/card_logger.h"

#include "care/objective.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace host {

void CardLogger::describe(engine::TypeBuilder<CardLogger>& b) {
  b.field("proxy", &CardLogger::proxy).field("book", &CardLogger::book);
}

void CardLogger::start() {
  if (!proxy) proxy = world().findObjectOfType<game::ObjectiveShowerProxy>(true);
  if (!book) book = world().findObjectOfType<game::BookObjectiveManager>(true);
}

void CardLogger::lateUpdate() {
  const game::ObjectiveShowerProxy* card = proxy.get();
  game::ObjectiveShower* now = card ? card->shower.get() : nullptr;
  // A card that sits on the proxy without showing counts as no card.
  if (now && !now->showing()) now = nullptr;
  // The second test covers a card whose reference already gives null, like now: the kept name
  // shows that its "closed" line is still due.
  if (shown_.get() != now || (!now && !shownName_.empty())) {
    if (!shownName_.empty()) engine::Log::info("card: " + shownName_ + " closed");
    shownName_.clear();
    shown_ = now;
    if (now) {
      shownName_ = now->objectiveName.empty() ? now->object().name() : now->objectiveName;
      engine::Log::info("card: " + shownName_ + " shown");
    }
  }

  const game::BookObjectiveManager* page = book.get();
  const bool open = page && page->isActiveAndEnabled();
  if (open && !open_) {
    std::string rows;
    for (engine::Object* row : page->object().children()) {
      if (!row->activeInHierarchy()) continue;
      rows += (rows.empty() ? "" : ", ") + row->name();
      // A row numbered into the day's draw names the objective it stands for.
      if (auto* bound = row->getComponent<game::BookObjective>(); bound && bound->objectiveName.empty()) {
        const game::Objective* o = bound->objective();
        rows += " (" + (o ? o->name() : std::string("none drawn")) + ")";
      }
    }
    engine::Log::info("book: open: " + rows);
  }
  open_ = open;
}

}  // namespace host
