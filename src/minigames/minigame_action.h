#pragma once
// The frame every room mini-game runs in. A game's controller hears only its entry animation: on the way in
// it narrows the inputs, fades to black, sets the room aside (bars collapsed, pacifiers out, help silenced,
// the baby on the game's seat), fades back and plays; a win completes the game's objective and the game
// closes itself through the back stack; on the way out it fades to black, puts the room back and fades back.
//
// MinigameFrame holds what every controller shares (the fade, the bars, the pacifiers, the help, the baby);
// MinigameController adds the room set aside and brought back (hidden and shown objects, the seat and the
// way back, the game's inputs, the objectives book after a win, the coin counter); MinigameAction is the
// frame with no game of its own, handing the start and the stop to two events the scene binds.
#include <vector>

#include "baby/character_base.h"
#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class BackStack;
class BarDragInfo;
class Ciuccio;
class DragAnimation;
class EntryAnimation;
class FullscreenFade;
class HelpAction;
class InputObject;
class InputStack;
class MyButton;

class MinigameFrame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MinigameFrame>& b);

  // Configured.
  engine::Ref<engine::Object> child;   // the baby's object in the room; its CharacterBase is below it
  engine::Ref<HelpAction> helpAction;  // may be absent
  engine::Ref<FullscreenFade> fadeCamera;
  float fadeTime = 1;  // seconds of each fade
  std::vector<engine::Ref<BarDragInfo>> bars;
  std::vector<engine::Ref<Ciuccio>> ciucci;

  // Run time.
  engine::RoutineHandle currentAnimation;  // the start or stop routine now running

  // The scene's services and the baby, taken when first asked for (null when missing).
  InputStack* inputStack();
  BackStack* backStack();
  CharacterBase* characterBase();

  // Reports the references the frame cannot do without.
  void awake() override;

 protected:
  // The veil to black (fadeIn) or back to clear over fadeTime, the first step one frame after the start.
  // With lockBackStack the back stack refuses to go back from the start of a fade to black to the end of the
  // fade back.
  engine::Routine fade(bool fadeIn, bool lockBackStack);
  // Every bar expanded or collapsed at once.
  void expandBars(bool expand);
  void removePacifiers();
  // The help button gives no help while the game is shown.
  void silenceHelp(bool silenced);
  // Stops the running start or stop routine, with the fade it is waiting for, and runs `routine` in its place.
  void replaceCurrent(engine::Routine routine);
  // Starts a fade under `name`, so that replaceCurrent stops it with the routine that waits for it.
  engine::RoutineHandle startFade(bool fadeIn, bool lockBackStack);
  virtual const char* fadeName() const { return "fade"; }

 private:
  engine::Ref<InputStack> inputStack_;
  engine::Ref<BackStack> backStack_;
  engine::Ref<CharacterBase> characterBase_;
};

// A game's controller: the frame with the room set aside while it plays.
class MinigameController : public MinigameFrame {
 public:
  using Base = MinigameFrame;
  static void describe(engine::TypeBuilder<MinigameController>& b);

  // Configured.
  std::vector<engine::Ref<engine::Object>> hideObjects;  // room objects off while the game runs
  std::vector<engine::Ref<engine::Object>> showObjects;  // game objects on while the game runs
  engine::Ref<engine::Object> backTarget;                // the baby's place in the room
  std::vector<engine::Ref<InputObject>> inputs;          // the only inputs served while the game runs
  engine::Ref<EntryAnimation> playAnimation;             // the game's entry, also its element on the back stack
  // The objectives book, opened on return after a win that completed the objective.
  engine::Ref<engine::Object> bookBar;
  engine::Ref<MyButton> bookButton;
  std::vector<engine::Ref<DragAnimation>> bookCloseAnimations, bookOpenAnimations;

  // Run time.
  bool completedObjective = false;  // a win completed the objective; read on return

  void awake() override;

 protected:
  // Only `inputs` are served; the phone's back key works when backWithBack.
  void narrowInputs(bool backWithBack);
  // The room's hidden objects off and the game's shown ones on (or back), the help silenced (or given back).
  void showGame(bool show);
  // Parents the baby to `seat` with a zero local pose.
  void seatBaby(engine::Object* seat);
  // The entry played backwards: the game closes itself.
  void goBackToRoom();
  // On return: after a win that completed the objective, the book opens at once on the day.
  void openBookAfterWin();
};

// The frame with no game of its own: the scene binds the game's start and stop.
class MinigameAction : public MinigameFrame {
 public:
  using Base = MinigameFrame;
  static void describe(engine::TypeBuilder<MinigameAction>& b);

  EditorEvent<> onStart;                               // fired once the screen is black on entry
  EditorEvent<> onStop;                                // fired once the screen is black on exit
  std::vector<engine::Ref<InputObject>> inputActives;  // the inputs that stay active while the game runs

  // From the entry animation: false when its clip starts or ends on the way in, true on the way out.
  void startPlayAnimationUse(bool reverse);
  void endPlayAnimationUse(bool reverse);
  // The help action is silenced while `show`.
  void Setup(bool show);
  // The veil's fade, started by the name "Fade"; it holds the back stack while the screen is not clear.
  engine::Routine Fade(bool fadeIn);

 protected:
  const char* fadeName() const override { return "Fade"; }

 private:
  engine::Routine entry();
  engine::Routine exit();
};

}  // namespace game
