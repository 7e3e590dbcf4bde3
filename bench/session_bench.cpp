// The default session on the bundled data (a new player's first three days, about 2,200 s of game time), played
// as fast as the machine goes: the whole run is meant to stay well under a minute in the optimised build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game.h"
#include "host/session.h"

namespace {

void BM_DefaultSession(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "nursery-session-bench";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    game::resetProcessState();
    std::string error;
    auto options =
        host::parseOptions({"--data-root", GAME_DATA_DIR, "--data-dir", folder.string(), "--seed", "1"}, error);
    if (!options) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::istringstream in;
    std::ostringstream out;
    state.ResumeTiming();
    if (host::run(*options, in, out) != 0) state.SkipWithError("the default session did not exit with 0");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DefaultSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
