#pragma once
// Illness care. IllnessButton is the action of the illness button dropped on the baby: it swaps the care
// bar's normal button for its illness twin while the baby is ill, shows the cure's progress, completes the
// illness objective when the cure is over and gives the baby the look of its disease. IllnessObject sits on
// each item of the illness viewer: the thermometer, which runs a short gauge game and then shows a reading
// drawn from the fever or the normal range, or a medicine, which may be dragged only for the current disease
// and once the thermometer was used, and whose spoonful starts the cure.
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "objects/area_action_base.h"
#include "objects/object_viewer.h"
#include "scene/back_stack.h"

namespace engine {
class Animation;
class Graphic;
}  // namespace engine

namespace game {

class CharacterBase;
class FeedMedicine;
class GUIInfo;
class IllnessObjective;
class InputObject;
class InputStack;
class MyButton;
class ProgressiveTexture;

class IllnessObject : public engine::Behaviour, public ObjectViewer::Draggable, public IBackStack {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<IllnessObject>& b);
  // The longest chain of routes an action follows; a longer one is a loop in the scene data.
  static constexpr int kMaxRoutes = 16;

  int illness = 0;  // below 0: the thermometer; else the medicine for that disease
  engine::Ref<IllnessObjective> objective;
  engine::Ref<IllnessObject> termometer;           // set: a medicine may be dragged only after the thermometer was used
  engine::Ref<engine::Object> termometerGUI;       // the thermometer's screen panel
  engine::Ref<engine::Graphic> termometerGraphic;  // faded in and out by alpha
  engine::Ref<ProgressiveTexture> termometerGUIProgressiveTexture;  // the gauge game
  float showHideSeconds = 0.5f;                                     // fade of the panel
  float minigameSeconds = 3;                                        // length of the gauge game
  engine::Ref<engine::Object> child;                                // the baby object
  std::vector<engine::Ref<InputObject>> permanentInputs;  // usable while the panel shows; none: input untouched
  engine::Ref<ObjectViewer> viewer;                       // opened again when the reading is shown
  engine::Ref<engine::Animation> termometerAnimation;     // the reading, posed at a normalised time
  int feverIllness = 0;                                   // the disease that gives a fever
  float minTemperatureWithoutFever = 0.2f, maxTemperatureWithoutFever = 0.4f;  // reading ranges, clip time 0..1
  float minTemperatureWithFever = 0.6f, maxTemperatureWithFever = 0.9f;
  engine::Ref<IllnessObject> route;  // set: the action is passed on to it
  engine::Ref<FeedMedicine> feeder;  // the spoonful; none: the medicine takes effect at once

  engine::Ref<CharacterBase> characterBase;  // found on the first action
  bool showed = false;                       // the panel is shown

  // The item is used on the baby (passed along the route first): the thermometer starts its panel, a medicine
  // marks the baby as being cured and gives the spoonful.
  void act();
  // The spoonful has been given: one copy of the medicine is used up and, while the illness objective is
  // current (the baby is ill today and not yet cured), the cure starts. A healthy baby's medicine cures nothing.
  void feedTerminated();
  // Stops the thermometer's panel: its routines end, it leaves the back stack and fades out.
  void stopTermometer();
  void startTermometer();
  // The viewer's veto: the thermometer always goes; a medicine only for the current disease, after the
  // thermometer when one is configured.
  bool draggable() override;
  // The back key on the panel: stops it, the thermometer flag stays as it was.
  bool back() override;
  // Its routines end with the item's deactivation: a panel still up goes at once, so input is never left held.
  void onDisable() override;

 private:
  engine::Routine termometerRoutine();
  engine::Routine hide();
  void setAlpha(float a);
  void closePanel();
  void showReading();
  BackStack* backStack();
  InputStack* inputStack();

  engine::Ref<BackStack> backStack_;
  engine::Ref<InputStack> inputStack_;
  engine::Random r_ = engine::Random::fromClock();
};

// The action of the illness button on the baby's area.
class IllnessButton : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<IllnessButton>& b);

  engine::Ref<MyButton> normalButton;   // the care bar's button while the baby is healthy
  engine::Ref<MyButton> illnessButton;  // its twin while the baby is ill
  engine::Ref<IllnessObjective> objective;
  engine::Ref<ProgressiveTexture> progressiveTexture;  // the cure gauge
  engine::Ref<ObjectViewer> viewer;                    // the illness viewer
  engine::Ref<GUIInfo> guiInfo;

  bool withIllness = false;  // ill today and not yet cured
  bool withCure = false;     // ill, and the medicine's cure runs
  bool firstTime = true;
  engine::Ref<CharacterBase> characterBase;  // the baby's, found once below the scene root

  DraggingType type() const override { return DraggingType::Illness; }
  // Uses the viewer's central item on the baby.
  void act() override;
  void update() override;
};

}  // namespace game
