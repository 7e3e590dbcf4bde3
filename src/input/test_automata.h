#pragma once
// Three demonstration screens of the automata kit, not used by the game. Each builds its machine when first
// enabled (constructed with its bank list, Create, Play) and disposes of it when destroyed:
//   testAutomata       three states that log "s1", "s2", "s3" and hand on to the next; the last quits.
//   testAutomataInput  "not touched" and "touched" in turn as a finger goes down and up (the raw-touch bank).
//   testAutomataGUI    a round button that opens and closes a menu of two more, moving them along a curve.
// The states follow the kit's conventions: banks found by type when acquired, handlers hooked while
// registered, the visible work done when entered.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "input/automata.h"
#include "input/automata_banks.h"
#include "input/input_test.h"

namespace engine {
class Texture;
}

namespace game {

class testAutomata : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<testAutomata>&) {}

  class TestAutomata : public Automata {
   public:
    class State : public AutomataState {
     public:
      State(Automata* machine, std::string message) : AutomataState(machine), messaggio(std::move(message)) {}
      std::string messaggio;
      State* transizione = nullptr;  // where it hands on; none quits the machine
      void OnEnter() override;
    };
    TestAutomata() : Automata({}) {}
    void OnCreate() override;

   private:
    std::vector<std::unique_ptr<State>> owned_;
  };

  std::unique_ptr<TestAutomata> automata;

  void onEnable() override;
  void onDestroy() override;
};

class testAutomataInput : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<testAutomataInput>&) {}

  class TestAutomata : public Automata {
   public:
    class TouchState : public AutomataState {
     public:
      using AutomataState::AutomataState;
      TouchState* next = nullptr;
      engine::Ref<AutomataBankBasicTouches> input;
      void OnAcquire() override { input = automata->bank<AutomataBankBasicTouches>(); }
      void OnEnter() override;
      void OnRegister() override;
      void OnUnRegister() override;
      // Moves the machine to `next`.
      void touch(const engine::Touch& t);
    };
    class TouchedState : public TouchState {
     public:
      using TouchState::TouchState;
      void OnEnter() override;
      void OnRegister() override;
      void OnUnRegister() override;
    };
    using Automata::Automata;
    void OnCreate() override;

   private:
    std::unique_ptr<TouchState> touch_;
    std::unique_ptr<TouchedState> touched_;
  };

  std::unique_ptr<TestAutomata> automata;

  void onEnable() override;
  void onDestroy() override;
};

class testAutomataGUI : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<testAutomataGUI>& b);

  // Configured: three pictures each, for the main button and the two secondary ones.
  std::vector<std::shared_ptr<engine::Texture>> buttons;  // normal
  std::vector<std::shared_ptr<engine::Texture>> clicked;  // pressed

  class TestAutomata;

  // A round picture button: a touch within its radius presses it and raises "expand" on the message bank.
  class RoundButton : public GuiElement {
   public:
    class Clickable : public AutomataBankClickable {
     public:
      Clickable(AutomataBankBasicTouches* touches, AutomataBankMessagePassing* bank, RoundButton* owner);
      engine::Vec2 center{0};  // screen fractions
      float squareRadius = 0;  // pixels squared
      AutomataBankMessagePassing* messageBank;
      RoundButton* parent;
      bool clickablePoint(engine::Vec2 position) override;
      void touched(engine::Vec2 position, int times) override;
      void releaseTouch() override;
    };
    RoundButton(engine::World& world, engine::Transform* parent, std::vector<std::any> banks,
                std::shared_ptr<engine::Texture> normal, std::shared_ptr<engine::Texture> pressed, bool visible);
    Clickable clickable;
    std::shared_ptr<engine::Texture> texture, clicked;
    // Moves the picture and the touch area together.
    void setPosition(engine::Vec2 position);
  };

  class BasicState : public AutomataState {
   public:
    using AutomataState::AutomataState;
    AutomataBankMessagePassing* messageBank = nullptr;
    void OnAcquire() override;
    void OnRegister() override;
    void OnUnRegister() override;
    // A press of the main button.
    virtual void OnClick() {}
    void message(const std::any& what, const std::any& sender);
  };

  class TransitionState : public AutomataState {
   public:
    using AutomataState::AutomataState;
    static constexpr float kDuration = 0.3f;
    RoundButton *b = nullptr, *b1 = nullptr, *b2 = nullptr;
    engine::Vec2 pf{0.1f, 0.8f}, p1{0.3f, 0.8f}, p2{0.5f, 0.8f};
    engine::Ref<AutomataBankBasicEvents> basicBank;
    double start = 0;
    void OnAcquire() override;
    void OnRegister() override;
    void OnUnRegister() override;
    void OnEnter() override;
    virtual void update() {}

   protected:
    // The part of the way done at t (0 to 1): it backs off a little first and ends exactly at 1.
    static float curve(float t) { return 6 * t * t - 4 * t * t * t - t; }
    static engine::Vec2 along(engine::Vec2 from, engine::Vec2 to, float t) { return from + (to - from) * curve(t); }
    // Elapsed time over the duration.
    float progress() const;
  };

  class Compressed;
  class Expanded;
  class Expansion;
  class Compression;

  std::unique_ptr<TestAutomata> automata;

  void onEnable() override;
  void onDestroy() override;

 private:
  std::unique_ptr<AutomataBankMessagePassing> messages_;
};

class testAutomataGUI::Compressed : public BasicState {
 public:
  using BasicState::BasicState;
  AutomataState* expansion = nullptr;
  void OnClick() override { automata->setState(expansion); }
};

class testAutomataGUI::Expanded : public BasicState {
 public:
  using BasicState::BasicState;
  AutomataState* compression = nullptr;
  void OnClick() override { automata->setState(compression); }
};

class testAutomataGUI::Expansion : public TransitionState {
 public:
  using TransitionState::TransitionState;
  AutomataState* expanded = nullptr;
  void OnEnter() override;
  void update() override;
};

class testAutomataGUI::Compression : public TransitionState {
 public:
  using TransitionState::TransitionState;
  AutomataState* compressed = nullptr;
  void OnEnter() override;
  void update() override;
};

class testAutomataGUI::TestAutomata : public Automata {
 public:
  TestAutomata(std::vector<std::any> banks, testAutomataGUI& owner);
  engine::Transform* transform;
  std::vector<std::shared_ptr<engine::Texture>> buttons, clicked;
  std::unique_ptr<RoundButton> button, sb1, sb2;
  void OnCreate() override;
  double now() const;

 private:
  std::unique_ptr<Compressed> compressed_;
  std::unique_ptr<Expanded> expanded_;
  std::unique_ptr<Expansion> expansion_;
  std::unique_ptr<Compression> compression_;
};

}  // namespace game
