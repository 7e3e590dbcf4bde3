/*
 * Turns pointer events and named calls into small changes of menu state: marks, captions, animator
 * flags and raised events. In the radio group a click goes from the element to its selector, which
 * unmarks the old element and marks the new one, so the elements do not deal with each other. The
 * press detector works from a count of enter and down events rather than from their order.
 */
#include "controls/canvas_widgets.h"

#include "engine/app.h"
#include "engine/world.h"

namespace game {

void OnOpenPanel::describe(engine::TypeBuilder<OnOpenPanel>& b) {
  b.field("onOpenPanel", &OnOpenPanel::onOpenPanel)
      .field("onClosePanel", &OnOpenPanel::onClosePanel)
      .method("OnPanelOpening", &OnOpenPanel::OnPanelOpening)
      .method("OnPanelClosing", &OnOpenPanel::OnPanelClosing);
}

void MultipleChoiceSelector::describe(engine::TypeBuilder<MultipleChoiceSelector>& b) {
  b.field("selectAtAwake", &MultipleChoiceSelector::selectAtAwake)
      .method("Selected", &MultipleChoiceSelector::Selected);
}

void MultipleChoiceSelector::awake() {
  // Inactive elements are included. When two share a value, the later one found takes the map slot
  // and the earlier one is no longer marked or unmarked from here; a selector already set on an
  // element is kept.
  for (auto* e : object().getComponentsInChildren<MultipleChoiceSingleElement>(true)) {
    elements[e->value] = e;
    if (!e->selector) e->selector = this;
  }
  value = selectAtAwake;
  if (auto it = elements.find(value); it != elements.end() && it->second) it->second->setSelected(true);
}

void MultipleChoiceSelector::Selected(int newValue) {
  if (newValue == value) return;
  if (auto it = elements.find(value); it != elements.end() && it->second) it->second->setSelected(false);
  // The value changes even when no element carries it, which leaves the group with nothing marked.
  value = newValue;
  if (auto it = elements.find(value); it != elements.end() && it->second) it->second->setSelected(true);
}

std::vector<MultipleChoiceSingleElement*> MultipleChoiceSelector::Elements() const {
  std::vector<MultipleChoiceSingleElement*> out;
  for (auto& [v, e] : elements)
    if (e) out.push_back(e.get());
  return out;
}

void MultipleChoiceSingleElement::describe(engine::TypeBuilder<MultipleChoiceSingleElement>& b) {
  b.field("value", &MultipleChoiceSingleElement::value).field("selection", &MultipleChoiceSingleElement::selection);
}

engine::Image* MultipleChoiceSingleElement::selectionImage() {
  // Searches the children one by one, so an image on this object itself is not taken. The find is
  // stored, and later calls skip the search.
  if (!selection)
    for (engine::Object* child : object().children())
      if (auto* image = child->getComponentInChildren<engine::Image>(true)) {
        selection = image;
        break;
      }
  return selection.get();
}

void MultipleChoiceSingleElement::setSelected(bool s) {
  if (engine::Image* image = selectionImage()) image->setEnabled(s);
  selected = s;
}

void MultipleChoiceSingleElement::onPointerClick(engine::PointerEventData&) {
  if (selected) return;
  if (!selector) selector = object().getComponentInParent<MultipleChoiceSelector>(true);
  if (MultipleChoiceSelector* s = selector.get()) s->Selected(value);
}

void ToggleText::describe(engine::TypeBuilder<ToggleText>& b) {
  b.field("texts", &ToggleText::texts).method("Toggle", &ToggleText::Toggle);
}

void ToggleText::start() {
  textIdx = 0;
  btnText = object().getComponentInChildren<engine::LegacyText>(true);
  if (engine::LegacyText* t = btnText.get(); t && !texts.empty()) t->text = texts[0];
}

void ToggleText::Toggle() {
  if (texts.empty()) return;
  // Wraps at the end: with two texts the index goes 0, 1, 0.
  textIdx = (textIdx + 1) % static_cast<int>(texts.size());
  if (engine::LegacyText* t = btnText.get()) t->text = texts[textIdx];
}

void OverAnimation::setOver(bool over) {
  if (engine::Animator* a = animator.get()) a->setBool("Over", over);
}

void PressGestures::describe(engine::TypeBuilder<PressGestures>& b) {
  b.field("onPressed", &PressGestures::onPressed).field("onUnpressed", &PressGestures::onUnpressed);
}

// Starts from a clean count, since an up or exit may not have arrived while disabled; onUnpressed
// is not raised for a press cut short.
void PressGestures::onEnable() {
  counter = 0;
  pressed = false;
}

void PressGestures::more() {
  ++counter;
  // Enter makes 1 and down makes 2, which raises onPressed; the up then brings it back to 1 and
  // less() raises onUnpressed. The exit that follows finds `pressed` false and raises nothing.
  if (counter == 2 && !pressed) {
    pressed = true;
    onPressed.raise();
  }
}

void PressGestures::less() {
  --counter;
  if (counter <= 1 && pressed) {
    pressed = false;
    onUnpressed.raise();
  }
}

void OpenLink::describe(engine::TypeBuilder<OpenLink>& b) {
  b.field("url", &OpenLink::url).method("Open", &OpenLink::Open);
}

void OpenLink::Open() { world().app().openURL(url); }

}  // namespace game
