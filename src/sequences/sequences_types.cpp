/*
 * Makes the script classes known to the engine's registry, pairing each C++ type with a string
 * spelled exactly like its class name. One function takes the registry from its caller and adds
 * the steps, waits, listeners, dialogue and help types in turn, then hands the same registry to
 * two helpers for the slide and video types. It creates no step and runs no script. A new class
 * for this list needs its header included above and its own `add` call.
 */
#include "engine/registry.h"
#include "game.h"
#include "sequences/dr_nidora_change.h"
#include "sequences/help_action.h"
#include "sequences/help_element.h"
#include "sequences/help_slides.h"
#include "sequences/hide_dr_nidora.h"
#include "sequences/sequence.h"
#include "sequences/sequence_area_actions.h"
#include "sequences/sequence_dialogue.h"
#include "sequences/sequence_expand_bar.h"
#include "sequences/sequence_steps.h"
#include "sequences/sequence_wait.h"
#include "sequences/sequence_waits.h"
#include "sequences/skip_font_animation.h"
#include "sequences/video_help.h"
#include "sequences/wait_for_input.h"

namespace game {
void registerSequencesTypes(engine::Registry& registry) {
  registry.add<SkipFontAnimation>("SkipFontAnimation");
  registry.add<SequenceAction>("SequenceAction");
  registry.add<Sequence>("Sequence");
  registry.add<SequenceWait>("SequenceWait");
  registry.add<HelpAction>("HelpAction");
  // Wait steps, their listeners and the tutorial's area actions.
  registry.add<SequenceWaitActiveUnactive>("SequenceWaitActiveUnactive");
  // Measures the camera's rotation and field of view itself, whereas `SequenceCameraMovements`
  // below only waits for a flag; the similar names are not interchangeable in a script.
  registry.add<SequenceWaitCameraMovements>("SequenceWaitCameraMovements");
  registry.add<SequenceWaitExpansion>("SequenceWaitExpansion");
  registry.add<SequenceCameraMovements>("SequenceCameraMovements");
  // This listener and `WaitForExpansion` are plain behaviours, not `SequenceAction` steps: they
  // sit on scene objects and set the flag that a waiting step polls.
  registry.add<SignalClickToSequence>("SignalClickToSequence");
  registry.add<WaitForExpansion>("WaitForExpansion");
  registry.add<ShowObjectDragged>("ShowObjectDragged");
  registry.add<LookAtBaby>("LookAtBaby");
  registry.add<LookAtTarg>("LookAtTarg");
  // One-effect steps.
  registry.add<SequenceActivateDeactivate>("SequenceActivateDeactivate");
  registry.add<SequenceChangeAutoLight>("SequenceChangeAutoLight");
  registry.add<SequenceChangeButtonCharacteristics>("SequenceChangeButtonCharacteristics");
  registry.add<SequenceChangeButtonsTransparenceStatus>("SequenceChangeButtonsTransparenceStatus");
  registry.add<SequenceChangeDropArea>("SequenceChangeDropArea");
  registry.add<SequenceChangeScene>("SequenceChangeScene");
  registry.add<SequenceDeselectButton>("SequenceDeselectButton");
  registry.add<SequenceEnableButtonsInBar>("SequenceEnableButtonsInBar");
  // Switches a single component, while `SequenceActivateDeactivate` shows or hides a whole object.
  registry.add<SequenceEnableDisable>("SequenceEnableDisable");
  registry.add<SequenceExecutedHelp>("SequenceExecutedHelp");
  registry.add<SequenceGoBackPlayAnimation>("SequenceGoBackPlayAnimation");
  registry.add<SequenceHugBabyInputChanges>("SequenceHugBabyInputChanges");
  registry.add<SequencePermitBackButton>("SequencePermitBackButton");
  registry.add<SequencePlayAnimation>("SequencePlayAnimation");
  registry.add<SequenceRescanInput>("SequenceRescanInput");
  // The string repeats the spelling of the class name, so the two have to stay in step if either
  // is changed.
  registry.add<SequenceResetTrasformations>("SequenceResetTrasformations");
  registry.add<SequenceRetractDragAnimation>("SequenceRetractDragAnimation");
  // Ends at once, without holding the script while the viewer closes. `SequenceWaitExpansion` is
  // the step that holds until the viewer reports it, and a report that comes before that step runs
  // still counts.
  registry.add<SequenceRetractObjectViewer>("SequenceRetractObjectViewer");
  registry.add<SequenceSetupHug>("SequenceSetupHug");
  registry.add<SequenceSetupQuilt>("SequenceSetupQuilt");
  registry.add<SequenceStartAutoRetractBars>("SequenceStartAutoRetractBars");
  registry.add<SequenceStartChildBase>("SequenceStartChildBase");
  registry.add<SequenceStartingClose>("SequenceStartingClose");
  registry.add<SequenceUpdateGUI>("SequenceUpdateGUI");
  // Bar and hand steps.
  registry.add<SequenceExpandBar>("SequenceExpandBar");
  registry.add<SequenceNewHand>("SequenceNewHand");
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
  // The help button's elements, the picture shows and the video panel.
  registry.add<HelpElement>("HelpElement");
  registry.add<StandardHelpElement>("StandardHelpElement");
  // The slide and video types are added inside these two helpers, so a change to their
  // registration belongs there and not in this list.
  registerHelpSlidesTypes(registry);
  registerVideoHelpTypes(registry);
}
}  // namespace game
