#pragma once
// A demonstration component that writes the objective cards and the objectives book to the log, so the host's
// transcript shows them: "card: NAME shown" when a card's show begins on the proxy, "card: NAME closed" when it
// leaves it (NAME: the card's objectiveName, else its object's name), and "book: open: ROW, ROW ..." each time
// the book's page is opened, with the page's rows (headings included) in the order they stand; a row
// numbered into the day's draw adds the name of the objective drawn there ("Drawn1 (walk)").
#include <string>

#include "care/objective_shower.h"
#include "care/objectives_book.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class CardLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CardLogger>& b);
  engine::Ref<game::ObjectiveShowerProxy> proxy;  // missing: the first one loaded at start, active or not
  engine::Ref<game::BookObjectiveManager> book;   // missing: the first one loaded at start, active or not

  void start() override;
  void lateUpdate() override;

 private:
  engine::Ref<game::ObjectiveShower> shown_;
  std::string shownName_;
  bool open_ = false;
};

}  // namespace host
