// The program people run: options, the default session's route, the console's commands and the transcript
// in its readable and JSON forms.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "engine/field_codec.h"
#include "engine/format.h"
#include "host/console.h"
#include "host/session.h"
#include "host/transcript.h"
#include "support/world_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Checks the host program by running whole sessions in memory: options are parsed, the scenes and
// project file are written to a temporary root, commands come from a string, and the transcript
// lands in the fixture's `out`. Tests then search `out` as plain text, or parse its JSON form into
// the events below and cut that list by command. Each new run replaces `out`, so whatever a test
// needs from one run must be taken before the next. Two tests skip the session and work on the
// fixture's own world, one through a console and one through the field lookup.
struct Event {
  engine::Json json;
  std::string kind() const { return json.value("kind", ""); }
  std::string text() const { return json.value("text", ""); }
};

class Host : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    // Every test starts with this project file and both scenes in place. A test that needs a route
    // or a broken project writes the file again, which must happen before its run.
    writeFile("project.json", R"({"firstScene": "Start"})");
    // The talker beats once per second of game time, so the number of its last heartbeat tells how
    // far a session got. The inactive object is there to show what look leaves out.
    writeScene("Start", R"({"objects": [{"name": "Talker", "components": [{"type": "LifecycleLogger",
        "label": "talker", "heartbeat": 1.0}]}, {"name": "Quiet", "active": false}]})");
    // This scene opens a keyboard when it loads, as the logger asks for a name. Tests that type
    // rely on that, and tests that expect typing to be refused must use the keyboard up first.
    writeScene("Touch", R"({"objects": [{"name": "TouchManager", "components": [{"type": "GestureManager"}]},
        {"name": "Hands", "components": [{"type": "GestureLogger", "askName": true}]}]})");
  }
  // The temporary folders and the seed come first and the caller's words follow, so a test names
  // only what it changes. The fixed seed 7 also fixes the device clock's starting time, which the
  // replay test depends on.
  host::Options options(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--data-root", root.string(), "--data-dir", appData.string(), "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto o = host::parseOptions(args, error);
    EXPECT_TRUE(o) << error;
    // Refused options have already failed the test above; the default value only keeps the helper
    // from reading an empty optional.
    return o.value_or(host::Options{});
  }
  // Runs a session; the transcript is in `out`.
  int run(const host::Options& o, const std::string& input = "") {
    // The call returns when the session is over, so the whole input has to be ready beforehand.
    // With an empty input an interactive session would have no lines to read.
    std::istringstream in(input);
    std::ostringstream text;
    int code = host::run(o, in, text);
    out = text.str();
    return code;
  }
  // The JSON transcript, one event a line; fails on a line that is not a JSON object.
  std::vector<Event> events() const {
    std::vector<Event> list;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // With exceptions turned off, a broken line parses to a discarded value, which is no object:
      // the test is marked as failed with the line shown, and reading goes on with the rest.
      auto j = engine::Json::parse(line, nullptr, false);
      EXPECT_TRUE(j.is_object()) << line;
      if (j.is_object()) list.push_back({j});
    }
    return list;
  }
  // The events a command gave: those after its "command" event up to the next command or the end.
  static std::vector<Event> after(const std::vector<Event>& list, const std::string& command) {
    std::vector<Event> found;
    bool in = false;
    for (auto& e : list) {
      // The end event closes a group just as the next command does, so the last command's events
      // do not take in the session's own closing event.
      if (e.kind() == "command" || e.kind() == "end") {
        // Leaving at the first boundary means a command that was given twice yields only its first
        // group. The result is empty both when the command gave nothing and when it never ran, so
        // callers check the size or look for a text.
        if (in) break;
        in = e.kind() == "command" && e.text() == command;
        continue;
      }
      if (in) found.push_back(e);
    }
    return found;
  }
  // Gives the first command event behind the named one, which carries the frame, time and clock
  // left by that command. The pointer leads into the caller's list, so the list must outlive it.
  // It is null when the command is missing or was the last one; scripts therefore put another
  // command behind each one they measure.
  static const Event* next(const std::vector<Event>& list, const std::string& command) {
    bool seen = false;
    for (auto& e : list) {
      // This test stands before the one that sets the flag; the other way round the named command
      // would return itself and each measured difference would be zero.
      if (seen && e.kind() == "command") return &e;
      if (e.kind() == "command" && e.text() == command) seen = true;
    }
    return nullptr;
  }
  std::string out;
};

