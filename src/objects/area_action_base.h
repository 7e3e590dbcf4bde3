#pragma once
// The actions a drop area runs when a dragged bar button is released on it, and the highlight of the area.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/input_highlighter_button.h"

namespace game {

class AreaActionBase : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using DraggingType = InputHighlighterButton::DraggingType;
  static void describe(engine::TypeBuilder<AreaActionBase>& b);

  bool activedArea = true;
  bool skipInEnumerations = false;

  // The kind of dragged item the action answers.
  virtual DraggingType type() const = 0;
  virtual bool alwaysEnable() const { return false; }
  // Runs on release.
  virtual void act() = 0;
  // Runs while hovering (true) and when the hover ends (false).
  virtual void partialAct(bool highlight) {}
};

// The renderers an area lights while a dragged button hovers over it: those below `target`.
class AreaSelector : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AreaSelector>& b);
  engine::Ref<engine::Object> target;
};

}  // namespace game
