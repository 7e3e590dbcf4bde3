#pragma once
// The base of every gesture handler. The input stack routes each touch event of a sequence to handlers in
// priority order; a handler answers with a State and passes what it recognises to the components on its own
// object that implement its target interface.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/device/gestures.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/input_options.h"

namespace game {

class InputStack;

// The components of one object that implement the target interface I, collected once, in component order.
template <class I>
class GestureTargets {
 public:
  void collect(const engine::Object& o) {
    list_.clear();
    for (engine::Component* c : o.components())
      if (auto* i = dynamic_cast<I*>(c)) list_.push_back({engine::Ref<engine::Component>(c), i});
  }
  // Calls fn on each target that is enabled on an active object. The set is fixed before the first call;
  // a target destroyed by an earlier one is skipped.
  template <class F>
  void forEachActive(F&& fn) const {
    std::vector<std::pair<engine::Ref<engine::Component>, I*>> actives;
    for (auto& t : list_)
      if (isActive(t.first.get())) actives.push_back(t);
    for (auto& t : actives)
      if (t.first) fn(*t.second);
  }
  size_t size() const { return list_.size(); }

 private:
  static bool isActive(engine::Component* c) {
    if (!c || !c->object().activeInHierarchy()) return false;
    auto* b = dynamic_cast<engine::Behaviour*>(c);
    return !b || b->enabled();
  }
  std::vector<std::pair<engine::Ref<engine::Component>, I*>> list_;
};

class InputSpecialization : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using Gesture = engine::Gesture;
  // The answer to a routed event.
  enum class State : int32_t {
    Capture = 0,      // takes the event; the handler becomes (or stays) the owner of the sequence
    DontCapture = 1,  // passes the event on; an owner that answers it gives the sequence up
    Skip = 2,         // as DontCapture
    Ignore = 3,       // a non-owner passes the event on; an owner consumes it and keeps the sequence
  };

  static void describe(engine::TypeBuilder<InputSpecialization>& b);

  // Configured.
  float correctionPriority = 0;  // added to the kind's base priority
  bool locked = false;           // asked even while inactive or disabled
  // Run time.
  engine::Ref<InputStack> inputStack;
  engine::Ref<InputOptions> inputOptions;
  bool initialized = false;

  virtual float basePriority() const { return 0; }
  virtual State defaultReturn() const { return State::Ignore; }
  virtual void OnInitialize() {}
  virtual void OnDeinitialize() {}
  // A cancel has no answer: the stack always passes it on.
  virtual void OnCancel(const Gesture& gesture) {}
  virtual State OnTouchStart(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnTouchDown(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnTouchUp(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnSimpleTap(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnSwipeStart(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnSwipe(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnSwipeEnd(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnTouchStart2Fingers(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnPinch(const Gesture& gesture) { return defaultReturn(); }
  virtual State OnPinchEnd(const Gesture& gesture) { return defaultReturn(); }

  // Binds the handler to `stack` once; a second call with another stack keeps the first.
  void initialize(InputStack* stack);
  // Runs OnDeinitialize with `stack` as the handler's stack, then restores the previous one.
  void deinitialize(InputStack* stack);
  float priority() const { return basePriority() + correctionPriority; }
  // Enabled on an active object, or locked.
  bool askable() const;

  void onDestroy() override;

 protected:
  // The options taken at initialisation, else the current ones, else the defaults.
  const InputTuning& tuning();
  float screenHeight() const;
};

}  // namespace game
