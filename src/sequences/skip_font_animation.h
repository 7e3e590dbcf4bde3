#pragma once
// The first wait of a dialogue page: it completes the text reveal. The formatters set `finished` when the
// whole text is shown, whether the reveal ended or was cut short; enabling the wait clears it. Once the text
// is whole the wait acts by itself: it shows everything, hands over to its successor and, when `sequence` is
// set (the last page of a dialogue that does not wait for a second tap), ends that dialogue's page.
#include "engine/ref.h"
#include "engine/registry.h"
#include "sequences/wait_for_input.h"

namespace game {

class FontFormatterBase;
class SequenceDialogue;

class SkipFontAnimation : public WaitForInput {
 public:
  using Base = WaitForInput;
  static void describe(engine::TypeBuilder<SkipFontAnimation>& b);

  bool finished = false;                     // the formatter's text is whole
  engine::Ref<SequenceDialogue> sequence;    // released directly by this wait; set per page by the dialogue
  engine::Ref<FontFormatterBase> formatter;  // the one on the same object when not set

  // False while the text is still being revealed; once it is whole, acts and reports true.
  bool changeWait() override;
  // Shows the whole text, hands over, and ends the page of `sequence` when it is set.
  void action() override;

  void onEnable() override;
};

}  // namespace game