TEST_F(Host, optionsAreParsedOrRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  } cases[] = {
      {{"--seconds", "3", "--speed", "2", "--interactive", "--json"}, ""},
      {{"--help"}, ""},
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--data-dir", ""}, "--data-dir: an empty value"},
      {{"--data-root", "", "--seconds", "1"}, "--data-root: an empty value"},
      {{"--scene", ""}, "--scene: an empty value"},
      {{"--seconds", "-1"}, "--seconds: not a non-negative number: -1"},
      {{"--seconds", "nan"}, "--seconds: not a non-negative number: nan"},
      {{"--speed", "inf"}, "--speed: not a non-negative number: inf"},
      {{"--seed", "x"}, "--seed: not a non-negative integer: x"},
      {{"--seed", "-2"}, "--seed: not a non-negative integer: -2"},
      {{"--seconds", "86400", "--speed", "0.001"}, ""},
      {{"--seconds", "1e308"}, "--seconds: more than a day (86400 s): 1e308"},
      {{"--seconds", "86400.5"}, "--seconds: more than a day (86400 s): 86400.5"},
      {{"--speed", "1e-13"}, "--speed: neither 0 (as fast as possible) nor at least 0.001: 1e-13"},
      {{"--speed", "0.0009"}, "--speed: neither 0 (as fast as possible) nor at least 0.001: 0.0009"},
  };
  // Acceptance and the error text are checked together: an accepted case must leave the text
  // empty, a refused one must give exactly this text. The limits themselves are accepted, so 86400
  // seconds at speed 0.001 passes while 86400.5 and 0.0009 do not.
  for (auto& c : cases) {
    std::string error;
    auto o = host::parseOptions(c.args, error);
    EXPECT_EQ(o.has_value(), c.error.empty()) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto o = host::parseOptions({"--seconds", "3", "--data-dir", "/x", "--json", "--seed", "9"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->seconds, 3);
  EXPECT_EQ(o->dataDir, "/x");
  EXPECT_TRUE(o->json);
  EXPECT_EQ(o->seed, 9u);
  // Without the option the length stays unset, which is different from zero: a route then ends by
  // itself instead of being cut by a deadline.
  EXPECT_FALSE(host::parseOptions({}, error)->seconds);
}

TEST_F(Host, helpListsTheOptionsAndEveryCommand) {
  EXPECT_EQ(run(options({"--help"})), 0);
  // Each form is looked for as a part of the output, so the explanations and spacing around it may
  // change, but the spelling of a form listed here may not.
  for (const char* item : {"--data-dir DIR",
                           "--seed N",
                           "--speed X",
                           "--seconds S",
                           "--interactive",
                           "--json",
                           "wait SECONDS",
                           "step [FRAMES]",
                           "tap X Y",
                           "drag X1 Y1 X2 Y2 [SECONDS]",
                           "swipe X1 Y1 X2 Y2",
                           "pinch X Y FROM TO",
                           "tilt X Y Z",
                           "back",
                           "type TEXT",
                           "clock +HOURS",
                           "clock set YYYY-MM-DD HH:MM",
                           "look",
                           "get PATH COMPONENT FIELD",
                           "scene",
                           "quit"})
    EXPECT_THAT(out, HasSubstr(item));
}

TEST_F(Host, defaultSessionRunsTheRouteThenEnds) {
  // The route mixes a remark, good commands, an unknown one and an entry that is no string. The
  // two bad entries come before the last wait, so the total of 2.5 + 1 = 3.50 s shows that neither
  // stopped the route nor took time.
  writeFile("project.json", R"({"firstScene": "Start", "session": ["# a first look", "wait 2.5", "look",
      "fly", 12, "wait 1"]})");
  EXPECT_EQ(run(options()), 0);
  EXPECT_THAT(out, HasSubstr("starting scene \"Start\""));
  EXPECT_THAT(out, HasSubstr("# a first look\n> wait 2.5\n"));
  EXPECT_THAT(out, HasSubstr("talker: awake"));
  // A beat each second over 3.5 s gives the third but not the fourth.
  EXPECT_THAT(out, HasSubstr("talker: heartbeat 3"));
  EXPECT_THAT(out, Not(HasSubstr("talker: heartbeat 4")));
  EXPECT_THAT(out, HasSubstr("> look\nTalker [LifecycleLogger]\n"));
  EXPECT_THAT(out, HasSubstr("error: unknown command \"fly\""));  // the route goes on
  EXPECT_THAT(out, HasSubstr("error: a \"session\" entry in"));
  EXPECT_THAT(out, Not(HasSubstr("Quiet")));  // look shows active objects only
  // The world shuts down before the end line, which is the last.
  EXPECT_LT(out.find("talker: destroyed"), out.find("session ended after 3.50 s of game time"));
  // Together these two lines prove that nothing follows the end line: the output closes with a
  // newline, and the first newline after "session ended" is that very one.
  EXPECT_EQ(out.substr(out.size() - 1), "\n");
  EXPECT_EQ(out.find('\n', out.find("session ended")), out.size() - 1);
}

TEST_F(Host, secondsCutTheRouteShortOrWaitAfterIt) {
  // The route lasts 2 + 5 = 7 s. A limit of 3 s falls inside the second wait, one second after the
  // first look; a limit of 9.5 s leaves 2.5 s to wait out after the last command.
  writeFile("project.json", R"({"firstScene": "Start", "session": ["wait 2", "look", "wait 5", "look"]})");
  EXPECT_EQ(run(options({"--seconds", "3"})), 0);
  EXPECT_THAT(out, HasSubstr("talker: heartbeat 2"));
  EXPECT_THAT(out, Not(HasSubstr("talker: heartbeat 3\n")));
  EXPECT_THAT(out, HasSubstr("session ended after 3.00 s"));
  // The first and the last place of the text are the same, so a second look cannot have run.
  EXPECT_EQ(out.find("> look"), out.rfind("> look"));  // the route stopped inside its second wait

  EXPECT_EQ(run(options({"--seconds", "9.5"})), 0);
  EXPECT_THAT(out, HasSubstr("talker: heartbeat 9"));
  EXPECT_THAT(out, HasSubstr("session ended after 9.50 s"));
}

// A route given by the caller replaces the one in project.json.
TEST_F(Host, aRouteFromTheOptionsReplacesTheProjectsRoute) {
  writeFile("project.json", R"({"firstScene": "Start", "session": ["wait 5", "look"]})");
  auto o = options();
  // The route is set on the parsed options directly, not through a command-line word.
  o.route = {"wait 1.5", "scene"};
  EXPECT_EQ(run(o), 0);
  EXPECT_THAT(out, HasSubstr("> wait 1.5\n"));
  EXPECT_THAT(out, HasSubstr("> scene\nscenes: Start\n"));
  EXPECT_THAT(out, Not(HasSubstr("> wait 5")));
  // Had the two routes been joined, the session would have lasted 5 + 1.5 = 6.50 s.
  EXPECT_THAT(out, HasSubstr("session ended after 1.50 s"));
}

