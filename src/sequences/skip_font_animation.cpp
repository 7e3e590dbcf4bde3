/*
 * Holds the text-reveal wait: `changeWait` polls `finished`, and `action` completes the text
 * before passing control on.
 */
#include "sequences/skip_font_animation.h"

#include "sequences/sequence_dialogue.h"
#include "text/font_formatter_base.h"

namespace game {

void SkipFontAnimation::describe(engine::TypeBuilder<SkipFontAnimation>& b) {
  b.field("finished", &SkipFontAnimation::finished)
      .field("sequence", &SkipFontAnimation::sequence)
      .field("formatter", &SkipFontAnimation::formatter);
}

void SkipFontAnimation::onEnable() {
  if (!formatter) formatter = getComponent<FontFormatterBase>();
  finished = false;
  Base::onEnable();
}

bool SkipFontAnimation::changeWait() {
  if (!finished) return false;
  action();
  // By now `action` has already called `swapWait`. With a successor set, `update` calls it again,
  // which just arms the same successor once more.
  return true;
}

void SkipFontAnimation::action() {
  if (FontFormatterBase* f = formatter.get()) f->showAll();
  swapWait();
  if (SequenceDialogue* s = sequence.get()) s->receivedInput = true;
}

}  // namespace game
