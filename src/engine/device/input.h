#pragma once
// Device input: raw touches, mouse, keys, accelerometer and the on-screen keyboard, all injectable.
// What tests and the host inject is taken in at the next frame's device poll (input phase, order -100).
// Touches are in pixels from the bottom left, in device order; a finger gets at most one of began, ended or
// cancelled per frame (later injections wait for the next frame); a finger that ends or is cancelled this frame
// still counts in this frame's touch count and is gone the frame after; an unmoved finger is stationary.
// With multi-touch off only the first finger down is reported.
#include <map>
#include <string>
#include <vector>

#include "engine/maths.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};
  Vec2 deltaPosition{0};  // since the last frame
  float deltaTime = 0;    // since the last frame in which the finger changed
  int tapCount = 1;       // quick taps in a row at about the same place
};

enum class KeyCode { Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32 };

// The on-screen keyboard: opened by game code, typed into by the device (tests, the host).
class TouchScreenKeyboard {
 public:
  enum class Type {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    Social,
    Search
  };
  enum class Status { Visible, Done, Canceled, LostFocus };

  void open(std::string text, Type type = Type::Default, bool autocorrection = true);
  void close();
  bool active() const { return active_; }
  Status status() const { return status_; }
  Type type() const { return type_; }
  bool autocorrection() const { return autocorrection_; }
  // The text in the keyboard's line; game code reads it and may write it back.
  std::string text;
  // Whether the keyboard hides its own input line.
  bool hideInput = false;

  // Device side.
  void typeText(const std::string& t);  // replaces the line as if typed
  void done();
  void cancel();

 private:
  bool active_ = false;
  Status status_ = Status::LostFocus;
  Type type_ = Type::Default;
  bool autocorrection_ = true;
};

class Input {
 public:
  explicit Input(World& world);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- Reading ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled = true;
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mouse_; }
  bool getKey(KeyCode key) const;
  bool getKeyDown(KeyCode key) const;
  bool getKeyUp(KeyCode key) const;
  bool accelerometerAvailable = true;
  Vec3 acceleration() const { return acceleration_; }
  TouchScreenKeyboard keyboard;

  // ---- Injection ----
  void touchDown(int fingerId, Vec2 position);
  void touchMove(int fingerId, Vec2 position);
  void touchUp(int fingerId);
  void touchCancel(int fingerId);
  void setMouseButton(int button, bool down);
  void setMousePosition(Vec2 p) { pendingMouse_ = p; }
  // Down in the next frame, up in the one after.
  void pressKey(KeyCode key);
  void setKey(KeyCode key, bool down);
  void setAcceleration(Vec3 a) { acceleration_ = a; }
  // The device poll; the world runs it at the start of the input phase.
  void poll();

 private:
  struct Pending {
    enum Kind { Down, Move, Up, Cancel } kind;
    int id;
    Vec2 pos;
  };
  struct Finger {
    int id;
    Vec2 pos;
    Vec2 lastPos;
    TouchPhase phase;
    double lastChange;
    int tapCount;
    long order;
  };
  World& world_;
  std::vector<Pending> pending_;
  std::vector<Finger> fingers_;  // device order
  std::vector<Touch> touches_;
  long nextOrder_ = 0;
  struct LastTap {
    Vec2 pos{0};
    double time = -1e9;
    int count = 0;
  } lastTap_;
  bool buttons_[3] = {false, false, false}, buttonsBefore_[3] = {false, false, false};
  bool pendingButtons_[3] = {false, false, false};
  Vec2 mouse_{0}, pendingMouse_{0};
  std::map<int, bool> keys_, keysBefore_, pendingKeys_;
  std::vector<KeyCode> releaseNext_;
  Vec3 acceleration_{0, 0, -1};
};

}  // namespace engine
