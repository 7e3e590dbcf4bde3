/*
 * Enters the component classes of the baby code into the engine's registry, each under a name
 * string, and adds one set-up function for worlds. The work is a single flat run of calls on the
 * registry passed in; no component is made and no state is kept here. In every add call the string
 * repeats the class name letter for letter, so a class and its registered name can be found with
 * one search. The last call is of another kind: it hands over a function that needs a world,
 * because the garment table is a resource and not a component.
 */
#include "baby/animate_with_navigation_agent.h"
#include "baby/animation_boolean.h"
#include "baby/animation_set.h"
#include "baby/baby.h"
#include "baby/baby_rig.h"
#include "baby/bone_position_generator.h"
#include "baby/bone_position_informations.h"
#include "baby/button_shot.h"
#include "baby/character.h"
#include "baby/character_add_instance.h"
#include "baby/character_add_model.h"
#include "baby/character_animation_audio.h"
#include "baby/character_animation_broadcast.h"
#include "baby/character_animator.h"
#include "baby/character_base.h"
#include "baby/character_complex_animation.h"
#include "baby/character_deformations.h"
#include "baby/character_dress.h"
#include "baby/character_generate_child.h"
#include "baby/character_hair_setup.h"
#include "baby/character_manage_dresses.h"
#include "baby/character_modifier.h"
#include "baby/character_nursery_movements.h"
#include "baby/character_set_texture.h"
#include "baby/character_setup_stack.h"
#include "baby/character_state_viewer.h"
#include "baby/generate_children.h"
#include "baby/generate_children_nursery.h"
#include "baby/gift_action.h"
#include "baby/growth_event_repeated.h"
#include "baby/growth_event_simple.h"
#include "baby/growth_manager.h"
#include "baby/growth_receivers.h"
#include "baby/growth_weight.h"
#include "baby/position_photo.h"
#include "baby/shot_manager.h"
#include "baby/show_objects_when_start_new_character_animation.h"
#include "baby/simple_walk_cycle.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
// A new component class needs its header among the includes, since the template call needs the
// class definition, and an add line here. One header can serve several calls:
// bone_position_generator.h brings in the abstract base and the two generators registered below.
void registerBabyTypes(engine::Registry& registry) {
  registry.add<Character>("Character");
  registry.add<RouteStopAnimation>("RouteStopAnimation");
  registry.add<CharacterModifier>("CharacterModifier");
  registry.add<LinkedModifier>("LinkedModifier");
  registry.add<ChildrenBase>("ChildrenBase");
  registry.add<CharacterNurseryMovements>("CharacterNurseryMovements");
  registry.add<BabyTouched>("BabyTouched");
  registry.add<CharacterDeformations>("CharacterDeformations");
  registry.add<CharacterManageDresses>("CharacterManageDresses");
  registry.add<CharacterDress>("CharacterDress");
  registry.add<CharacterGenerateChild>("CharacterGenerateChild");
  registry.add<CharacterHairSetup>("CharacterHairSetup");
  registry.add<CharacterBase>("CharacterBase");
  registry.add<CharacterAddModel>("CharacterAddModel");
  registry.add<CharacterAddReferencedModel>("CharacterAddReferencedModel");
  registry.add<CharacterActivate>("CharacterActivate");
  registry.add<CharacterActivateReferenced>("CharacterActivateReferenced");
  registry.add<CharacterSetupStack>("CharacterSetupStack");
  registry.add<CharacterAddInstance>("CharacterAddInstance");
  registry.add<CharacterHideWithLayer>("CharacterHideWithLayer");
  registry.add<CharacterAudioName>("CharacterAudioName");
  registry.add<CharacterAnimationAudio>("CharacterAnimationAudio");
  registry.add<CharacterAnimationBroadcast>("CharacterAnimationBroadcast");
  registry.add<CharacterSendAnimationInfo>("CharacterSendAnimationInfo");
  registry.add<CharacterMaterialReference>("CharacterMaterialReference");
  registry.add<CharacterMaterialReferenceFromModel>("CharacterMaterialReferenceFromModel");
  registry.add<CharacterMaterialReferenceFromInstance>("CharacterMaterialReferenceFromInstance");
  registry.add<CharacterSetTexture>("CharacterSetTexture");
  registry.add<ShowObjectsWhenStartNewCharacterAnimation>("ShowObjectsWhenStartNewCharacterAnimation");
  registry.add<CharacterStateViewer>("CharacterStateViewer");
  registry.add<GenerateChildren>("GenerateChildren");
  registry.add<GenerateChildrenNursery>("GenerateChildrenNursery");
  registry.add<GenerateChildrenOutdoor>("GenerateChildrenOutdoor");
  registry.add<GiftAction>("GiftAction");
  // The result type of the bone position generators: their generateTemplateObject puts this
  // component on a new object and fills its positions.
  registry.add<BonePositionInformations>("BonePositionInformations");
  // Its describe lists clickAction and ShotWithMainCamera next to the fields, so these method
  // names are part of what is registered and renaming them affects whatever refers to them.
  registry.add<ButtonShot>("ButtonShot");
  registry.add<ShotManager>("ShotManager");
  registry.add<PositionPhoto>("PositionPhoto");
  registry.add<SimpleWalkCycle>("SimpleWalkCycle");
  // Has no fields of its own; its presence is the information, because BabyRig::of searches a
  // character for this component type, not for an object name.
  registry.add<BabyRig>("BabyRig");
  registry.add<AnimateWithNavigationAgent>("AnimateWithNavigationAgent");
  // This class is abstract, with boneCount, timeAt and others left pure virtual, so add must also
  // compile for a type that cannot be constructed. The two concrete generators follow.
  registry.add<BonePositionGeneratorBase>("BonePositionGeneratorBase");
  registry.add<BonePositionGenerator>("BonePositionGenerator");
  registry.add<BonePositionGeneratorInterval>("BonePositionGeneratorInterval");
  registry.add<RouteAnimationEvent>("RouteAnimationEvent");
  registry.add<CharacterAnimator>("CharacterAnimator");
  registry.add<PlayerGenerator>("PlayerGenerator");
  registry.add<DefaultPlayerGenerator>("DefaultPlayerGenerator");
  registry.add<StartPlayerGeneration>("StartPlayerGeneration");
  registry.add<GenerateChildrenOperation>("GenerateChildrenOperation");
  // The lower-case first letter is the class's real spelling; a lookup by name has to use it
  // unchanged.
  registry.add<slotPositioningOperation>("slotPositioningOperation");
  registry.add<GrowthManager>("GrowthManager");
  registry.add<GrowthEvent>("GrowthEvent");
  registry.add<GrowthEventSimple>("GrowthEventSimple");
  registry.add<GrowthEventRepeated>("GrowthEventRepeated");
  registry.add<GrowthDeform>("GrowthDeform");
  registry.add<GrowthShowModel>("GrowthShowModel");
  registry.add<GrowthTransformation>("GrowthTransformation");
  registry.add<GrowthChangeSyncronizeText>("GrowthChangeSyncronizeText");
  registry.add<GrowthTooth>("GrowthTooth");
  registry.add<GrowthWeight>("GrowthWeight");
  registry.add<AnimationBoolean>("AnimationBoolean");
  registry.add<CharacterComplexAnimation>("CharacterComplexAnimation");
  registry.add<CharacterComplexAnimationList>("CharacterComplexAnimationList");
  registry.add<CharacterComplexAnimationSelect>("CharacterComplexAnimationSelect");
  registry.add<CharacterComplexAnimationSequence>("CharacterComplexAnimationSequence");
  registry.add<CharacterComplexAnimationGrowthEvent>("CharacterComplexAnimationGrowthEvent");
  // InstantiateBaby works from a template whose root carries this component, so the two
  // registrations belong together.
  registry.add<Baby>("Baby");
  registry.add<InstantiateBaby>("InstantiateBaby");
  // The singular form is the component that holds one saved id. The plural ObjectSavingReferences
  // is a resource, which is why it has no add line.
  registry.add<ObjectSavingReference>("ObjectSavingReference");
  registry.add<AnimationSet>("AnimationSet");
  registry.add<AnimationSetManager>("AnimationSetManager");
  registry.add<AnimationSetObject>("AnimationSetObject");
  // The function is passed, not called: it takes a World, and there is none at this point. It adds
  // the resource kind "clothesReferences", which a Baby's dressReferences table relies on.
  registry.addWorldSetup(registerClothesReferences);
}
}  // namespace game
