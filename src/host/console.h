#pragma once
// The host's commands, typed at the terminal or listed as the default session's route. Touch commands go
// through the device layer as a finger would: positions in screen pixels from the bottom left. A command that
// is unknown or malformed gets a one-line error naming it and its right form, and nothing else happens; no
// command but quit ends the session.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/field_codec.h"

namespace engine {
class Component;
class Object;
class World;
}  // namespace engine

namespace game {
class BaseData;
}

namespace host {

class Transcript;

// One command, and the default session's --seconds, run at most a day of game time, so that a slip of the
// keyboard cannot hang the session.
constexpr double kMaxWaitSeconds = 86400;
// `look` lists objects down to this many levels below a top object; deeper ones are summed up in one line.
constexpr int kMaxLookDepth = 64;

class Console {
 public:
  // How the console runs time: `frame` runs one frame, `wait` runs frames for a number of game seconds
  // (both at the session's speed, both watching for scene changes).
  struct Runner {
    std::function<void()> frame;
    std::function<void(double)> wait;
  };
  Console(engine::World& world, Transcript& transcript, Runner runner);
  // Runs one command line; false when it asks to quit.
  bool run(const std::string& line);
  // Whether the last command asked to close the game and start it again (the session does it, since it
  // owns the world and this console).
  bool restartRequested() const { return restartRequested_; }
  static const char* help();

  // The loaded, active objects, one "look" event each, depth-first; below kMaxLookDepth levels one event
  // stands for the objects not listed.
  void look();
  // The scenes loaded, the active one first.
  void scenes();

 private:
  bool restartRequested_ = false;
  using Words = std::vector<std::string>;
  // What a command's handler gets: the words (w[0] the command), the line as typed and, for a command of
  // numbers, the words after the command as numbers.
  struct Args {
    const Words& w;
    const std::string& line;
    std::vector<double> v;
  };
  // A handler's outcome: done (also when it reported an error itself), malformed (the caller reports the
  // command's right form) or the end of the session.
  enum class Done { ok, malformed, quit };
  // The commands in the order help lists them: the one table that runs them, checks their words and writes
  // their help and their right forms.
  struct Command;
  static const std::vector<Command>& commands();
  static const Command* command(const std::string& name);
  // A command's forms, " | " between them; empty for an unknown name.
  static std::string form(const std::string& name);

  // The handlers, one a command.
  Done waitCommand(const Args& a);
  Done stepCommand(const Args& a);
  Done tapCommand(const Args& a);
  Done dragCommand(const Args& a);
  Done swipeCommand(const Args& a);
  Done pinchCommand(const Args& a);
  Done tiltCommand(const Args& a);
  Done rockCommand(const Args& a);
  Done backCommand(const Args& a);
  Done typeCommand(const Args& a);
  Done clockCommand(const Args& a);
  Done lookCommand(const Args& a);
  Done getCommand(const Args& a);
  Done setCommand(const Args& a);
  // "get RECORD KEY": a saved value, or a value the record works out (the coin balance).
  Done getRecordCommand(const Words& w, const std::string& line);
  // The record of that section in the current store; null after reporting an error.
  game::BaseData* recordNamed(const std::string& name, const std::string& line);
  Done sceneCommand(const Args& a);
  Done loadCommand(const Args& a);
  Done shadowsCommand(const Args& a);
  Done micCommand(const Args& a);
  Done helpCommand(const Args& a);
  Done quitCommand(const Args& a);
  Done restartCommand(const Args& a);

  void step(int frames);
  void tap(float x, float y);
  void drag(float x0, float y0, float x1, float y1, double seconds);
  void pinch(float x, float y, float from, float to);
  void type(const std::string& line);
  // One "look" event for the object at `depth` below a top object, `path` its path from the top.
  void describe(engine::Object& o, int depth, const std::string& path);
  // Reports a malformed command with its right form; the session goes on.
  Done malformed(const std::string& line, const std::string& form);
  engine::World& world_;
  Transcript& out_;
  Runner runner_;
};

// A finite number; "nan", "inf" and out-of-range texts are no numbers here.
std::optional<double> finiteNumber(const std::string& word);

// The value of a configured field in its scene data form. On failure returns nullopt and names what is
// missing in `error`. The object path is from the top of the loaded hierarchy ("stanzetta/Baby"), inactive
// objects included; the component is a registered type name, "Type[N]" for the N-th of that type (from 0).
std::optional<engine::Json> fieldValue(engine::World& world, const std::string& path, const std::string& component,
                                       const std::string& field, std::string& error);

}  // namespace host