// The game closed and started again from its first scene: the world is new, the device clock and the session's
// time go on, and a session deadline still counts from the session's start.
TEST_F(Host, restartStartsTheGameAgainWithTheClockAndTheTimeGoingOn) {
  auto o = options({"--interactive"});
  EXPECT_EQ(run(o, "wait 2\nclock set 2030-01-01 10:00\nrestart\nwait 1.5\nscene\n"), 0);
  // The talker is destroyed twice, at the restart and at the end of the session. The search finds
  // the first of these, so comparing it with the restart message shows that the old world is
  // closed before the new one begins.
  const size_t closed = out.find("talker: destroyed"), again = out.find("the game is closed and started again");
  ASSERT_NE(closed, std::string::npos) << out;
  ASSERT_NE(again, std::string::npos) << out;
  EXPECT_LT(closed, again);
  EXPECT_THAT(out.substr(again), HasSubstr("starting scene \"Start\""));
  // The new talker wakes under the date that was set before the restart. A clock begun afresh
  // would show the seeded date in 2025 here.
  EXPECT_THAT(out.substr(again), HasSubstr("s 2030-01-01 10:00] talker: awake"));
  EXPECT_THAT(out.substr(again), HasSubstr("scenes: Start\n"));
  // The time before and after the restart adds up: 2 + 1.5 = 3.50 s.
  EXPECT_THAT(out, HasSubstr("session ended after 3.50 s of game time"));
  EXPECT_THAT(out, Not(HasSubstr("error")));

  writeFile("project.json", R"({"firstScene": "Start", "session": ["wait 2", "restart", "wait 5"]})");
  // Two seconds pass before the restart, so only one of the next five is left. A deadline counted
  // from the restart would end the session at 5.00 s.
  EXPECT_EQ(run(options({"--seconds", "3"})), 0);
  EXPECT_THAT(out, HasSubstr("session ended after 3.00 s"));
}

// Rocking swings the accelerometer from side to side every half second for the time asked, then lays the phone
// flat; a time out of range is refused.
TEST_F(Host, rockSwingsTheAccelerometerForTheTimeAsked) {
  // Two seconds hold four half-second swings, two to each side. Zero and 601 lie just outside the
  // accepted range at either end.
  EXPECT_EQ(run(options({"--scene", "Touch", "--interactive"}), "rock 2\nrock 0\nrock 601\nwait 1\n"), 0);
  auto times = [&](const std::string& what) {
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(times("tilt (0.50, 0.20, -0.90)"), 2) << out;
  EXPECT_EQ(times("tilt (-0.50, 0.20, -0.90)"), 2) << out;
  EXPECT_THAT(out, HasSubstr("tilt (0.00, 0.00, -1.00)"));
  // The leading colon belongs to an error line, which quotes the command before it. One is
  // expected for each of the two refused times.
  EXPECT_EQ(times(": use rock SECONDS"), 2) << out;
  // Only the first decimal is compared, 2 s of rocking and 1 s of waiting. The refused commands
  // add nothing.
  EXPECT_THAT(out, HasSubstr("session ended after 3.0"));
}

// Every command in its right form, driven through the JSON transcript so that frames and times can be read.
TEST_F(Host, consoleRunsEveryCommandInItsRightForm) {
  auto o = options({"--scene", "Touch", "--interactive", "--json"});
  EXPECT_EQ(run(o,
                "step\nstep 3\nwait 0.5\ntap 100 200\ndrag 500 500 500 100 0.3\nswipe 100 900 400 900\n"
                "swipe up 500\npinch 540 960 300 150\ntilt 0 1 0\ntype Leo  the Lion\nback\n"
                "clock set 2030-06-15 10:30\nclock +25.5\nlook\nget Hands GestureLogger askName\n"
                "get \"Hands\" GestureLogger askName\nscene\nhelp\nmic tone 440\nmic tone 220.5 0.25\nmic silence\n"
                "quit\nwait 10\n"),
            0);
  auto list = events();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().kind(), "start");
  EXPECT_EQ(list.back().kind(), "end");
  for (auto& e : list)
    for (const char* key : {"kind", "frame", "time", "clock", "text"}) EXPECT_TRUE(e.json.contains(key)) << key;

  // Finds the first command with exactly this text and hands out a copy. A missing command fails
  // the test by name, which tells more than a failed comparison further on.
  auto at = [&](const std::string& command) {
    for (auto& e : list)
      if (e.kind() == "command" && e.text() == command) return e;
    ADD_FAILURE() << "no command " << command;
    return Event{};
  };
  // A command's event is stamped before the command runs, so the difference to the following
  // command's stamp is what it used up: one frame for a bare step, three for "step 3".
  EXPECT_EQ(next(list, "step")->json["frame"].get<long>() - at("step").json["frame"].get<long>(), 1);
  EXPECT_EQ(next(list, "step 3")->json["frame"].get<long>() - at("step 3").json["frame"].get<long>(), 3);
  EXPECT_NEAR(next(list, "wait 0.5")->json["time"].get<double>() - at("wait 0.5").json["time"].get<double>(), 0.5,
              1e-6);

  // The replies pin down how arguments are read. Screen y grows upwards, so a drag from y 500 to y
  // 100 is a swipe Down of 400 px. The typed text keeps its double space, which shows that the
  // rest of the line is taken as it stands and not split into words.
  struct Expect {
    const char* command;
    const char* text;  // a log line or reply it gives
  } expects[] = {
      {"tap 100 200", "tap at (100, 200)"},
      {"drag 500 500 500 100 0.3", "swipe Down: 400 px in 0.3"},
      {"swipe 100 900 400 900", "swipe Right: 300 px"},
      {"swipe up 500", "swipe Up: 500 px"},
      {"pinch 540 960 300 150", "pinch: 300 px to 150 px"},
      {"tilt 0 1 0", "tilt (0.00, 1.00, 0.00)"},
      {"type Leo  the Lion", "keyboard: typed \"Leo  the Lion\""},
      {"back", "back key"},
      {"clock set 2030-06-15 10:30", "clock: 2030-06-15 10:30:00"},
      {"clock +25.5", "clock: 2030-06-16 12:00:00"},
      {"look", "Hands [GestureLogger]"},
      {"get Hands GestureLogger askName", "Hands GestureLogger.askName = true"},
      {"get \"Hands\" GestureLogger askName", "Hands GestureLogger.askName = true"},  // a quoted word
      {"scene", "scenes: Touch"},
      {"help", "pinch X Y FROM TO"},
      {"mic tone 440", "mic: a tone of 440 Hz at 0.5"},
      {"mic tone 220.5 0.25", "mic: a tone of 220.5 Hz at 0.25"},
      {"mic silence", "mic: silence"},
  };
  for (auto& x : expects) {
    auto found = after(list, x.command);
    bool seen = false;
    // One matching event is enough, since a gesture may log more than one line, but the loop below
    // allows no error among them.
    for (auto& e : found) seen = seen || e.text().find(x.text) != std::string::npos;
    EXPECT_TRUE(seen) << x.command << " gave no \"" << x.text << "\"";
    for (auto& e : found) EXPECT_NE(e.kind(), "error") << x.command << ": " << e.text();
  }
  // 10:30 plus 25.5 hours is 12:00 on the following day. Reading the stamp of the next command
  // shows that the clock itself moved, beyond what the reply says.
  EXPECT_EQ(next(list, "clock +25.5")->json["clock"], "2030-06-16 12:00:00");
  auto value = after(list, "get Hands GestureLogger askName");
  ASSERT_EQ(value.size(), 1u);
  EXPECT_EQ(value[0].kind(), "value");
  // The value is compared as a JSON boolean; the text "true" would not pass.
  EXPECT_EQ(value[0].json["value"], true);
  auto scenes = after(list, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].json["active"], "Touch");
  EXPECT_EQ(scenes[0].json["kept"], engine::Json::array());
  for (auto& e : list) EXPECT_NE(e.text(), "wait 10");  // nothing runs after quit
}

