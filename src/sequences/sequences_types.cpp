#include "engine/registry.h"
#include "game.h"
#include "sequences/help_action.h"
#include "sequences/sequence.h"
#include "sequences/sequence_expand_bar.h"
#include "sequences/sequence_wait.h"
#include "sequences/skip_font_animation.h"

namespace game {
void registerSequencesTypes(engine::Registry& registry) {
  registry.add<SkipFontAnimation>("SkipFontAnimation");
  registry.add<SequenceAction>("SequenceAction");
  registry.add<Sequence>("Sequence");
  registry.add<SequenceWait>("SequenceWait");
  registry.add<HelpAction>("HelpAction");
  // Bar and hand steps.
  registry.add<SequenceExpandBar>("SequenceExpandBar");
  registry.add<SequenceNewHand>("SequenceNewHand");
}
}  // namespace game
