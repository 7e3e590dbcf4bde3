#pragma once
// The bundled game run through the host with console lines played in the room.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "host/session.h"
#include "support/world_fixture.h"

namespace testing_support {

class BundledGame : public WorldFixture {
 protected:
  std::string seed = "5";  // the session's random seed
  // From the loader through the title's new game and the scenes before the birth (each left at once by its
  // button) to the set-up screens.
  static constexpr const char* kToTheSetUp =
      "wait 3\ntap 540 960\nwait 3\ntap 540 700\nwait 3\n"
      "tap 864 200\nwait 3\ntap 864 200\nwait 3\ntap 864 200\nwait 3\n";
  // Runs the bundled game with the console lines after the room has loaded; returns the transcript.
  std::string play(const std::string& commands, const std::string& beforeTheRoom = "") {
    return playFromStart(beforeTheRoom + "load stanzetta\nwait 3\n" + commands);
  }
  // Runs the bundled game from its first scene (the loader) with the console lines; returns the transcript.
  std::string playFromStart(const std::string& commands) {
    std::string error;
    auto o = host::parseOptions({"--data-dir", appData.string(), "--seed", seed, "--interactive"}, error);
    EXPECT_TRUE(o) << error;
    if (!o) return "";
    std::istringstream in(commands + "quit\n");
    std::ostringstream out;
    EXPECT_EQ(host::run(*o, in, out), 0);
    return out.str();
  }
  // How often a text stands in a transcript.
  static int count(const std::string& t, const std::string& what) {
    int n = 0;
    for (size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1)) ++n;
    return n;
  }
  // The transcript from the n-th echo of a command on.
  static std::string after(const std::string& t, const std::string& command, int n = 1) {
    size_t at = std::string::npos, from = 0;
    for (int i = 0; i < n; ++i, from = at + 1)
      if ((at = t.find("> " + command + "\n", from)) == std::string::npos) return "";
    return t.substr(at);
  }
  static std::string upTo(const std::string& t, const std::string& command) {
    return t.substr(0, t.find("> " + command));
  }
  // The coin balance shown by the n-th "get objects unusedCoins" of a transcript; -1 when there is none.
  static int coins(const std::string& t, int n = 1) {
    std::smatch m;
    std::string rest = t;
    for (int i = 0; i < n; ++i) {
      if (!std::regex_search(rest, m, std::regex("objects.unusedCoins = (-?[0-9]+)"))) return -1;
      if (i + 1 < n) rest = m.suffix();
    }
    return std::stoi(m[1]);
  }
};

}  // namespace testing_support