TEST_F(Host, malformedOrUnknownCommandsGetOneErrorLineAndTheSessionGoesOn) {
  // The expected text is only a part of the message, so the start of a usage line will do. Some
  // refusals hang on a limit: a jump of 1e9 hours is over 100,000 years and passes the last date,
  // and 9999-12-30 23:00 is refused because the range ends at 00:00 of that day.
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"fly", "unknown command \"fly\""},
      {"wait", "use wait SECONDS"},
      {"wait x", "use wait SECONDS"},
      {"wait -1", "use wait SECONDS"},
      {"wait nan", "use wait SECONDS"},
      {"wait inf", "use wait SECONDS"},
      {"wait 1e9", "use wait SECONDS"},
      {"wait 1 2", "use wait SECONDS"},
      {"step -1", "use step [FRAMES]"},
      {"step 1.5", "use step [FRAMES]"},
      {"step 1 2", "use step [FRAMES]"},
      {"tap 1", "use tap X Y"},
      {"tap 1 y", "use tap X Y"},
      {"tap 1 2 3", "use tap X Y"},
      {"drag 1 2 3", "use drag X1 Y1 X2 Y2 [SECONDS]"},
      {"drag 1 2 3 4 0", "use drag X1 Y1 X2 Y2 [SECONDS]"},
      {"drag 1 2 3 4 1000", "use drag X1 Y1 X2 Y2 [SECONDS]"},
      {"swipe", "use swipe X1 Y1 X2 Y2"},
      {"swipe sideways", "use swipe X1 Y1 X2 Y2"},
      {"swipe left -5", "use swipe X1 Y1 X2 Y2"},
      {"swipe 1 2 3", "use swipe X1 Y1 X2 Y2"},
      {"pinch 1.5", "use pinch X Y FROM TO"},
      {"pinch 1 2 0 100", "use pinch X Y FROM TO"},
      {"tilt 0 1", "use tilt X Y Z"},
      {"back now", "use back"},
      {"type", "use type TEXT"},
      {"type again", "no keyboard is open"},
      {"clock", "use clock +HOURS | clock set YYYY-MM-DD HH:MM"},
      {"clock 07:58", "use clock +HOURS"},
      {"clock +", "use clock +HOURS"},
      {"clock +x", "use clock +HOURS"},
      {"clock -3", "use clock +HOURS"},
      {"clock +1e9", "the clock cannot go past 9999-12-30 00:00"},
      {"clock set 2025-13-01 10:00", "use clock +HOURS"},
      {"clock set 2025-03-01", "use clock +HOURS"},
      {"clock set 2025-3-1 10:00", "use clock +HOURS"},
      {"clock set 2025-03-01 25:00", "use clock +HOURS"},
      {"clock set 0001-01-01 00:00", "the clock holds dates from 0001-01-02 to 9999-12-30"},
      {"clock set 9999-12-30 23:00", "the clock holds dates from 0001-01-02 to 9999-12-30 00:00"},
      {"look around", "use look"},
      {"get Hands", "use get PATH COMPONENT FIELD | get RECORD KEY"},
      {"get Nobody GestureLogger askName", "no object \"Nobody\""},
      {"scene now", "use scene"},
      {"load", "use load SCENE"},
      {"shadows maybe", "use shadows on|off"},
      {"shadows on", "there is no scene manager yet"},
      {"quit now", "use quit"},
      {"help me", "use help"},
      {"mic", "use mic tone HZ [AMPLITUDE] | mic silence | mic clip RESOURCE"},
      {"mic tone", "use mic tone HZ [AMPLITUDE]"},
      {"mic tone loud", "use mic tone HZ [AMPLITUDE]"},
      {"mic tone 5", "use mic tone HZ [AMPLITUDE]"},
      {"mic tone nan", "use mic tone HZ [AMPLITUDE]"},
      {"mic tone 440 2", "use mic tone HZ [AMPLITUDE]"},
      {"mic tone 440 -0.1", "use mic tone HZ [AMPLITUDE]"},
      {"mic silence please", "use mic tone HZ [AMPLITUDE]"},
      {"mic clip", "use mic tone HZ [AMPLITUDE]"},
      {"mic clip no/such/sound", "no sound resource \"no/such/sound\""},
      {"mic hum 440", "use mic tone HZ [AMPLITUDE]"},
  };
  // Typing once closes the keyboard that the scene opened. Without this, the case "type again"
  // would be accepted.
  std::string script = "tap 100 200\ntype Leo\n";
  for (auto& c : cases) script += std::string(c.line) + "\n";
  // The closing scene command proves that the session still answers, and it ends the group of the
  // last bad line.
  script += "scene\nquit\n";
  EXPECT_EQ(run(options({"--scene", "Touch", "--interactive", "--json"}), script), 0);
  auto list = events();
  // This is the frame at which the first bad line arrives. Each later one must still carry it,
  // because a refused command may not run the game even for one frame.
  const long frame = next(list, "type Leo")->json["frame"].get<long>();
  for (auto& c : cases) {
    // Groups are found by the line's text, so the lines in the table must differ from each other:
    // a repeated one would be checked against its first run.
    auto found = after(list, c.line);
    ASSERT_EQ(found.size(), 1u) << c.line;
    EXPECT_EQ(found[0].kind(), "error") << c.line;
    EXPECT_THAT(found[0].text(), HasSubstr(c.error)) << c.line;
    EXPECT_EQ(found[0].json["frame"].get<long>(), frame) << c.line << " ran frames";
  }
  auto scenes = after(list, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].kind(), "scenes");
  EXPECT_EQ(list.back().kind(), "end");

  // The readable form: "error: " and the line at fault.
  EXPECT_EQ(run(options({"--scene", "Touch", "--interactive"}), "tap 1\nquit\n"), 0);
  EXPECT_THAT(out, HasSubstr("> tap 1\nerror: \"tap 1\": use tap X Y\n"));
}

