#pragma once
// The doctor speaks: a dialogue step shows the localised texts of the keys `baseString` formats with the page
// numbers 0, 1, 2, ... (up to the first missing one) in the doctor's panel, one page at a time. Each page is
// revealed by the panel's formatter and waits for the player: the first tap (or the end of the reveal)
// completes the text, the second moves on. The last page of a dialogue without `lastMessageWait` ends by
// itself once its text is whole.
//
// With a synchroniser that shows its string as it stands (`updateWithString`) and a `textForTest`
// formatter, the texts of consecutive keys are joined up to a key flagged as ending a page (or the last key)
// and cut into as many pages as the panel needs.
//
// What the player sees is readable at any time: the synchroniser's `baseString` is the page being shown
// (its key, or its text when auto-paging), the formatter's `rawText()` the text on the panel, and the first
// wait's `finished` tells whether the reveal is complete.
//
// The dialogue routine runs on the runner, each page on the dialogue step itself.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "sequences/sequence.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class DrNidoraChange;
class FontFormatterAdvanced;
class FontFormatterBase;
class HideDrNidora;
class InternationalizationBase;
class SkipFontAnimation;
class SyncronizeText;
class WaitForInput;
class WaitForNextMessage;

// The references one group of dialogue steps shares; the steps copy them at their first run.
class SequenceDialogueDefault : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SequenceDialogueDefault>& b);

  engine::Ref<DrNidoraChange> drNidora;
  engine::Ref<WaitForNextMessage> wait;
  engine::Ref<HideDrNidora> textBox;
  engine::Ref<SyncronizeText> syncronizer;
  std::vector<engine::Ref<engine::Object>> objectsToEnable;
  std::vector<engine::Ref<engine::Behaviour>> behavioursToEnable;
  std::vector<engine::Ref<engine::Behaviour>> behavioursToDisable;
  engine::Ref<SkipFontAnimation> firstWait;
  engine::Ref<WaitForInput> secondWait;
  engine::Ref<FontFormatterBase> fontFormatter;
  engine::Ref<FontFormatterAdvanced> textForTest;
};

class SequenceDialogue : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceDialogue>& b);

  // Configured.
  bool useDefault = true;  // take the shared references from the nearest SequenceDialogueDefault above
  std::string baseString;  // the page keys: "{0}" stands for the page number
  engine::Ref<DrNidoraChange> drNidora;
  int pose = 0;
  engine::Ref<WaitForNextMessage> wait;
  engine::Ref<HideDrNidora> textBox;
  std::string empty = "empty";  // the key shown before the first page
  bool emptyDrNidora = true;
  float waitTime = 0;  // seconds before each page
  engine::Ref<SyncronizeText> syncronizer;
  std::vector<engine::Ref<engine::Object>> objectsToEnable;         // switched on with each page
  std::vector<engine::Ref<engine::Behaviour>> behavioursToEnable;   // enabled with each page
  std::vector<engine::Ref<engine::Behaviour>> behavioursToDisable;  // disabled at the end of each page
  engine::Ref<SkipFontAnimation> firstWait;
  engine::Ref<WaitForInput> secondWait;
  bool lastMessageWait = true;  // the last page waits for a second tap too
  engine::Ref<FontFormatterBase> fontFormatter;
  bool backArrow = false;  // the last page shows the back arrow
  bool waitCompletingShowDrNidora = true;
  bool disableDrNidoraAtEnd = false;
  bool setupColor = true;
  engine::Ref<FontFormatterAdvanced> textForTest;  // cuts pages; its continueArrow marks a page that goes on

  // Run time.
  bool receivedInput = false;  // the current page may end
  bool inAct = false;          // the dialogue is running
  engine::Ref<engine::MeshRenderer> meshRenderer;
  bool initialized = false;

  // The dialogue.
  engine::Routine act(SwapScene* scene) override;
  // Ends a running dialogue: its page behaviours off, and the panel out with `disableDrNidoraAtEnd`.
  void back();
  // The runner's "back": the runner has stopped the dialogue routine; this also stops the page in progress,
  // which runs on this step and would otherwise outlive the dialogue, then ends the dialogue.
  void backFromRunner();
  // With true, switches on `objectsToEnable` and enables `behavioursToEnable`; with false, disables
  // `behavioursToDisable`.
  void enableDisable(bool enable);

 protected:
  engine::Routine dialogue(SwapScene* scene);

 private:
  void takeDefaults();
  engine::Routine page(bool last, std::string text, engine::Ref<InternationalizationBase> tree, bool continueArrow);
  // Runs one page on this step; the handle to wait on.
  engine::RoutineHandle startPage(bool last, const std::string& text, InternationalizationBase* tree,
                                  bool continueArrow);

  engine::RoutineHandle page_;
};

// The birthday offer: a dialogue that speaks only when the baby's birthday is due (or with `test`), after
// showing the party button.
class SequenceBirthday : public SequenceDialogue {
 public:
  using Base = SequenceDialogue;
  static void describe(engine::TypeBuilder<SequenceBirthday>& b);

  int birthdayDays = 180;
  std::string babyStatusDataString = "babyStatus";
  engine::Ref<engine::Object> birthdayObject;
  bool test = false;

  engine::Routine act(SwapScene* scene) override;
};

}  // namespace game
