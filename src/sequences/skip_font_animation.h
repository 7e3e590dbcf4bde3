#pragma once
// The dialogue's wait for the end of a text reveal: the formatters set `finished` when the whole text is
// shown, whether the reveal ended or was cut short; enabling the wait clears it.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class SkipFontAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SkipFontAnimation>& b);

  bool finished = false;

  void onEnable() override;
};

}  // namespace game
