/*
 * Opens and closes canvas panels, keeping at most one as currentPanel. Next and Previous move
 * `index` over the stacked panels and hand the one they find to Open, which closes the current
 * panel first. Because Open and Close broadcast to the panel's objects, a manager nested inside a
 * panel opens its first panel or closes its current one along with it.
 */
#include "controls/panel_manager.h"

namespace game {

void PanelManager::describe(engine::TypeBuilder<PanelManager>& b) {
  b.field("basicGroup", &PanelManager::basicGroup)
      .field("stackedPanels", &PanelManager::stackedPanels)
      .field("onOpening", &PanelManager::onOpening)
      .field("onClosing", &PanelManager::onClosing)
      .method("Next", &PanelManager::Next)
      .method("Previous", &PanelManager::Previous)
      .method("Close", &PanelManager::Close)
      .method("OnPanelOpening", &PanelManager::OnPanelOpening)
      .method("OnPanelClosing", &PanelManager::OnPanelClosing);
}

void PanelManager::awake() { animator = getComponent<engine::Animator>(); }

namespace {
void setCatching(engine::CanvasGroup* g, bool on) {
  if (!g) return;
  g->interactable = on;
  g->blocksRaycasts = on;
}
void setShown(engine::Animator* a, bool shown) {
  if (a) a->setBool("PanelShown", shown);
}
}  // namespace

void PanelManager::Open(engine::CanvasGroup* panel) {
  if (stackedPanels.empty()) setCatching(basicGroup.get(), false);
  // Lets managers nested in the panel close what they still have open before the opening message
  // starts them at their first panel.
  if (panel) world().broadcast(&panel->object(), "OnPanelClosing");
  if (currentPanel) Close();
  // Must follow Close, which sets the same bool to false on the manager's animator.
  setShown(animator.get(), true);
  if (panel) {
    setCatching(panel, true);
    world().broadcast(&panel->object(), "OnPanelOpening");
    currentAnimator = panel->getComponent<engine::Animator>();
    setShown(currentAnimator.get(), true);
    onOpening.raise();
  }
  currentPanel = panel;
}

void PanelManager::Close() {
  if (stackedPanels.empty()) setCatching(basicGroup.get(), true);
  engine::CanvasGroup* panel = currentPanel.get();
  if (panel) world().broadcast(&panel->object(), "OnPanelOpening");
  setShown(animator.get(), false);
  if (panel) {
    setCatching(panel, false);
    world().broadcast(&panel->object(), "OnPanelClosing");
    // Uses currentAnimator, so the references are cleared only after this.
    setShown(currentAnimator.get(), false);
    onClosing.raise();
  }
  currentPanel = nullptr;
  currentAnimator = nullptr;
}

// Skips empty entries and panels whose own active flag is off. The caller must pass an index
// within the list.
bool PanelManager::openable(int i) const {
  engine::CanvasGroup* g = stackedPanels[i].get();
  return g && g->object().activeSelf();
}

void PanelManager::Next() {
  const int n = static_cast<int>(stackedPanels.size());
  ++index;
  while (index < n && !openable(index)) ++index;
  if (index >= n) {
    // Parked one past the end, so Previous returns to the last openable panel; the current panel
    // stays open.
    index = n;
    return;
  }
  Open(stackedPanels[index].get());
}

void PanelManager::Previous() {
  --index;
  while (index >= 0 && !openable(index)) --index;
  if (index < 0) {
    // Parked before the first entry, so Next starts at 0 again. Stepping back from the first panel
    // closes the enclosing manager's panel, if there is one; the search starts at the parent so
    // that it does not find this manager.
    index = -1;
    engine::Object* parent = object().parent();
    if (PanelManager* outer = parent ? parent->getComponentInParent<PanelManager>(true) : nullptr) outer->Close();
    return;
  }
  Open(stackedPanels[index].get());
}

void PanelManager::OnPanelOpening() {
  if (stackedPanels.empty()) return;
  Open(stackedPanels[0].get());
  index = 0;
}

void PanelManager::OnPanelClosing() {
  if (currentPanel) Close();
}

}  // namespace game
