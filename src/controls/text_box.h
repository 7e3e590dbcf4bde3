#pragma once
// Tap-to-edit text fields. A tap on a TextBox opens the on-screen keyboard; the field mirrors what is typed
// (at most charMax characters), keeps it when the keyboard reports done and restores the previous text on
// cancel; then it broadcasts "textChanged" to its object and children, after which `text` holds the result.
// While a field edits, its exit area is on and the form's other inputs are off. The text shows as typed
// (markup in it is not applied); `text` keeps it as typed.
//
// TextBoxExit ends the editing when touched; TopLevelGUI is the draggable form panel that lets one field
// edit at a time; TextBoxSyncronizer enables the form's option texts only when the required fields are
// filled; InputBox is a plain one-line field drawn in immediate mode.
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/immediate_gui.h"
#include "engine/routine.h"
#include "input/following_gesture.h"
#include "input/touch_gesture.h"

namespace engine {
class Camera;
class RichText;
}  // namespace engine

namespace game {

class DropAreaRect;
class InputObject;
class InputSpecialization;
class SelectableText;
class TextBoxExit;
class TextBoxSyncronizer;
class TopLevelGUI;

class TextBox : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextBox>& b);

  engine::Ref<TextBoxExit> exit;                              // the area that ends the editing; on only while editing
  std::vector<engine::Ref<InputObject>> others;               // inputs switched off while editing
  int charMax = 10;                                           // the longest text kept, in characters
  std::string text;                                           // the committed text
  engine::Ref<engine::Object> referenceTransform;             // whose direction turns the rectangle into the world
  engine::Ref<engine::Camera> referenceCamera;                // projects the rectangle to the screen
  engine::Ref<TopLevelGUI> top;                               // the form panel that tracks the field being edited
  std::vector<engine::Ref<TextBoxSyncronizer>> syncronizers;  // run when editing starts and ends
  engine::Ref<engine::RichText> extraElement;                 // a second text added to the touch rectangle
  engine::Ref<SelectableText> mutualSelectableText;           // told when the field turns from empty to filled or back
  int mutual = 0;                                             // the index handed to that option text
  bool skip = false;                                          // while set, taps are ignored; ending an edit clears it

  // The tap target (a touch gesture on the same object): starts editing.
  void act() override;
  // Ends the editing: exit area off, keyboard closed, `others` back on, the panel's active text cleared, the
  // synchronisers run. An edit cut short this way shows `text` again, as cancel does.
  void end();
  // The touch rectangle on the screen, written into the object's drop-area rectangle; unless `fast`, once
  // more on the next frame (after layouts have settled). Without referenceCamera the rectangle is left as set.
  void generateRect(bool fast);
  bool editing() const { return editing_; }

  void awake() override;
  void start() override;

 private:
  engine::Routine editingRoutine();
  engine::Routine rectAgain();
  void show(const std::string& s);
  bool editing_ = false;
  std::vector<std::pair<engine::Ref<InputSpecialization>, bool>> savedHandlers_;  // others' handlers at the start
  engine::Ref<DropAreaRect> dropArea_;
  bool dropAreaLooked_ = false;
};

// The area below a field: a touch anywhere on it (the first drag report) ends the field's editing.
class TextBoxExit : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextBoxExit>& b);
  engine::Ref<TextBox> textBox;  // run time: the field of the parent, found when enabled

  void drag(const FollowingGesture::DragInfo& info) override;
  void onEnable() override;
  void onDisable() override;
};

// The form panel: dragged up and down between two screen heights, and the one place that knows which
// field edits.
class TopLevelGUI : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TopLevelGUI>& b);

  engine::Ref<engine::Object> referenceTransform;  // moved by dragging
  engine::Ref<engine::Camera> referenceCamera;
  float minDrag = 0;  // screen-height fractions from the middle of the screen: the lowest panel position
  float maxDrag = 1;  // and the highest
  float depth = 60;   // camera distance that turns those fractions into world heights

  // Run time.
  float minimum = 0, maximum = 0;  // world heights of minDrag and maxDrag
  engine::Ref<TextBox> textBox;    // the field of the parent

  TextBox* activeText() const { return activeText_.get(); }
  // Ends the current field's editing (when there is one) and stores the new one. Re-entrant calls (the old
  // field's end() clearing it) are swallowed; giving the field that is already active does nothing.
  void setActiveText(TextBox* box);
  // The world height seen by referenceCamera at `depth` of the screen height × parameter + half the height.
  float value(float parameter) const;

  void drag(const FollowingGesture::DragInfo& info) override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<TextBox> activeText_;
  bool changing_ = false;
  float dragStartHeight_ = 0;
};

// Enables its option texts only when every required field is filled and one of the mutual fields is.
class TextBoxSyncronizer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextBoxSyncronizer>& b);
  std::vector<engine::Ref<SelectableText>> targets;
  std::vector<engine::Ref<TextBox>> texts;        // must all be filled
  std::vector<engine::Ref<TextBox>> mutualTexts;  // one of them must be filled

  void syncronize();
  void update(bool e);
  void start() override { syncronize(); }
};

// A plain one-line text field drawn in immediate mode.
class InputBox : public engine::Behaviour, public engine::IImmediateGui {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputBox>& b);
  engine::Rect position;  // configured: where the field is drawn
  std::string text;       // what the field holds
  void onGUI(engine::ImmediateGui& gui) override;
};

// The first `maxChars` characters of a UTF-8 text (a bad sequence ends the text there).
std::string truncateCharacters(const std::string& s, int maxChars);

}  // namespace game
