#pragma once
// An item bar: the row of picture buttons (its direct children) along a screen edge. It lays them out for an
// expansion between 0 (closed) and 1 (open), animates opening and closing, closes itself after a period
// without use once automatic retraction has been started, keeps the looks of its buttons and routes the
// click and drag messages of its buttons.
#include <vector>

#include "controls/my_button.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/input_highlighter_button.h"
#include "objects/slot_object.h"

namespace game {

class ButtonPositioning;
class DropArea;
class GUIInfo;
class Sequence;

class BarDragInfo : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class Alignment { LeftOrUp = 0, RightOrDown = 1, Centered = 2 };
  static void describe(engine::TypeBuilder<BarDragInfo>& b);

  bool reposition = true;
  bool horizontal = false;
  bool inverse = false;
  Alignment alignment = Alignment::LeftOrUp;
  bool skipInitialSpace = false;
  bool skipInitialInset = false;
  float expandedInitialSpace = 0;
  float expandedInitialInterSpace = 0;
  float correctionStrength = 0.5f;
  float spaceCorrectionStrength = 0;
  engine::Ref<DropArea> dropArea;  // asked by getArea
  bool mainBar = false;            // reacts to its buttons' click and drag messages
  float animationConstantTime = 0;
  float animationLinearTime = 1;
  float animationBounchMinHeight = 0;
  float animationBounchFalloff = 0.05f;
  float animationBounchFalloffTime = 3;
  int animationBounchMaxNumber = 10;
  bool bounchContracting = false;
  bool bounchExpanding = true;
  // A run or bounce shorter than this is skipped; above 0, so that every bounce takes time.
  static constexpr float kMinimumTime = 0.0001f;
  float minimumTime = kMinimumTime;
  std::vector<engine::Ref<engine::Object>> disabledButtons;  // buttons shown inactive
  bool activeProcedure = false;
  engine::Ref<GUIInfo> guiInfo;    // refreshed after clicks and drops
  engine::Ref<Sequence> sequence;  // while it runs the tutorial, a click or drop locks every button
  std::vector<engine::Ref<ButtonPositioning>> extraButtons;  // slide out with the bar
  std::vector<int> substituteButtonPositions;
  float autoRetractTime = 30;          // seconds without use before an open bar closes; negative: never
  float autoRetractTollerance = 0.1f;  // the bar counts as open above 1 - this

  std::vector<engine::Ref<MyButton>> buttons;  // of the direct children, by object name
  float expansion = 1;
  engine::Ref<engine::Object> activeButton;  // the button whose activity is under way
  engine::Rect area;                         // the bar's screen rectangle, in pixels, when last fully open
  engine::Rect iconSize;
  float iconInterSpace = 0;
  bool allHidden = false;
  engine::Ref<MyButton> hiddenException;
  bool continueAutoRetract = false;  // automatic retraction is off until started
  int autoRetractIndentation = 0;    // the hold counter
  bool currentDragging = false;
  engine::Ref<engine::Component> receiver;  // told "barExpansion"(opened) at the end of each animation

  void setupPositions(float resize);
  void instantExpansion(bool e) { setupPositions(e ? 1.0f : 0.0f); }
  void animate(bool contract);

  void startAutoRetract();
  // Releases one hold; the last release of an open bar arms the retraction.
  void autoRetract();
  // Takes a hold and cancels a pending retraction.
  void stopAutoRetract();
  void doAutoRetract();

  void setupActives(bool fast);
  void setAllButtonsHidden(MyButton* exception, bool hidden);
  MyButton* getActiveButton() const;
  void setActiveButton(MyButton* newButton);
  void setActive(engine::Object* button);
  // Sends the message to the button's object, activating it for the call when it is inactive.
  void buttonSendMessage(engine::Object* button, std::string_view name, const engine::MessageArg& arg = {});
  DropArea* getArea(engine::Vec2 position);
  DropArea* getArea(engine::Vec2 position, InputHighlighterButton::DraggingType type);
  // For an item that needs places: the root area's test with the kind and the places.
  DropArea* getArea(engine::Vec2 position, InputHighlighterButton::DraggingType type,
                    const std::vector<SlotObject::Property>& properties);

  void resizeIcon(engine::Rect r);
  void resizeIconInterSpace(float space);
  void resizeTouchSizeIcon(engine::Rect r);

  void ButtonClicked(engine::Object* button);
  void ButtonDragging(const MyButton::DragInfo& info);
  void ButtonDragged(const MyButton::DragInfo& info);

  void awake() override;

 private:
  engine::Routine animation(bool contract);
  // `onlyEnabledReceiver`: the instant end (a run too short to animate) tells only an enabled receiver.
  void finishAnimation(bool contract, bool armRetraction, bool onlyEnabledReceiver = false);
  void resetExpansion(bool force);
  // The screen rectangle of the open bar from the run's first (F) and last (L) distances.
  void computeArea(float first, float last, float cross, float iconAcross, float iconAlong);
  bool tutorialRunning() const;
  // Every button shown inactive and its input objects disabled, until a tutorial step releases them.
  void lockForTutorial();
  bool created_ = false;
};

}  // namespace game
