#include "engine/registry.h"
#include "game.h"
#include "sequences/dr_nidora_change.h"
#include "sequences/help_action.h"
#include "sequences/hide_dr_nidora.h"
#include "sequences/sequence.h"
#include "sequences/sequence_dialogue.h"
#include "sequences/sequence_wait.h"
#include "sequences/skip_font_animation.h"
#include "sequences/wait_for_input.h"

namespace game {
void registerSequencesTypes(engine::Registry& registry) {
  registry.add<SkipFontAnimation>("SkipFontAnimation");
  registry.add<SequenceAction>("SequenceAction");
  registry.add<Sequence>("Sequence");
  registry.add<SequenceWait>("SequenceWait");
  registry.add<HelpAction>("HelpAction");
  // The doctor's dialogue pages.
  registry.add<WaitForInput>("WaitForInput");
  registry.add<WaitForNextMessage>("WaitForNextMessage");
  // SkipFontAnimation (registered above) is the reveal-completing WaitForInput.
  registry.add<HideDrNidora>("HideDrNidora");
  registry.add<HideDrNidoraHelper>("HideDrNidoraHelper");
  registry.add<SequenceShowHideDrNidora>("SequenceShowHideDrNidora");
  registry.add<DrNidoraChange>("DrNidoraChange");
  registry.add<SequenceDialogueDefault>("SequenceDialogueDefault");
  registry.add<SequenceDialogue>("SequenceDialogue");
  registry.add<SequenceBirthday>("SequenceBirthday");
}
}  // namespace game
