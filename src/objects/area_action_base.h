#pragma once
// The actions a drop area runs when a dragged bar button is released on it, the runner that finds them on
// the area's object, and the highlight of the area while a button hovers over it.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/input_highlighter_button.h"

namespace game {

class PlayAnimation;

class AreaActionBase : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using DraggingType = InputHighlighterButton::DraggingType;
  static void describe(engine::TypeBuilder<AreaActionBase>& b);

  bool activedArea = true;  // the interface context's switch, when it is set up to use this instead of enabled
  bool skipInEnumerations = false;

  // The kind of dragged item the action answers.
  virtual DraggingType type() const = 0;
  // True: runs even while the component is disabled.
  virtual bool alwaysEnable() const { return false; }
  // Runs on release.
  virtual void act() = 0;
  // Runs while hovering (true) and when the hover ends (false).
  virtual void partialAct(bool highlight) {}
};

// Runs the actions on its own object for a dragged kind: those whose type matches, that are enabled (or
// always enabled) and whose `activedArea` is set, in component order. A sound source on the same object is
// the hover sound.
class AreaActionDispatcher : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AreaActionDispatcher>& b);
  using DraggingType = InputHighlighterButton::DraggingType;

  void dispatchAction(DraggingType type);
  // Hover feedback; the hover sound plays once when some action matched and the button enters.
  void dispatchPartialAction(DraggingType type, bool highlight);

 private:
  std::vector<AreaActionBase*> matching(DraggingType type) const;
};

// Lights an area: every renderer below the target (its own object, or its parent with `onParent`, when no
// target is set) gets "_HighlightColor" and, lit, "_HighlightFactor" (0 when unlit). Renderers marked to skip
// material settings are left alone.
class AreaSelector : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using DraggingType = InputHighlighterButton::DraggingType;
  static void describe(engine::TypeBuilder<AreaSelector>& b);

  engine::Color highlightColor{1, 0.92f, 0.016f, 1};
  float highlightFactor = 0.5f;
  engine::Ref<engine::Object> target;
  std::vector<DraggingType> highlightTypes;  // the dragged kinds that light it
  bool onParent = false;
  int reference = -1;  // the numbered reference below the target that replaces it

  bool lightsFor(DraggingType type) const;
  void selectArea(bool sel, engine::Object* b);
};

// "objectSelected" from an object viewer runs the receiver's action.
class PlayAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PlayAction>& b);
  engine::Ref<AreaActionBase> receiver;
  void objectSelected();
};

// "ActionSelected" from a picture button starts an entry animation.
class PlayAnimationAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PlayAnimationAction>& b);
  engine::Ref<PlayAnimation> playAnimation;
  void ActionSelected();
};

}  // namespace game
