#pragma once
// What a session prints: the game's log lines, the commands it runs, their replies and errors, object
// listings, field values, scene changes and the end line. Every event has a kind, the frame, the game time
// and the device clock; it is printed either as a readable line or, for tools, as one JSON object a line
// ({"kind": ..., "frame": ..., "time": ..., "clock": ..., "text": ..., details}), the "text" being the readable
// line without its time stamp.
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/field_codec.h"

namespace engine {
class World;
struct LogLine;
}  // namespace engine

namespace host {

class Transcript {
 public:
  enum class Form { Text, Json };
  Transcript(std::ostream& out, Form form) : out_(out), form_(form) {}

  // Frames, times and clock readings come from this world while it is alive; null keeps the last ones
  // (the log lines of objects shut down with the world).
  void attach(engine::World* world) { world_ = world; }
  // Before the world is replaced (a restarted game): the time and frames shown so far become the base that the
  // next world's own are added to.
  void carryOver() {
    refresh();
    baseTime_ = time_;
    baseFrames_ = frame_;
  }
  // The game time shown, across worlds.
  double time() {
    refresh();
    return time_;
  }
  Form form() const { return form_; }

  // Kinds: "log" (with "level"), "command", "comment" (a "#" line of a route), "reply", "error", "look",
  // "value", "scenes", "scene" (a change of the loaded scenes), "start", "restart" (the game started again), "end". Log
  // lines, scene changes and the end are stamped with the time in the readable form; commands read "> LINE"; errors
  // "error: TEXT".
  void emit(std::string_view kind, const std::string& text, engine::Json details = engine::Json::object());
  void log(const engine::LogLine& line);
  void command(const std::string& line) { emit("command", line); }
  void reply(const std::string& text) { emit("reply", text); }
  void error(const std::string& text) { emit("error", text); }
  // The console's prompt, in the readable form only.
  void prompt();

 private:
  void refresh();
  std::ostream& out_;
  Form form_;
  engine::World* world_ = nullptr;
  double baseTime_ = 0;
  long baseFrames_ = 0;
  long frame_ = 0;
  double time_ = 0;
  std::string clock_;
};

}  // namespace host
