#pragma once
// A small state-machine kit for touch-driven behaviour that needs more than one gesture handler. A machine
// (Automata) holds states (AutomataState) and the event banks it was built with; a state finds its banks
// while acquired and hooks its handlers to their delegates only while it is current, so input reaches the
// handlers of the current state alone. Machines and states are plain objects, not components.
//
// A state's three nested lifetimes: acquired (added to the machine until released), registered (current;
// where handlers may be hooked) and entered (the visible part of being current).
#include <any>
#include <vector>

namespace game {

class Automata;

class AutomataState {
 public:
  explicit AutomataState(Automata* machine) : automata(machine) {}
  virtual ~AutomataState() = default;
  AutomataState(const AutomataState&) = delete;
  AutomataState& operator=(const AutomataState&) = delete;

  Automata* automata;
  bool entered = false;
  bool registered = false;
  bool acquired = false;

  // Each runs its hook unless the state is already so (Enter and Exit always run theirs).
  void Acquire();
  void Register();
  void UnRegister();
  void Enter();  // Register(), OnEnter()
  void Exit();   // OnExit(), UnRegister()
  // Only when acquired: UnRegister(), OnRelease(); no OnExit.
  void Release();

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnRegister() {}
  virtual void OnUnRegister() {}
  virtual void OnAcquire() {}
  virtual void OnRelease() {}
};

class Automata {
 public:
  // The banks are kept for the states to find; the machine never makes, enables or destroys them.
  explicit Automata(std::vector<std::any> banks = {}) : eventBanks(std::move(banks)) {}
  virtual ~Automata() = default;
  Automata(const Automata&) = delete;
  Automata& operator=(const Automata&) = delete;

  std::vector<AutomataState*> states;  // in order of addition; the subclass owns the objects
  AutomataState* initialState = nullptr;
  AutomataState* currentState = nullptr;
  std::vector<std::any> eventBanks;
  bool created = false;

  // The first bank of type T given at construction, or none.
  template <class T>
  T* bank() const {
    for (const std::any& b : eventBanks)
      if (auto* p = std::any_cast<T*>(&b)) return *p;
    return nullptr;
  }

  // OnCreate once; later calls do nothing.
  void Create();
  void Destroy();
  // The end of a machine: Release(), then Destroy(). Its owner calls it before the machine and its states go
  // (the hooks are virtual, so a destructor could not run them).
  void dispose() {
    Release();
    Destroy();
  }
  // Adds the state and acquires it. A state added twice is a usage error (asserted).
  void addState(AutomataState* state);
  // Makes initialState (else the current state) current, registers it if needed and enters it.
  void Play();
  // Exits and unregisters the current state, then registers and enters `state`; none runs Quit() and
  // leaves the exited state recorded as current. Nothing for the current state.
  void setState(AutomataState* state);

  virtual void OnCreate() = 0;
  virtual void OnDestroy() {}
  // Releases every added state in order of addition.
  virtual void Release();
  virtual void Quit() {}

 private:
  void enter(AutomataState* state);
};

}  // namespace game
