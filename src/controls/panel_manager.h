#pragma once
// Shows one panel at a time out of a row of stacked canvas panels, steps forwards and backwards through
// them and lets nested panel managers and listeners react: a panel that opens gets "OnPanelOpening"
// broadcast to it and below, one that closes "OnPanelClosing".
#include <vector>

#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/canvas.h"

namespace game {

class PanelManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PanelManager>& b);

  engine::Ref<engine::CanvasGroup> basicGroup;  // the manager's own content
  std::vector<engine::Ref<engine::CanvasGroup>> stackedPanels;
  EditorEvent<> onOpening, onClosing;
  engine::Ref<engine::Animator> animator;  // its own, taken when first active

  engine::Ref<engine::CanvasGroup> currentPanel;
  engine::Ref<engine::Animator> currentAnimator;
  int index = 0;

  void Open(engine::CanvasGroup* panel);
  void Close();
  void Next();
  void Previous();
  void OnPanelOpening();
  void OnPanelClosing();

  void awake() override;

 private:
  bool openable(int i) const;
};

}  // namespace game
