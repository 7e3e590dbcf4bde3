#pragma once
// A demonstration component beside a crawl game that writes to the log what a player sees of it: "LABEL:
// on all fours" when the path is laid out, "LABEL: crawling" when the time bar starts, "LABEL: the baby falls
// at 37%", "LABEL: the baby falls again", "LABEL: the baby gets up", "LABEL: won, run 1 of the day" when the
// win is counted, and "LABEL: over" (or "LABEL: over, no win") when the game ends.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "minigames/crawl_action.h"

namespace host {

class CrawlLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CrawlLogger>& b);
  std::string label = "crawl";
  engine::Ref<game::CrawlAction> game;  // missing: the one on this object

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  bool bars_ = false, started_ = false, down_ = false, again_ = false, up_ = false, won_ = false, playing_ = false;
};

}  // namespace host