// The events of a JSON transcript grouped by command, in the order the commands ran: what each line gave.
std::vector<std::vector<Event>> perCommand(const std::vector<Event>& list) {
  // Gives one group for each command, even an empty one, so that group i belongs to line i of the
  // script. Searching by text would not do for the tests below: generated lines can repeat, and
  // invalid UTF-8 cannot stand in JSON as it came. Events before the first command are dropped.
  std::vector<std::vector<Event>> groups;
  for (auto& e : list) {
    if (e.kind() == "command") groups.emplace_back();
    else if (!groups.empty() && e.kind() != "end") groups.back().push_back(e);
  }
  return groups;
}

int errorsIn(const std::vector<Event>& events) {
  int n = 0;
  for (auto& e : events) n += e.kind() == "error";
  return n;
}

// Lines a careless or hostile user may type: each gets one error line, and the session answers afterwards.
TEST_F(Host, hostileLinesGetOneErrorLineEachAndTheSessionAnswersAfterwards) {
  using namespace std::string_literals;
  struct Case {
    // A string object and not a plain pointer, because some lines hold a NUL byte and would be cut
    // there. The numbers go just past what a type can hold: 2147483648 is one above the largest
    // 32-bit int, 1e39 and -3.5e38 are beyond a float's roughly 3.4e38, and 1e400 is beyond a
    // double.
    std::string line;
    const char* error;
  } cases[] = {
      {"tap " + std::string(100000, '9') + " 1", "use tap X Y"},
      {"wait 1e400", "use wait SECONDS"},
      {"wait 0x10", "use wait SECONDS"},
      {"step 2147483648", "use step [FRAMES]"},
      {"step 99999999999999999999", "use step [FRAMES]"},
      {"tap 1\0 2"s, "use tap X Y"},
      {"\0tap 1 2"s, "unknown command"},
      {"t\xff\xfe"
       "ap 1 2",
       "unknown command"},
      {"tap \xc3\x28 2", "use tap X Y"},
      {"clock +1e308", "the clock cannot go past"},
      {"clock set 9999-12-31 23:59", "the clock holds dates from"},
      {"clock set \xe2\x82 10:00", "use clock +HOURS"},
      {"get " + std::string(50000, 'a') + " GestureLogger askName", "no object"},
      {"get Hands GestureLogger[99999999999] askName", "use Type or Type[N]"},
      {"get Hands GestureLogger[] askName", "use Type or Type[N]"},
      {"get Hands [1] askName", "use Type or Type[N]"},
      {"swipe left 1e39", "use swipe X1 Y1 X2 Y2"},
      {"tap 1e39 5", "use tap X Y"},
      {"tilt 0 -3.5e38 0", "use tilt X Y Z"},
      {"pinch 540 960 1e-50 nan", "use pinch X Y FROM TO"},
      {"help " + std::string(1000, 'x'), "use help"},
      {std::string(20000, 'z'), "unknown command"},
  };
  std::string script;
  for (auto& c : cases) script += c.line + "\n";
  script += "get Hands GestureLogger askName\nquit\n";
  EXPECT_EQ(run(options({"--scene", "Touch", "--interactive", "--json"}), script), 0);
  auto groups = perCommand(events());
  // The two groups on top of the cases are the closing get and quit. The exact count also shows
  // that no line was split in two or lost, which the index used below depends on.
  ASSERT_EQ(groups.size(), std::size(cases) + 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Some of these lines are up to 100,000 characters long; a failure message shows only their
    // beginning.
    const std::string shown = cases[i].line.substr(0, 40);
    ASSERT_EQ(groups[i].size(), 1u) << shown;
    EXPECT_EQ(groups[i][0].kind(), "error") << shown;
    EXPECT_THAT(groups[i][0].text(), HasSubstr(cases[i].error)) << shown;
  }
  ASSERT_EQ(groups[std::size(cases)].size(), 1u);
  EXPECT_EQ(groups[std::size(cases)][0].json["value"], true);

  // The readable form writes the line at fault as it came.
  EXPECT_EQ(run(options({"--scene", "Touch", "--interactive"}), "tap 1\0 2\nquit\n"s), 0);
  EXPECT_THAT(out, HasSubstr("error: \"tap 1\0 2\": use tap X Y\n"s));
}

