#include "baby/animation_boolean.h"
#include "baby/animation_set.h"
#include "baby/baby.h"
#include "baby/character_add_instance.h"
#include "baby/character_add_model.h"
#include "baby/character_animation_audio.h"
#include "baby/character_animation_broadcast.h"
#include "baby/character_set_texture.h"
#include "baby/character_setup_stack.h"
#include "baby/show_objects_when_start_new_character_animation.h"
#include "baby/character.h"
#include "baby/character_base.h"
#include "baby/character_complex_animation.h"
#include "baby/character_deformations.h"
#include "baby/character_dress.h"
#include "baby/character_generate_child.h"
#include "baby/character_hair_setup.h"
#include "baby/character_manage_dresses.h"
#include "baby/character_modifier.h"
#include "baby/character_state_viewer.h"
#include "baby/generate_children.h"
#include "baby/growth_event_repeated.h"
#include "baby/growth_event_simple.h"
#include "baby/growth_manager.h"
#include "baby/growth_receivers.h"
#include "baby/growth_weight.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
void registerBabyTypes(engine::Registry& registry) {
  registry.add<Character, engine::Behaviour>("Character");
  registry.add<RouteStopAnimation, engine::Behaviour>("RouteStopAnimation");
  registry.add<CharacterModifier, engine::Behaviour>("CharacterModifier");
  registry.add<LinkedModifier, CharacterModifier>("LinkedModifier");
  registry.add<ChildrenBase, CharacterModifier>("ChildrenBase");
  registry.add<CharacterDeformations, CharacterModifier>("CharacterDeformations");
  registry.add<CharacterManageDresses, CharacterModifier>("CharacterManageDresses");
  registry.add<CharacterDress, AreaActionBase>("CharacterDress");
  registry.add<CharacterGenerateChild, CharacterModifier>("CharacterGenerateChild");
  registry.add<CharacterHairSetup, engine::Behaviour>("CharacterHairSetup");
  registry.add<CharacterBase, CharacterModifier>("CharacterBase");
  registry.add<CharacterAddModel, LinkedModifier>("CharacterAddModel");
  registry.add<CharacterAddReferencedModel, LinkedModifier>("CharacterAddReferencedModel");
  registry.add<CharacterActivate, LinkedModifier>("CharacterActivate");
  registry.add<CharacterActivateReferenced, LinkedModifier>("CharacterActivateReferenced");
  registry.add<CharacterSetupStack, LinkedModifier>("CharacterSetupStack");
  registry.add<CharacterAddInstance, CharacterModifier>("CharacterAddInstance");
  registry.add<CharacterHideWithLayer, engine::Behaviour>("CharacterHideWithLayer");
  registry.add<CharacterAudioName, engine::Behaviour>("CharacterAudioName");
  registry.add<CharacterAnimationAudio, CharacterModifier>("CharacterAnimationAudio");
  registry.add<CharacterAnimationBroadcast, CharacterModifier>("CharacterAnimationBroadcast");
  registry.add<CharacterSendAnimationInfo, CharacterModifier>("CharacterSendAnimationInfo");
  registry.add<CharacterMaterialReference, engine::Behaviour>("CharacterMaterialReference");
  registry.add<CharacterMaterialReferenceFromModel, CharacterMaterialReference>("CharacterMaterialReferenceFromModel");
  registry.add<CharacterMaterialReferenceFromInstance, CharacterMaterialReference>(
      "CharacterMaterialReferenceFromInstance");
  registry.add<CharacterSetTexture, CharacterModifier>("CharacterSetTexture");
  registry.add<ShowObjectsWhenStartNewCharacterAnimation, CharacterModifier>(
      "ShowObjectsWhenStartNewCharacterAnimation");
  registry.add<CharacterStateViewer, engine::Behaviour>("CharacterStateViewer");
  registry.add<GenerateChildren, ExtendedBehaviour>("GenerateChildren");
  registry.add<GenerateChildrenOperation, engine::Behaviour>("GenerateChildrenOperation");
  registry.add<slotPositioningOperation, GenerateChildrenOperation>("slotPositioningOperation");
  registry.add<GrowthManager, ExtendedBehaviour>("GrowthManager");
  registry.add<GrowthEvent, engine::Behaviour>("GrowthEvent");
  registry.add<GrowthEventSimple, GrowthEvent>("GrowthEventSimple");
  registry.add<GrowthEventRepeated, GrowthEvent>("GrowthEventRepeated");
  registry.add<GrowthDeform, engine::Behaviour>("GrowthDeform");
  registry.add<GrowthShowModel, engine::Behaviour>("GrowthShowModel");
  registry.add<GrowthTransformation, engine::Behaviour>("GrowthTransformation");
  registry.add<GrowthTooth, ExtendedBehaviour>("GrowthTooth");
  registry.add<GrowthWeight, ExtendedBehaviour>("GrowthWeight");
  registry.add<AnimationBoolean, engine::Behaviour>("AnimationBoolean");
  registry.add<CharacterComplexAnimation, engine::Behaviour>("CharacterComplexAnimation");
  registry.add<CharacterComplexAnimationList, CharacterComplexAnimation>("CharacterComplexAnimationList");
  registry.add<CharacterComplexAnimationSelect, CharacterComplexAnimation>("CharacterComplexAnimationSelect");
  registry.add<CharacterComplexAnimationSequence, CharacterComplexAnimation>("CharacterComplexAnimationSequence");
  registry.add<CharacterComplexAnimationGrowthEvent, CharacterComplexAnimation>("CharacterComplexAnimationGrowthEvent");
  registry.add<Baby, ExtendedBehaviour>("Baby");
  registry.add<InstantiateBaby, ExtendedBehaviour>("InstantiateBaby");
  registry.add<ObjectSavingReference, engine::Behaviour>("ObjectSavingReference");
  registry.add<AnimationSet, engine::Behaviour>("AnimationSet");
  registry.add<AnimationSetManager, engine::Behaviour>("AnimationSetManager");
  registry.add<AnimationSetObject, engine::Behaviour>("AnimationSetObject");
  registry.addWorldSetup(registerClothesReferences);
}
}
