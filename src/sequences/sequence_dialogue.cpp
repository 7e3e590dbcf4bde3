/*
 * Runs a scripted dialogue as a chain of pages on one panel. The outer routine prepares the panel,
 * walks the numbered keys and starts an inner routine for each page, waiting for it before going
 * on. The inner routine puts the text up, then holds until `receivedInput` turns true; the waits
 * are given a reference to this step for that purpose. `inAct` brackets the run: set at the start,
 * cleared by `back`, which the last page calls or the runner reaches by name. The birthday variant
 * puts a condition in front of the same routine.
 */
#include "sequences/sequence_dialogue.h"

#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/format.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"
#include "sequences/dr_nidora_change.h"
#include "sequences/hide_dr_nidora.h"
#include "sequences/skip_font_animation.h"
#include "sequences/wait_for_input.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "text/font_formatter_advanced.h"
#include "text/font_formatter_base.h"
#include "text/internationalization_base.h"
#include "text/syncronize_text.h"

namespace game {

void SequenceDialogueDefault::describe(engine::TypeBuilder<SequenceDialogueDefault>& b) {
  b.field("drNidora", &SequenceDialogueDefault::drNidora)
      .field("wait", &SequenceDialogueDefault::wait)
      .field("textBox", &SequenceDialogueDefault::textBox)
      .field("syncronizer", &SequenceDialogueDefault::syncronizer)
      .field("objectsToEnable", &SequenceDialogueDefault::objectsToEnable)
      .field("behavioursToEnable", &SequenceDialogueDefault::behavioursToEnable)
      .field("behavioursToDisable", &SequenceDialogueDefault::behavioursToDisable)
      .field("firstWait", &SequenceDialogueDefault::firstWait)
      .field("secondWait", &SequenceDialogueDefault::secondWait)
      .field("fontFormatter", &SequenceDialogueDefault::fontFormatter)
      .field("textForTest", &SequenceDialogueDefault::textForTest);
}

// The name "back" is bound to `backFromRunner`, not to `back()`: a call by name must also stop the
// page in progress.
void SequenceDialogue::describe(engine::TypeBuilder<SequenceDialogue>& b) {
  b.field("useDefault", &SequenceDialogue::useDefault)
      .field("baseString", &SequenceDialogue::baseString)
      .field("drNidora", &SequenceDialogue::drNidora)
      .field("pose", &SequenceDialogue::pose)
      .field("wait", &SequenceDialogue::wait)
      .field("textBox", &SequenceDialogue::textBox)
      .field("empty", &SequenceDialogue::empty)
      .field("emptyDrNidora", &SequenceDialogue::emptyDrNidora)
      .field("waitTime", &SequenceDialogue::waitTime)
      .field("syncronizer", &SequenceDialogue::syncronizer)
      .field("objectsToEnable", &SequenceDialogue::objectsToEnable)
      .field("behavioursToEnable", &SequenceDialogue::behavioursToEnable)
      .field("behavioursToDisable", &SequenceDialogue::behavioursToDisable)
      .field("firstWait", &SequenceDialogue::firstWait)
      .field("secondWait", &SequenceDialogue::secondWait)
      .field("lastMessageWait", &SequenceDialogue::lastMessageWait)
      .field("fontFormatter", &SequenceDialogue::fontFormatter)
      .field("backArrow", &SequenceDialogue::backArrow)
      .field("waitCompletingShowDrNidora", &SequenceDialogue::waitCompletingShowDrNidora)
      .field("disableDrNidoraAtEnd", &SequenceDialogue::disableDrNidoraAtEnd)
      .field("setupColor", &SequenceDialogue::setupColor)
      .field("textForTest", &SequenceDialogue::textForTest)
      .field("receivedInput", &SequenceDialogue::receivedInput)
      .field("inAct", &SequenceDialogue::inAct)
      .method("back", &SequenceDialogue::backFromRunner)
      .method("enableDisable", &SequenceDialogue::enableDisable);
}

// The `inAct` guard makes a repeated call do nothing, for example when the runner calls after the
// last page has already ended the dialogue.
void SequenceDialogue::back() {
  if (!inAct) return;
  inAct = false;
  switchBehaviours(behavioursToDisable, false);
  if (disableDrNidoraAtEnd)
    if (HideDrNidora* panel = textBox.get()) panel->disable(false);
}

// The page is stopped first, so it cannot resume and touch the panel after the dialogue has been
// closed.
void SequenceDialogue::backFromRunner() {
  stopRoutine(page_);
  back();
}

// The two directions work on different lists, so false does not undo true. A behaviour that must
// go on and off with the page has to be in both lists.
void SequenceDialogue::enableDisable(bool enable) {
  if (enable) {
    switchObjects(objectsToEnable, true);
    switchBehaviours(behavioursToEnable, true);
  } else {
    switchBehaviours(behavioursToDisable, false);
  }
}

// Copies overwrite the step's own values, even with unset references or empty lists. Without a
// defaults component above, the step keeps what it was configured with.
void SequenceDialogue::takeDefaults() {
  if (useDefault)
    if (auto* d = object().getComponentInParent<SequenceDialogueDefault>(true)) {
      drNidora = d->drNidora;
      wait = d->wait;
      textBox = d->textBox;
      syncronizer = d->syncronizer;
      objectsToEnable = d->objectsToEnable;
      behavioursToEnable = d->behavioursToEnable;
      behavioursToDisable = d->behavioursToDisable;
      firstWait = d->firstWait;
      secondWait = d->secondWait;
      fontFormatter = d->fontFormatter;
      textForTest = d->textForTest;
    }
  // Set even when no defaults were found, so the search happens once and later changes to the
  // shared component are not picked up.
  initialized = true;
}

engine::Routine SequenceDialogue::act(SwapScene* scene) { return dialogue(scene); }

// Members may be read after a yield only once `self` has been checked, since the step can be
// destroyed while the runner keeps this routine alive.
engine::Routine SequenceDialogue::dialogue(SwapScene* scene) {
  // The routine runs on the runner: it outlives this step when the step's object is destroyed first.
  const engine::Ref<SequenceDialogue> self(this);

  // 1-2. The shared references, once; the localisation tree.
  if (!initialized) takeDefaults();
  // Set before the first yield, so that a "back" arriving while the panel is still sliding finds a
  // dialogue to end.
  inAct = true;
  if (!scene) scene = SwapScene::GetScene();
  engine::Ref<InternationalizationBase> tree(scene ? scene->internationalization() : nullptr);
  if (!tree) engine::logError(*this, "no localisation tree: the dialogue \"" + baseString + "\" shows no page");

  // 3. The panel's text before the first page.
  if (emptyDrNidora)
    if (SyncronizeText* sync = syncronizer.get()) {
      sync->database = tree;
      sync->baseString = empty;
      sync->updateText();
    }

  // 4. The panel's slide in progress ends first.
  if (waitCompletingShowDrNidora)
    while (textBox && !textBox->completed()) {
      co_yield nullptr;
      if (!self) co_return;
    }

  // 5.
  if (WaitForNextMessage* w = wait.get()) w->sequence = engine::Ref<SequenceDialogue>(this);
  receivedInput = false;
  if (DrNidoraChange* picture = drNidora.get()) picture->position = pose;

  // 6. The text's material, put back at the end.
  std::shared_ptr<engine::Material> firstMaterial;
  if (FontFormatterBase* f = fontFormatter.get()) {
    if (!meshRenderer) meshRenderer = f->getComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* r = meshRenderer.get()) firstMaterial = r->sharedMaterial();
  }

