/*
 * Turns a press on a tab or arrow into viewer steps and keeps the tab's lit state in line with the
 * viewer's current item. ActionSelected() starts a step or a run, MultiSwipe() records the run's
 * length, and SwipeDone() counts it down as steps end. SetupSwipe() sets the state outright,
 * without regard to a run.
 */
#include "objects/swipe_action.h"

#include <algorithm>

#include "controls/push_button.h"
#include "controls/selectable_text.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "objects/object_viewer.h"

namespace game {

void SwipeAction::describe(engine::TypeBuilder<SwipeAction>& b) {
  using S = SwipeAction;
  b.field("generateObjects", &S::generateObjects)
      .field("cathegory", &S::cathegory)
      .field("viewer", &S::viewer)
      .field("singleSwipe", &S::singleSwipe)
      .field("singleSwipeDirection", &S::singleSwipeDirection)
      .field("singleTime", &S::singleTime)
      .field("maximumTime", &S::maximumTime)
      .field("audioSource", &S::audioSource)
      .field("selectableText", &S::selectableText)
      .field("resizer", &S::resizer)
      .method("ActionSelected", &S::ActionSelected)
      .method("MultiSwipe", &S::MultiSwipe)
      .method("SwipeDone", &S::SwipeDone)
      .method("SetupSwipe", &S::SetupSwipe)
      .method("OnEnabled", &S::OnEnabled);
}

// The resizer on this object is looked up only when no text was configured; a configured text
// leaves it as it is.
void SwipeAction::start() {
  if (!selectableText) {
    selectableText = getComponent<SelectableText>();
    if (!resizer) resizer = getComponent<resizeText>();
  }
}

void SwipeAction::ActionSelected() {
  if (engine::AudioSource* a = audioSource.get()) a->play();
  ObjectViewer* v = viewer.get();
  if (!v) return;
  if (singleSwipe) {
    v->swipe(singleSwipeDirection == 1 ? ObjectViewer::Swipe::Right : ObjectViewer::Swipe::Left, singleTime);
    return;
  }
  // A negative index means the viewer has no item of this group, and the press then only sounds.
  const int t = v->first(cathegory);
  if (t < 0) return;
  const int u = v->count(v->centralObject, t, false);  // steps Right
  const int w = v->count(v->centralObject, t, true);   // steps Left
  // No steps to go either way means there is no run to start; this also keeps n above zero for the
  // division below.
  if (u <= 0 || w <= 0) return;
  const int n = std::min(u, w);
  // With 0.2 s a step and a 2 s limit, 3 steps take 0.6 s in all, while 15 steps are held to 2 s,
  // about 0.13 s each. An equal distance both ways goes Left.
  const float total = std::min(singleTime * static_cast<float>(n), maximumTime);
  v->multiSwipe(u < w ? ObjectViewer::Swipe::Right : ObjectViewer::Swipe::Left, total / static_cast<float>(n), n);
}

void SwipeAction::MultiSwipe(int n) { swipeCounter = n; }

bool SwipeAction::current() const {
  ObjectViewer* v = viewer.get();
  return v && v->currentCathegory() == cathegory;
}

bool SwipeAction::lit() const { return current(); }

void SwipeAction::SwipeDone() {
  // Counted before the viewer check, so a run's count goes down even without a viewer. The text
  // follows at each step, unlike the picture.
  if (swipeCounter > 0) --swipeCounter;
  ObjectViewer* v = viewer.get();
  if (!v) return;
  const Cathegory group = v->currentCathegory();
  // Lit when the groups are equal; unlit only when both are set and differ.
  bool on;
  if (group == cathegory) on = true;
  else if (group != Cathegory::None && cathegory != Cathegory::None) on = false;
  else return;
  // The picture waits for the end of a run, so it does not flicker over the groups passed on the way.
  if (resizeText* r = resizer.get(); r && swipeCounter == 0) r->changeTexture(on, false);
  if (SelectableText* text = selectableText.get(); text && text->activated != on) text->enable(on);
}

// Unlike SwipeDone(), an unset group on one side gives unlit here, and the picture is used only
// when there is no text.
void SwipeAction::SetupSwipe() {
  const bool on = current();
  if (SelectableText* text = selectableText.get()) text->enable(on);
  else if (resizeText* r = resizer.get()) r->changeTexture(on, false);
}

}  // namespace game