// A seeded stream of generated lines: every command with its words right, missing, extra, of the wrong type,
// very long, in invalid UTF-8 or with NUL bytes. Every bad line gets exactly one error line, a good one none,
// and the session answers at the end.
TEST_F(Host, generatedLinesGiveOneErrorLineEachWhenBadAndTheSessionKeepsAnswering) {
  using namespace std::string_literals;
  // The fixed seed makes a failing line turn up again at the same place. All draws come from this
  // one generator, so adding or removing one changes every line after it.
  std::mt19937 random(20250101);
  auto pick = [&](const std::vector<std::string>& list) { return list[random() % list.size()]; };
  auto number = [&](double lo, double hi) {
    // The draw is one of 0 to 999 thousandths of the range, written with two decimals: for 0 to
    // 1080 a draw of 250 gives "270.00". Rounding can still reach the upper end, as 0.998 becomes
    // "1.00".
    return engine::format("{0:F2}", lo + (hi - lo) * (random() % 1000) / 1000.0);
  };
  // Valid words for each command, made fresh for every line; a command that needs no words has none.
  struct Command {
    std::string name;
    std::function<std::vector<std::string>()> words;
    bool numeric;  // every word is a number
  };
  // The valid words are kept small so that thousands of lines stay quick and within limits: waits
  // of at most 0.05 s, at most two steps, and clock jumps of at most two hours, which add up to
  // well under a year over the whole script.
  const std::vector<Command> commands = {
      {"wait", [&] { return std::vector<std::string>{number(0, 0.05)}; }, true},
      {"step", [&] { return std::vector<std::string>{std::to_string(random() % 3)}; }, true},
      {"tap",
       [&] {
         return std::vector<std::string>{number(0, 1080), number(0, 1920)};
       },
       true},
      {"drag",
       [&] {
         return std::vector<std::string>{number(0, 1080), number(0, 1920), number(0, 1080), number(0, 1920)};
       },
       true},
      {"swipe",
       [&] {
         return std::vector<std::string>{pick({"left", "right", "up", "down"})};
       },
       false},
      {"pinch",
       [&] {
         // The finger distances start at 50 because a distance of zero is refused, and a valid
         // line must give no error.
         return std::vector<std::string>{number(0, 1080), number(0, 1920), number(50, 400), number(50, 400)};
       },
       true},
      {"tilt",
       [&] {
         return std::vector<std::string>{number(-1, 1), number(-1, 1), number(-1, 1)};
       },
       true},
      {"back", [&] { return std::vector<std::string>{}; }, false},
      {"clock", [&] { return std::vector<std::string>{"+" + number(0, 2)}; }, false},
      {"look", [&] { return std::vector<std::string>{}; }, false},
      {"get",
       [&] {
         return std::vector<std::string>{"Hands", "GestureLogger", "askName"};
       },
       false},
      {"scene", [&] { return std::vector<std::string>{}; }, false},
      {"load", [&] { return std::vector<std::string>{"Touch"}; }, false},
      {"shadows",
       [&] {
         // Both words are well formed, yet the line counts as bad further down.
         return std::vector<std::string>{pick({"on", "off"})};
       },
       false},
      {"help", [&] { return std::vector<std::string>{}; }, false},
      {"quit", [&] { return std::vector<std::string>{}; }, false},
      {"type", [&] { return std::vector<std::string>{"Leo"}; }, false},
  };
  // Words that are no number and no name the console knows.
  auto hostileWord = [&]() -> std::string {
    switch (random() % 7) {
      case 0: return "x" + number(0, 9);
      case 1: return pick({"nan", "inf", "-inf", "1e999", "0x1p3", "1,5", "--1", "+-2"});
      // Between 5000 and 24999 equal digits, never zeros: the word looks like a number but is too
      // large for any number type.
      case 2: return std::string(5000 + random() % 20000, static_cast<char>('1' + random() % 9));
      case 3: return "\xff\xfe" + number(0, 9);
      // A reader that stops at the NUL byte would take this for a plain 1, so the whole word has
      // to be checked.
      case 4: return "1\0"s + number(0, 9);
      case 5: return "\xc3\x28\xa0\xa1";
      // The last two bytes begin a three-byte UTF-8 character that never ends, so the fault lies
      // at the very end of a long word.
      default: return std::string(3000, 'q') + "\xe2\x82";
    }
  };
  enum Mutation { kValid, kMissing, kExtra, kWrongType, kBadCommand };
  struct Line {
    std::string text;
    bool bad;
    bool unjudged;  // one error line or none
  };
  std::vector<Line> lines;
  // The loop counts finished lines and not rounds, so a skipped quit is made up for by another
  // line.
  while (lines.size() < 3000) {
    const Command& c = commands[random() % commands.size()];
    std::vector<std::string> words = c.words();
    auto mutation = static_cast<Mutation>(random() % 5);
    // Quitting would end the session; the shadow switch always needs the scene manager this scene lacks.
    if (c.name == "quit" && mutation == kValid) continue;
    // A command without words has none to take away, and removing from an empty list is undefined;
    // it gets one word too many instead.
    if (mutation == kMissing && words.empty()) mutation = kExtra;
    // An empty list cannot be indexed, and the three named commands take free text or names, where
    // no word has a wrong type. They get an extra word too.
    if (mutation == kWrongType && (words.empty() || c.name == "type" || c.name == "get" || c.name == "load"))
      mutation = kExtra;
    // The frame count is optional, so "step" without it would be a good line and not a bad one.
    if (mutation == kMissing && c.name == "step") mutation = kExtra;
    switch (mutation) {
      case kMissing: words.pop_back(); break;
      case kExtra: words.push_back(hostileWord()); break;
      case kWrongType: words[random() % words.size()] = hostileWord(); break;
      default: break;
    }
    // The hostile word is glued to the name without a space, so the console sees a single unknown
    // name, with the valid words still behind it.
    std::string text = mutation == kBadCommand ? c.name + hostileWord() : c.name;
    for (auto& w : words) text += " " + w;
    // Typed text is right whatever its words; whether a keyboard is open to take it depends on what ran
    // before (the scene opens one when it loads), so only a bare "type" is surely bad.
    const bool unjudged = c.name == "type" && !words.empty();
    lines.push_back({text, mutation != kValid || c.name == "shadows", unjudged});
  }
  std::string script;
  for (auto& l : lines) script += l.text + "\n";
  script += "scene\nget Hands GestureLogger askName\nquit\n";
  EXPECT_EQ(run(options({"--scene", "Touch", "--interactive", "--json"}), script), 0);
  auto groups = perCommand(events());
  // The three groups on top are the closing scene, get and quit. No generated word contains a line
  // break, so each line is exactly one command.
  ASSERT_EQ(groups.size(), lines.size() + 3);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string shown = lines[i].text.substr(0, 60);
    // For typed text the result depends on the keyboard, so none or one error passes, but never
    // two.
    if (lines[i].unjudged) EXPECT_LE(errorsIn(groups[i]), 1) << "line " << i << ": " << shown;
    else EXPECT_EQ(errorsIn(groups[i]), lines[i].bad ? 1 : 0) << "line " << i << ": " << shown;
  }
  ASSERT_EQ(groups[lines.size()].size(), 1u);
  EXPECT_EQ(groups[lines.size()][0].kind(), "scenes");
  ASSERT_EQ(groups[lines.size() + 1].size(), 1u);
  EXPECT_EQ(groups[lines.size() + 1][0].json["value"], true);
}

