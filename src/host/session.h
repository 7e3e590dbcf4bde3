#pragma once
// The program people run: loads the bundled data, starts the first scene and runs frames, printing a
// transcript of what the game logs. The default session plays a scripted route and exits; --interactive
// reads commands from the terminal.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
  std::string dataRoot;       // the bundled data (scenes/, resources/)
  std::string dataDir;        // the app's data folder (saves, preferences)
  std::string scene;          // first scene; empty: the one named in data/project.json
  double seconds = 900;       // length of the default session in game seconds
  double speed = 0;           // game seconds per real second; 0: as fast as possible
  std::optional<uint64_t> seed;
  bool interactive = false;
  bool help = false;
};

// Parses the command line; on a bad option returns nullopt and writes the reason to `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// Runs the session; returns the process exit code.
int run(const Options& options, std::istream& in, std::ostream& out);

}  // namespace host
