#pragma once
// Bottle feeding and medicine, both inside the hug. FeedMilk is the bottle's area action: the bottle level is
// the drag-to-open bottle's position (0 full .. 1 empty); the bottle clip plays from the level to its end, and
// a feed counts for every current feeding objective whose limit the level respects, then the hug closes. The
// back key ends a feed without counting it and closes the hug in the same press. FeedMedicine is the same
// shape for a spoonful of medicine, told to the illness item at its end. FeedUpdater fills the feed button's
// gauge as the next feed becomes due. MilkReference marks the bottle model the baby holds.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "objects/area_action_base.h"
#include "scene/back_stack.h"

namespace engine {
class Animation;
class Texture;
}  // namespace engine

namespace game {

class CharacterBase;
class Ciuccio;
class DragAnimation;
class GUIInfo;
class HugBaby;
class IllnessObject;
class InputStack;
class MyButton;
class ObjectiveFeed;
class ProgressiveTexture;

// Marks the bottle model under the baby's hand.
class MilkReference : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MilkReference>& b) {}
};

class FeedMilk : public AreaActionBase, public IBackStack {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<FeedMilk>& b);

  engine::Ref<engine::Object> child;  // the baby object
  engine::Ref<DragAnimation> milk;    // the bottle's drag-to-open object; its position is the level
  std::string biberonAnimation = "Take 001";
  float tollerance = 0.05f;  // allowance added to a feeding objective's limit
  engine::Ref<HugBaby> hugBaby;
  std::vector<engine::Ref<ObjectiveFeed>> objectives;
  std::vector<engine::Ref<Ciuccio>> ciucci;    // pacifiers taken out when feeding starts
  engine::Ref<engine::Object> feedTerminator;  // told "feedTerminated" when feeding stops

  // Run time.
  bool isFeeding = false;
  engine::Ref<MilkReference> biberon;
  float position = 0;  // the level at the start of feeding
  bool inBack = false;

  DraggingType type() const override { return DraggingType::Food; }
  // Starts feeding; ignored while feeding or while the hug is stopping.
  void act() override;
  // Ends feeding (nothing when not feeding); counts it unless the back key ended it.
  void stopFeed();
  // The back key while feeding: ends it uncounted and closes the hug in the same press.
  bool back() override;

  void awake() override;

 private:
  engine::Routine feeding();
  CharacterBase* characterBase();
  BackStack* backStack();
  engine::Ref<BackStack> backStack_;
  engine::Ref<CharacterBase> characterBase_;
};

class FeedMedicine : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FeedMedicine>& b);

  engine::Ref<engine::Object> child;  // the baby object
  engine::Ref<HugBaby> hugBaby;
  std::vector<engine::Ref<Ciuccio>> ciucci;
  engine::Ref<IllnessObject> feedTerminator;  // told at the end of the spoonful
  int referenceNumber = 0;                    // the Reference under the baby naming the medicine model

  engine::Ref<engine::Object> referencedObject;  // the medicine model, found once
  bool giving() const { return giving_; }

  // Gives a spoonful; ignored while the hug is stopping.
  void act();
  void stopFeed();

  void awake() override;

 private:
  engine::Routine spoonful();
  engine::Object* medicineModel();
  engine::Ref<BackStack> backStack_;
  engine::Ref<InputStack> inputStack_;
  bool giving_ = false;
};

// Fills the feed button's gauge as the next feed becomes due and shows `lastTexture` once it is full. It sits
// on the button, next to its MyButton and its ProgressiveTexture.
class FeedUpdater : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FeedUpdater>& b);

  engine::Ref<ObjectiveFeed> objective;
  float progression = -1;                        // 0 or more replaces the objective's progression
  std::shared_ptr<engine::Texture> lastTexture;  // shown once the gauge is full
  engine::Ref<GUIInfo> guiInfo;                  // may be absent

  // Found at creation on the object.
  engine::Ref<MyButton> button;
  engine::Ref<ProgressiveTexture> progressive;
  bool lastProgressiveEnded = false;

  void awake() override;
  void update() override;
};

}  // namespace game