TEST_F(Host, lookListsActiveObjectsWithScreenRectanglesAndVisibleTexts) {
  // The mesh is a single triangle whose corners span -1 to 1 on all three axes. Its bounds are
  // therefore a full cube, and the rectangle expected below is that of the cube, which is wider
  // than the triangle's own outline.
  writeResource("meshes/box", R"({"kind": "mesh", "vertices": [[-1, -1, -1], [1, 1, 1], [1, -1, 1]],
      "triangles": [0, 1, 2]})");
  writeScene("Menu", R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Hello", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "sizeDelta": [400, 100]},
        {"type": "RichText", "text": "Hello <b>there</b>", "maxVisibleCharacters": 7}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Box", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "meshes/box"},
        {"type": "MeshRenderer"}]},
      {"name": "Behind", "position": [0, 0, -10], "components": [{"type": "MeshFilter", "mesh": "meshes/box"},
        {"type": "MeshRenderer"}]},
      {"name": "Sign", "components": [{"type": "TextMesh", "text": "<color=red>Mia</color> <noparse><b></noparse>"}]}]})");
  EXPECT_EQ(run(options({"--scene", "Menu", "--interactive"}), "look\nquit\n"), 0);
  EXPECT_THAT(out, HasSubstr("Sign [TextMesh] \"Mia <b>\"\n"));  // a 3D text shows what it draws
  EXPECT_THAT(out, HasSubstr("Canvas [RectTransform, Canvas] screen (0, 0) 1080 x 1920\n"));
  // A 400 x 100 box centred on a 1080 x 1920 screen starts at 540 - 200 = 340 and 960 - 50 = 910.
  // The limit of seven characters counts letters and the space but not the tag, which leaves
  // "Hello t".
  EXPECT_THAT(out, HasSubstr("  Hello [RectTransform, RichText] screen (340, 910) 400 x 100 \"Hello t\"\n"));
  EXPECT_THAT(out, Not(HasSubstr("Hidden")));
  EXPECT_THAT(out, HasSubstr("Behind [MeshFilter, MeshRenderer]\n"));  // behind the camera: no rectangle

  EXPECT_EQ(run(options({"--scene", "Menu", "--interactive", "--json"}), "look\nquit\n"), 0);
  auto looks = after(events(), "look");
  const Event* box = nullptr;
  for (auto& e : looks)
    if (e.json["path"] == "Box") box = &e;
  ASSERT_NE(box, nullptr);
  // A 2-unit box whose near face is 9 units ahead, under a 60-degree vertical view of 1920 pixels.
  const double half = 960 / (9 * std::tan(M_PI / 6));
  const engine::Json& r = box->json["screen"];
  EXPECT_NEAR(r["x"].get<double>(), 540 - half, 1);
  EXPECT_NEAR(r["y"].get<double>(), 960 - half, 1);
  EXPECT_NEAR(r["width"].get<double>(), 2 * half, 1);
  EXPECT_NEAR(r["height"].get<double>(), 2 * half, 1);
  for (auto& e : looks)
    if (e.json["path"] == "Canvas/Hello") {
      EXPECT_EQ(e.json["visibleText"], "Hello t");
    }
}

// A chain of objects ten thousand deep: look lists the levels it shows and sums up the rest in one line,
// and the console goes on answering.
TEST_F(Host, lookListsADeepHierarchyToItsDepthLimitAndSumsUpTheRest) {
  engine::Object* o = world().createObject("Top");
  // Each object becomes the parent of the next, so the object at depth 5 is named n5. The path
  // check below builds its names from that.
  for (int i = 1; i < 10000; ++i) o = world().createObject("n" + std::to_string(i), o);
  std::ostringstream text;
  host::Transcript transcript(text, host::Transcript::Form::Json);
  transcript.attach(&world());
  // The console gets one function that runs a frame and one that waits. The second ignores its
  // seconds here, as neither command run below needs time to pass.
  host::Console console(world(), transcript, {[this] { world().step(); }, [this](double) { world().step(); }});
  EXPECT_TRUE(console.run("look"));
  EXPECT_TRUE(console.run("scene"));
  // No session ran, so the transcript is put into `out` by hand for the parser to read.
  out = text.str();
  auto list = events();
  // With a limit of 64, depths 0 to 64 give 65 lines; the summary line and the reply to scene make
  // 67, the limit plus three.
  ASSERT_EQ(list.size(), host::kMaxLookDepth + 3u);
  std::string path = "Top";
  for (int depth = 0; depth <= host::kMaxLookDepth; ++depth) {
    if (depth > 0) path += "/n" + std::to_string(depth);
    EXPECT_EQ(list[depth].json["path"], path);
    EXPECT_EQ(list[depth].json["depth"], depth);
  }
  const Event& rest = list[host::kMaxLookDepth + 1];
  EXPECT_EQ(rest.json["notListed"], true);
  // After the loop the path names the deepest object listed. The number 64 is written out in this
  // text, so changing the limit means changing it here as well.
  EXPECT_THAT(rest.text(), HasSubstr("the objects below \"" + path + "\" are more than 64 levels deep and not listed"));
  EXPECT_EQ(list.back().kind(), "scenes");
}