  // 7-9. The pages.
  const bool autoPaging = syncronizer && syncronizer->updateWithString && textForTest;
  std::string collected;
  // With "intro{0}" and the keys intro0 and intro1: round 0 finds intro1, so it is not the last;
  // round 1 misses intro2 and is; round 2 has no match and breaks. A gap in the numbering
  // therefore ends the dialogue. The tree is tested again each round because it may go away during
  // a page.
  for (int i = 0; tree; ++i) {
    const std::string key = engine::format(baseString, i);
    const InternationalizationBase::Parameters params = tree->genericParameters(key, nullptr, nullptr);
    if (!params.match) break;
    const bool lastKey = !tree->match(engine::format(baseString, i + 1), nullptr, nullptr);
    if (!autoPaging) {
      co_yield startPage(lastKey, key, tree.get(), false);
      if (!self) co_return;
      continue;
    }
    if (!collected.empty()) collected += ' ';
    collected += params.value.value_or("");
    // The last key flushes the collected text even without the page flag; otherwise its text would
    // never be shown.
    if (!params.newPage && !lastKey) continue;
    std::string rest = std::move(collected);
    collected.clear();
    // Runs at least once, so an empty text still gets its page. If the cutter splits "A B C" into
    // "A B" and "C", the first page has `goesOn` true and is not last; the second is last only
    // when the key is.
    do {
      FontFormatterAdvanced* cutter = textForTest.get();
      FontFormatterAdvanced::SplitData split =
          cutter ? cutter->splitInPage(rest) : FontFormatterAdvanced::SplitData{rest, ""};
      // A cut that takes nothing would never end: the rest is shown whole.
      if (split.first.empty() && !split.last.empty()) split = {rest, ""};
      const bool goesOn = !split.last.empty();
      co_yield startPage(!goesOn && lastKey, split.first, tree.get(), goesOn);
      if (!self) co_return;
      rest = std::move(split.last);
    } while (!rest.empty() && tree);
  }

