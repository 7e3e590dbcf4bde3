#include "input/automata.h"

#include <algorithm>
#include <cassert>

namespace game {

// ---- AutomataState ----

void AutomataState::Acquire() {
  if (acquired) return;
  OnAcquire();
  acquired = true;
}

void AutomataState::Register() {
  if (registered) return;
  OnRegister();
  registered = true;
}

void AutomataState::UnRegister() {
  if (!registered) return;
  OnUnRegister();
  registered = false;
}

void AutomataState::Enter() {
  Register();
  OnEnter();
  entered = true;
}

void AutomataState::Exit() {
  OnExit();
  entered = false;
  UnRegister();
}

void AutomataState::Release() {
  if (!acquired) return;
  UnRegister();
  OnRelease();
  acquired = false;
}

// ---- Automata ----

void Automata::Create() {
  if (created) return;
  OnCreate();
  created = true;
}

void Automata::Destroy() {
  if (!created) return;
  OnDestroy();
  created = false;
}

void Automata::addState(AutomataState* state) {
  assert(state && std::find(states.begin(), states.end(), state) == states.end() && "a state is added once");
  states.push_back(state);
  state->Acquire();
}

void Automata::enter(AutomataState* state) {
  // Marked after its hook, so OnEnter still sees whether the state was entered before (a second Play). A state
  // that moved the machine on from inside OnEnter has exited by the time the hook returns and is not marked.
  state->OnEnter();
  if (currentState == state) state->entered = true;
}

void Automata::Play() {
  if (initialState) currentState = initialState;
  if (!currentState) return;
  currentState->Register();
  enter(currentState);
}

void Automata::setState(AutomataState* state) {
  assert(currentState && "setState before Play");
  if (state == currentState) return;
  currentState->Exit();
  if (!state) {
    Quit();
    return;
  }
  currentState = state;
  state->Register();
  enter(state);
}

void Automata::Release() {
  for (AutomataState* s : states) s->Release();
}

}  // namespace game
