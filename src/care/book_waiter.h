#pragma once
// What a drag-to-open object tells the objectives book while it is dragged (stopWait) and when it opens or
// closes at once (startWait). The book itself waits on nothing yet: both hooks do nothing.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class BookWaiter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BookWaiter>& b) {
    b.method("startWait", &BookWaiter::startWait).method("stopWait", &BookWaiter::stopWait);
  }
  void startWait() {}
  void stopWait() {}
};

}  // namespace game