  // 10. The text's material back, in the colour it has now.
  if (firstMaterial)
    if (engine::MeshRenderer* r = meshRenderer.get()) {
      // The saved material takes over the present colour, so putting it back does not undo a
      // colour change made during the dialogue.
      if (setupColor)
        if (std::shared_ptr<engine::Material> current = r->sharedMaterial()) firstMaterial->setColor(current->color());
      r->setSharedMaterial(firstMaterial);
    }
  co_yield nullptr;
}

// Keeps the handle of the newest page in `page_`, which is what `backFromRunner` stops.
engine::RoutineHandle SequenceDialogue::startPage(bool last, const std::string& text, InternationalizationBase* tree,
                                                  bool continueArrow) {
  page_ = startRoutine(page(last, text, engine::Ref<InternationalizationBase>(tree), continueArrow));
  return page_;
}

// `text` and `tree` are taken by value: the routine is suspended across frames and must not depend
// on the caller's variables.
engine::Routine SequenceDialogue::page(bool last, std::string text, engine::Ref<InternationalizationBase> tree,
                                       bool continueArrow) {
  const bool endsByItself = last && !lastMessageWait;

  // 1. The arrow: none on a last page that ends by itself, unless it is the back arrow.
  if (FontFormatterBase* f = fontFormatter.get()) {
    f->addArrow = !(endsByItself && !backArrow);
    // A page that goes on takes its arrow from the cutter. Otherwise the number is 1 on a last
    // page with `backArrow` and 0 elsewhere.
    if (continueArrow) f->arrowNumber = textForTest ? textForTest->continueArrow : 0;
    else f->arrowNumber = last && backArrow ? 1 : 0;
    f->changeArrowMaterial();
  }

  // 2-3. The text, the panel and the page's objects.
  if (waitTime != 0) co_yield engine::WaitSeconds{waitTime};
  if (SyncronizeText* sync = syncronizer.get()) {
    sync->database = tree;
    sync->baseString = text;
    sync->updateText();
  }
  if (HideDrNidora* panel = textBox.get()) panel->enable();
  enableDisable(true);

  // 4. The first wait. It releases this page itself only on a last page that ends by itself; any other page
  // clears what an earlier dialogue may have left there.
  if (SkipFontAnimation* first = firstWait.get()) {
    first->setEnabled(true);
    // Both links are rewritten on each page, because the wait component is shared and may still
    // point to an earlier step.
    first->sequence = endsByItself ? engine::Ref<SequenceDialogue>(this) : engine::Ref<SequenceDialogue>();
    if (endsByItself) {
      // Holds until no finger is on the screen. The wait is fetched again afterwards, as it may
      // have been destroyed in the meantime.
      const engine::Input& input = world().service<engine::Input>();
      while (input.touchCount() > 0) co_yield nullptr;
    }
    if (SkipFontAnimation* again = firstWait.get())
      again->successiveWait = endsByItself ? engine::Ref<WaitForInput>() : secondWait;
  }

  // 5-6.
  receivedInput = false;
  while (!receivedInput) co_yield nullptr;
  enableDisable(false);
  if (last) back();
}

void SequenceBirthday::describe(engine::TypeBuilder<SequenceBirthday>& b) {
  b.field("birthdayDays", &SequenceBirthday::birthdayDays)
      .field("babyStatusDataString", &SequenceBirthday::babyStatusDataString)
      .field("birthdayObject", &SequenceBirthday::birthdayObject)
      .field("test", &SequenceBirthday::test);
}

// When the offer is not due, the routine ends before `dialogue` starts, so the panel and `inAct`
// stay untouched. With `test` it speaks even without a record.
engine::Routine SequenceBirthday::act(SwapScene* scene) {
  Data* store = SwapScene::GetData();
  const BabyStatusData* status = store ? store->getData<BabyStatusData>(babyStatusDataString) : nullptr;
  if (!status && !test)
    engine::logError(*this, "no baby status record \"" + babyStatusDataString + "\": the birthday is not offered");
  // With `birthdayDays` 180, 150 days plus 30 extra days is due, while 150 plus 29 is not. A
  // birthday already held blocks the offer whatever the count.
  const bool due = status && !status->hadBirthday && status->days() + status->extraDays >= birthdayDays;
  if (!due && !test) co_return;
  if (engine::Object* button = birthdayObject.get()) button->setActive(true);
  co_yield dialogue(scene);
}

}  // namespace game
