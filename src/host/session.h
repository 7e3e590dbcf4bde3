#pragma once
// The program people run: loads the bundled data, starts the first scene and runs frames, printing a
// transcript of what happens (readable, or one JSON object a line with --json). The default session plays the
// scripted route of data/project.json ("session": a list of console commands) and exits; --interactive reads
// commands from the terminal, one a line.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
  std::string dataRoot;  // the bundled data (scenes/, resources/)
  std::string dataDir;   // the app's data folder (saves, preferences)
  std::string scene;     // first scene; empty: the one named in data/project.json
  // The default session's commands; none: the "session" list of data/project.json (set by callers, not an
  // option).
  std::optional<std::vector<std::string>> route;
  // The default session ends after this much game time, cutting its route short or waiting after it;
  // none: when its route ends.
  std::optional<double> seconds;
  double speed = 0;  // game seconds per real second; 0: as fast as possible
  std::optional<uint64_t> seed;
  bool interactive = false;
  bool json = false;  // the transcript as JSON lines
  bool help = false;
  // The commands come from a terminal: a prompt stands for each one instead of its echo (set by the
  // program, not an option).
  bool terminal = false;
};

// Parses the command line; on a bad option returns nullopt and writes the reason to `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// The process exit codes.
enum ExitCode : int {
  kExitOk = 0,            // the session ended and its last save, if it made one, reached the data folder
  kExitNoFirstScene = 1,  // the first scene did not load
  kExitBadOption = 2,     // the command line was refused
  kExitSaveFailed = 3,    // the session ended, but its last save failed and is lost
};
// Runs the session; returns the process exit code.
int run(const Options& options, std::istream& in, std::ostream& out);

}  // namespace host
