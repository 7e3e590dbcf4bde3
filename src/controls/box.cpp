/*
 * Puts up a message box and carries it to a single answer. create() makes the object from its
 * resource, fills it, puts it on the back stack and then switches the scene's touch inputs off;
 * Show() sets the back answer and the callback only after that. A pressed button comes in through
 * Action() and the back key through back(), and both lead to answer(), where closed_ lets only the
 * first one through.
 */
#include "controls/box.h"

#include "engine/log.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

namespace game {

void Box::describe(engine::TypeBuilder<Box>& b) {
  b.field("background", &Box::background)
      .field("text", &Box::text)
      .field("maleSprite", &Box::maleSprite)
      .field("femaleSprite", &Box::femaleSprite);
}

// The typed callback is not run for such a name, yet the box still closes, because answer()
// destroys it afterwards.
void reportUnknownBoxButton(const std::string& resource, std::string_view button) {
  engine::Log::error("Box \"" + resource + "\": the button \"" + std::string(button) +
                     "\" is not a member of its button set");
}

Box* Box::create(const std::string& resource, const std::string& text, bool withSex) {
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  SwapScene* root = world->findObjectOfType<SwapScene>();
  engine::Object* o = world->instantiate(resource, root ? &root->object() : nullptr);
  if (!o) {
    engine::Log::error("Box: the resource \"" + resource + "\" is missing");
    return nullptr;
  }
  Box* box = o->getComponent<Box>();
  if (!box) {
    engine::Log::error("Box: the resource \"" + resource + "\" has no Box on its root");
    world->destroy(o);
    return nullptr;
  }
  if (engine::RichText* t = box->text.get()) t->text = text;
  if (withSex) {
    Data* store = root ? root->data() : nullptr;
    BabyData* baby = store ? store->getData<BabyData>("baby") : nullptr;
    if (engine::Image* bg = box->background.get()) {
      // Without baby data the boy's background is used.
      bool male = baby ? baby->male : true;
      bg->overrideSprite = male ? box->maleSprite : box->femaleSprite;
    }
  }
  if (BackStack* back = root ? root->backStack() : nullptr) {
    back->addToStack(box);
    box->backStack_ = back;
  }
  box->takeInputs(root);
  return box;
}

// Runs after backStack_ is set, since backWithBack is read through it. The old state is copied
// before disableInputs(), so that giveInputsBack() restores what held before the box.
void Box::takeInputs(SwapScene* root) {
  InputStack* in = root ? root->inputStack() : nullptr;
  if (!in) return;
  inputs_ = in;
  wasExclusive_ = in->exclusiveMode;
  previousExclusive_ = in->exclusiveObjects;
  BackStack* back = backStack_.get();
  previousBackWithBack_ = back ? back->backWithBack : true;
  in->disableInputs({}, true, true);
  inputsTaken_ = true;
}

void Box::giveInputsBack() {
  // Both answer() and onDestroy() come here. If the callback opens a second box, that one has
  // taken the inputs by the time this box is destroyed, and a second run would switch them on
  // beneath it.
  if (!inputsTaken_) return;
  inputsTaken_ = false;
  InputStack* in = inputs_.get();
  if (!in) return;
  // The finger that pressed the box's button is still down: the controls come back once it is lifted, so
  // that its tap reaches none of them.
  if (wasExclusive_) in->disableInputs(previousExclusive_, false, false);
  else in->enableInputsAfterRelease();
  if (BackStack* back = backStack_.get()) back->backWithBack = previousBackWithBack_;
}

void Box::Action(BoxButton* button) {
  if (closed_) return;  // one answer per box, even when two buttons report in one frame
  // Without a button the box goes away unanswered: the callback is not run, and onDestroy() does
  // the clean-up.
  if (!button) {
    closed_ = true;
    world().destroy(&object());
    return;
  }
  answer(button->object().name());
}

bool Box::back() {
  if (!closed_) answer(backAnswer_);
  return true;
}

void Box::answer(const std::string& button) {
  if (closed_) return;
  // Set before the callback runs, so that a callback reaching this box again gets no second
  // answer.
  closed_ = true;
  if (BackStack* back = backStack_.get()) back->removeElement(this);
  giveInputsBack();  // before the answer, which may take the inputs for a box of its own
  if (callback) {
    auto call = callback;  // the box goes below; keep the callback alive while it runs
    call(button);
  }
  world().destroy(&object());
}

void Box::onDestroy() {
  giveInputsBack();
  if (BackStack* back = backStack_.get()) back->removeElement(this);
}

void BoxButton::describe(engine::TypeBuilder<BoxButton>& b) { b.method("Click", &BoxButton::Click); }

void BoxButton::awake() {
  button_ = getComponent<engine::Button>();
  if (engine::Button* b = button_.get()) listener_ = b->onClick.add([this] { Click(); });
}

void BoxButton::onDestroy() {
  // The listener captures this, so it must not outlive the component.
  if (engine::Button* b = button_.get()) b->onClick.remove(listener_);
}

void BoxButton::Click() {
  if (Box* box = object().getComponentInParent<Box>(true)) box->Action(this);
}

}  // namespace game