TEST_F(Host, fieldValuesAreFoundByPathTypeAndIndex) {
  loadScene(R"({"objects": [{"name": "Top", "position": [1, 2, 3], "components": [{"type": "LifecycleLogger",
      "label": "first"}, {"type": "LifecycleLogger", "label": "second", "heartbeat": 2.5}], "children": [{"name": "Off",
      "active": false, "components": [{"type": "GestureLogger", "askName": true}]}, {"name": "Far Side",
      "position": [0, 0, 4], "rotation": [0, 90, 0]}]}]})");
  struct Case {
    const char* path;
    const char* component;
    const char* field;
    // The expected value also selects the check: null means that the lookup must fail with the
    // given error. A type without an index means the first such component, and a world position
    // includes the parents: 3 + 4 = 7 along z for the far side.
    engine::Json value;  // null: an error
    const char* error;
  } cases[] = {
      {"Top", "LifecycleLogger", "label", "first", ""},
      {"Top", "LifecycleLogger[1]", "label", "second", ""},
      {"Top", "LifecycleLogger[1]", "heartbeat", 2.5, ""},
      {"/Top/Off", "GestureLogger", "askName", true, ""},  // inactive objects count
      {"Top", "Behaviour[1]", "label", "second", ""},      // a base type matches its kinds
      {"Nowhere", "LifecycleLogger", "label", nullptr, "no object \"Nowhere\""},
      {"Top/Nobody", "LifecycleLogger", "label", nullptr, "no object \"Top/Nobody\""},
      {"Top", "Flux", "label", nullptr, "no component type \"Flux\""},
      {"Top", "GestureLogger", "askName", nullptr, "no GestureLogger on \"Top\""},
      {"Top", "LifecycleLogger[2]", "label", nullptr, "\"Top\" has 2 LifecycleLogger, counted from 0"},
      {"Top", "LifecycleLogger[x]", "label", nullptr, "use Type or Type[N]"},
      {"Top", "LifecycleLogger[-1]", "label", nullptr, "use Type or Type[N]"},
      {"Top", "LifecycleLogger", "colour", nullptr, "no field \"colour\" on LifecycleLogger (fields: label"},
      {"Top", "Transform", "localPosition", engine::Json::array({1, 2, 3}), ""},  // the object's own place
      {"Top/Far Side", "Transform", "position", engine::Json::array({1, 2, 7}), ""},
      {"Top/Far Side", "Transform", "localEulerAngles", engine::Json::array({0, 90, 0}), ""},
      {"Top", "Transform", "spin", nullptr, "no field \"spin\" on Transform (fields: position"},
  };
  for (auto& c : cases) {
    std::string error;
    auto v = host::fieldValue(world(), c.path, c.component, c.field, error);
    if (c.value.is_null()) {
      EXPECT_FALSE(v) << c.path << " " << c.component;
      EXPECT_THAT(error, HasSubstr(c.error));
    } else {
      // Stops here when there is no value, since the next line reads it.
      ASSERT_TRUE(v) << c.path << " " << c.component << ": " << error;
      // Json compares numbers by value, so the whole numbers in the table match positions stored
      // as fractions.
      EXPECT_EQ(*v, c.value) << c.path << " " << c.component;
    }
  }
}

TEST_F(Host, seededSessionsReplayAndBothFormsCarryTheSameEvents) {
  writeFile("project.json", R"({"firstScene": "Start", "session": ["wait 1.5", "fly", "look", "clock +1",
      "get Talker LifecycleLogger heartbeat", "wait 1"]})");
  EXPECT_EQ(run(options()), 0);
  std::vector<std::string> lines;
  std::istringstream text(out);
  // The readable lines are taken out before the second run replaces them.
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  EXPECT_EQ(run(options({"--json"})), 0);
  auto list = events();
  // The forms can be compared line by line only because no command in this route gives a text of
  // several lines; one with a line break inside would put the two lists out of step.
  ASSERT_EQ(list.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Event& e = list[i];
    std::string expected = e.text();
    if (e.kind() == "command") expected = "> " + expected;
    if (e.kind() == "error") expected = "error: " + expected;
    // Only the end of the line is compared, because the readable form may put its time stamp in
    // front.
    EXPECT_THAT(lines[i], testing::EndsWith(expected)) << i;
    // Seeded, the device clock starts at a fixed reading, so the stamps replay too.
    if (e.kind() == "log" || e.kind() == "scene" || e.kind() == "end") {
      // The stamp's date follows the "s " of its seconds, and "2025-01-01 09:00" has 16
      // characters. The JSON clock also holds seconds, so it is cut to the same length.
      EXPECT_EQ(lines[i].substr(lines[i].find("s ") + 2, 16), e.json["clock"].get<std::string>().substr(0, 16));
    }
  }
  EXPECT_EQ(list.front().json["clock"], "2025-01-01 09:00:00");
  EXPECT_EQ(list.front().json["seed"], 7);
  auto value = after(list, "get Talker LifecycleLogger heartbeat");
  ASSERT_EQ(value.size(), 1u);
  EXPECT_EQ(value[0].json["value"], 1.0);
}

TEST_F(Host, aFirstSceneThatDoesNotLoadEndsWithAnError) {
  // The scene option goes before the project's own first scene, which exists and would load. The
  // exit code 1 lets a caller notice the failure without reading the text.
  EXPECT_EQ(run(options({"--scene", "Nowhere"})), 1);
  EXPECT_THAT(out, HasSubstr("Nowhere.json"));
  EXPECT_THAT(out, HasSubstr("error: the first scene \"Nowhere\" did not load"));

  // With neither the option nor an entry in the project there is no scene name to try, and the
  // message differs from that of a scene that fails to load.
  writeFile("project.json", "{}");
  EXPECT_EQ(run(options()), 1);
  EXPECT_THAT(out, HasSubstr("error: no first scene: give --scene NAME"));
}

}  // namespace
