#pragma once
// A demonstration component that writes the bath to the log as a player sees it, from the bath place's object:
// "LABEL: lid opened" and "LABEL: lid closed" as the basin reports its lid, "LABEL: soap ready" when the soap
// has been tapped enough for the sponge, and "LABEL: N of M s rubbed" each time a drag of the sponge adds to
// the wash. HairBarLogger sits on the changing table's hair bar: "LABEL: open, N styles, the current one
// ticked" (or "none ticked") once it has laid its icons out, and "LABEL: closed" when it is put away.
#include <string>

#include "care/child_animation_on_drag.h"
#include "care/hair_bar.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class BathLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BathLogger>& b);
  std::string label = "bath";
  engine::Ref<game::ChildAnimationOnDrag> sponge;

  void objectExpansion(bool expand);
  void completedAnimationNTimes();
  void lateUpdate() override;

 private:
  float washed_ = 0;
};

class HairBarLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HairBarLogger>& b);
  std::string label = "hair bar";

  void lateUpdate() override;
  void onDisable() override;

 private:
  bool open_ = false;
};

}  // namespace host
