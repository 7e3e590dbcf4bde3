#pragma once
// The host's commands, typed at the terminal or listed as the default session's route. Touch commands go
// through the device layer as a finger would: positions in screen pixels from the bottom left.
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace host {

class Console {
 public:
  // `wait` runs frames for a number of game seconds (at the session's speed).
  Console(engine::World& world, std::ostream& out, std::function<void(double)> wait);
  // Runs one command line; false when it asks to quit.
  bool run(const std::string& line);
  static const char* help();

 private:
  void look();
  void clock(std::istringstream& words);
  void describe(engine::Object& o, int depth);
  void tap(float x, float y);
  void drag(float x0, float y0, float x1, float y1, double seconds, int finger = 0);
  void pinch(float factor);
  engine::World& world_;
  std::ostream& out_;
  std::function<void(double)> wait_;
};

}  // namespace host
