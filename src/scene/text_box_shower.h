#pragma once
// The modal text box: one shown at a time. While shown, only its own input and its option texts work; it goes
// on the back stack (or, configured so, stays off it and blocks the back key until the next scene change).
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "input/touch_gesture.h"
#include "scene/back_stack.h"

namespace game {

class BuggyMover;
class InputObject;
class InputStack;
class SelectableText;

class TextBoxShower : public engine::Behaviour, public TouchGesture::ITouchGesture, public IBackStack {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextBoxShower>& b);

  engine::Ref<engine::Behaviour> gui;              // the background picture
  engine::Ref<engine::Renderer> text;              // the text's renderer; its rich-text component sits beside it
  engine::Ref<InputObject> input;                  // the box's own touch input
  std::vector<engine::Ref<SelectableText>> texts;  // the option texts
  engine::Ref<BuggyMover> buggyMover;              // optional: the pram walk to pause while shown
  // true: the box goes on the back stack; false: it stays off it and blocks the back key until the next
  // scene change.
  bool blockForSync = true;
  // Run time: the exclusive inputs to restore when the box closes (set before show(); emptied after use).
  std::vector<engine::Ref<InputObject>> nextInputs;
  // A box is open.
  static bool inShow;

  void show();
  virtual void setup(bool enable);
  void act() override;
  bool back() override;
  // Clears the open flag; the scene root calls it whenever it sets a scene up.
  static void resetAll() { inShow = false; }

 protected:
  // Shows or hides the picture, the text with its rich-text component, and the box's input.
  void switchFrame(bool enable);
  // Shows or hides every option; returns their inputs followed by the box's own.
  std::vector<engine::Ref<InputObject>> switchOptions(bool enable);
  // Exclusive mode with the box's inputs when showing; else the inputs to restore, or none exclusive.
  void applyInputs(bool enable, const std::vector<engine::Ref<InputObject>>& boxInputs);
  // Pauses the configured pram walk while shown.
  void pauseWalk(bool enable);
  InputStack* inputStack();
  BackStack* backStack();

 private:
  engine::Ref<InputStack> inputStack_;
  engine::Ref<BackStack> backStack_;
};

// A notice about the cloud copy: it shows its text at once, but offers its options and accepts a touch only
// after `waitTime` seconds of game time.
class TextBoxShowerSync : public TextBoxShower {
 public:
  using Base = TextBoxShower;
  static void describe(engine::TypeBuilder<TextBoxShowerSync>& b);
  float waitTime = 2;
  void setup(bool enable) override;

 private:
  engine::Routine setupRoutine(bool enable);
};

}  // namespace game
