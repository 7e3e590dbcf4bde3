// Data files written to break the engine: each is refused with an error line naming the file and the fault,
// and everything else still loads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"
#include "test_components.h"

using namespace engine;

namespace {
namespace stdfs = std::filesystem;

// {"name": "N", "children": [{"name": "N", "children": [...]}]}, `depth` objects deep.
std::string nestedObject(int depth) {
  // Both loops run flat, so 100,000 levels cost no stack here. One level adds an object and an
  // array, two steps of JSON nesting, and the innermost "children" is an empty array, which keeps
  // the text well formed.
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// The brackets balance, so the text is valid JSON and depth is its only fault. Unlike
// nestedObject, one level here is one step of nesting.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A RIFF WAVE header with the given sample rate and one frame of 16-bit mono.
std::string wav(std::uint32_t rate) {
  // RIFF numbers are little-endian, so the lowest byte goes first: 44100 is 0xAC44 and comes out
  // as 44 AC 00 00.
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  // In order: PCM format, one channel, sample rate, bytes per second, bytes per frame, bits per
  // sample. With a rate of 0xFFFFFFF0 the product rate * 2 wraps to 0xFFFFFFE0, which unsigned
  // arithmetic defines, so the header can still be built.
  std::string fmt = u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
  // The size fields must match what follows them: 16 bytes of format and 2 bytes of data. The
  // whole body is 38 bytes, the number written after "RIFF", which does not count its own 8 bytes.
  // The data is one silent 16-bit sample.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(2) + std::string(2, '\0');
  return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

class HostileData : public enginetest::EngineTest {
 protected:
  // The full path as error lines print it. The name may hold a subfolder, as in "pics/passwd", and
  // comes without its extension.
  std::string resourceFile(const std::string& name) { return (root / "resources" / (name + ".json")).string(); }
  std::string sceneFile(const std::string& name) { return (root / "scenes" / (name + ".json")).string(); }
  // A file that reports `size` bytes without taking the disk space.
  void writeSparse(const stdfs::path& relative, off_t size) {
    // The file has to exist before truncate can stretch it; the stretch is a hole that reads as
    // zeros. A failed ASSERT leaves only this helper, and the calling test goes on.
    writeFile(relative, "");
    ASSERT_EQ(::truncate((root / relative).c_str(), size), 0);
  }
};

// All the bad and good files are written first, so every load below runs with the bad neighbours
// present. The bad ones are then loaded one at a time, and the good ones last, against an emptied
// log.
TEST_F(HostileData, EachBadFileIsOneErrorLineAndTheRestLoads) {
  // Something outside the bundled data that an escaping name would reach.
  stdfs::path outside = root.parent_path() / "outside";
  // This folder sits beside the root, so "../../outside/x" from the scenes folder and
  // "../../outside/y" from the resources folder lead to files that exist. The refusals therefore
  // can't be mistaken for missing files.
  stdfs::create_directories(outside);
  std::ofstream(outside / "x.json", std::ios::binary) << R"({"objects": [{"name": "Outside"}]})";
  std::ofstream(outside / "y.json", std::ios::binary) << R"({"kind": "data", "outside": true})";
  writeFile("resources/sounds/beep.wav", wav(44100));
  writeFile("resources/sounds/huge_rate.wav", wav(0xFFFFFFF0u));
  // The link has a plain relative name inside the resources, so no check on the path text catches
  // it. Only looking at what it opens does, and reading it would never reach an end.
  stdfs::create_symlink("/dev/zero", root / "resources" / "sounds" / "zero.wav");

  writeScene("Deep", R"({"objects": [)" + nestedObject(100000) + "]}");
  writeResource("DeepTemplate", R"({"object": )" + nestedObject(50000) + "}");
  writeResource("DeepArrays", R"({"kind": "data", "v": )" + nestedArrays(100000) + "}");
  // One byte past the limit, the smallest size that must be refused: 67108864 + 1.
  writeSparse("resources/Oversized.json", static_cast<off_t>(kMaxFileBytes) + 1);
  writeResource("pics/passwd", R"({"kind": "texture", "file": "/etc/passwd"})");
  writeResource("pics/escape", R"({"kind": "texture", "file": "../../outside/x.json"})");
  writeResource("sounds/devzero", R"({"kind": "audioClip", "file": "/dev/zero"})");
  writeResource("sounds/zero", R"({"kind": "audioClip", "file": "zero.wav"})");
  writeResource("sounds/rate", R"({"kind": "audioClip", "file": "huge_rate.wav"})");
  writeResource("sounds/long", R"({"kind": "audioClip", "length": 1e6})");
  writeResource("sounds/loud", R"({"kind": "audioClip", "length": 1, "frequency": 1e12})");
  writeResource("sounds/wide", R"({"kind": "audioClip", "length": 1, "channels": 1e10})");
  // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a width that looks fine, so the
  // range has to be checked before the number is narrowed.
  writeResource("pics/vast", R"({"kind": "renderTexture", "width": 4294967297, "height": 16})");
  writeResource("sounds/beep", R"({"kind": "audioClip", "file": "beep.wav"})");
  writeResource("Fine", R"({"kind": "data", "fine": true})");
  writeScene("Good", R"({"objects": [{"name": "Good"}]})");

  // 256 levels: the file's object, then an array and an object for each level of objects.
  const std::string deepChain = repeated(".children[0]", 127);
  struct Case {
    std::string name;   // a scene ("scene:NAME") or a resource
    std::string error;  // the whole error line
  };
  // In Deep the file is level 1, "objects" 2 and objects[0] 3; each ".children[0]" adds 2, so 127
  // of them reach 3 + 254 = 257, the first level refused. DeepTemplate starts one level higher:
  // its 127th child is at 2 + 254 = 256, and that child's "children" array is 257. In DeepArrays
  // "v" is level 2, so 255 times "[0]" gives 257.
  const std::vector<Case> cases = {
      {"scene:Deep", sceneFile("Deep") + ": $.objects[0]" + deepChain + ": nested deeper than 256 levels"},
      {"scene:../../outside/x",
       "Scene \"../../outside/x\" couldn't be loaded: refused: the path leaves the data folder"},
      {"scene:/etc/passwd", "Scene \"/etc/passwd\" couldn't be loaded: refused: the path is absolute"},
      {"DeepTemplate",
       resourceFile("DeepTemplate") + ": $.object" + deepChain + ".children: nested deeper than 256 levels"},
      {"DeepArrays", resourceFile("DeepArrays") + ": $.v" + repeated("[0]", 255) + ": nested deeper than 256 levels"},
      {"Oversized", "file '" + resourceFile("Oversized") + "': refused: larger than 67108864 bytes"},
      {"../../outside/y", "Resource \"../../outside/y\" refused: the path leaves the data folder"},
      {"/etc/passwd", "Resource \"/etc/passwd\" refused: the path is absolute"},
      {"pics/passwd", resourceFile("pics/passwd") + ": $.file: refused \"/etc/passwd\": the path is absolute"},
      {"pics/escape",
       resourceFile("pics/escape") + ": $.file: refused \"../../outside/x.json\": the path leaves the data folder"},
      {"sounds/devzero", resourceFile("sounds/devzero") + ": $.file: refused \"/dev/zero\": the path is absolute"},
      {"sounds/zero", resourceFile("sounds/zero") + ": $.file: cannot open " +
                          (root / "resources/sounds/zero.wav").string() + ": refused: not a regular file"},
      {"sounds/rate", resourceFile("sounds/rate") + ": $.file: huge_rate.wav: the frequency is not between 1 and "
                                                    "2147483647 Hz"},
      {"sounds/long", resourceFile("sounds/long") + ": $.length: longer than 134217728 samples over all channels"},
      {"sounds/loud", resourceFile("sounds/loud") + ": $.frequency: the frequency is not between 1 and 2147483647 Hz"},
      {"sounds/wide", resourceFile("sounds/wide") + ": $.channels: the channel count is not between 1 and 2147483647"},
      {"pics/vast", resourceFile("pics/vast") + ": $.width: expected a positive number of pixels, at most 8192"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison at the end of the loop sees only the lines this
    // case caused.
    log.clear();
    if (c.name.starts_with("scene:")) {
      // Drops the six characters of "scene:", leaving the name to be loaded.
      std::string scene = c.name.substr(6);
      EXPECT_FALSE(world().loadScene(scene)) << c.name;
      // The scene outside the root holds an object of this name. Its absence shows the file's
      // content never got into the world, whatever the return value says.
      EXPECT_EQ(world().find("Outside"), nullptr) << c.name;
    } else {
      // Loaded twice: the failure is reported once.
      EXPECT_EQ(world().resources().load(c.name), nullptr) << c.name;
      EXPECT_EQ(world().resources().load(c.name), nullptr) << c.name;
    }
    std::vector<std::string> errors;
    // A line that ends in "couldn't be loaded" gives no reason, so it is passed over. A refused
    // scene path goes on after those words with ": refused: ...", so that line is kept and
    // compared.
    for (const auto& line : log.lines())
      if (line.level == LogLevel::Error && !line.text.ends_with("couldn't be loaded")) errors.push_back(line.text);
    // Comparing whole lists checks the exact text and the number of lines together: a second
    // report of the same failure would fail here.
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.name;
  }

  // The rest loads.
  log.clear();
  auto beep = world().resources().load<AudioClip>("sounds/beep");
  ASSERT_NE(beep, nullptr);
  // The two data bytes written by wav() make one 16-bit mono sample.
  EXPECT_EQ(beep->samples(), 1);
  ASSERT_NE(world().resources().load<DataAsset>("Fine"), nullptr);
  EXPECT_TRUE(world().loadScene("Good"));
  EXPECT_NE(world().find("Good"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(HostileData, AnAsynchronousLoadRefusesAnEscapingSceneName) {
  stdfs::path outside = root.parent_path() / "outside";
  stdfs::create_directories(outside);
  std::ofstream(outside / "x.json", std::ios::binary) << R"({"objects": [{"name": "Outside"}]})";
  writeScene("Good", R"({"objects": [{"name": "Good"}]})");
  auto op = world().loadSceneAsync("../../outside/x");
  // The refusal has to finish the operation too. If it stayed open, code waiting for isDone()
  // would wait for ever.
  steps(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(world().find("Outside"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error,
                      "Scene \"../../outside/x\" couldn't be loaded: refused: the path leaves the data folder"),
            1);
}

TEST_F(HostileData, ABrokenResourceIsReportedOnceUntilResourcesAreReleased) {
  // The text stops after a key's colon, so it can't be parsed.
  writeResource("data", R"({"kind": "data", "broken": )");
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(world().resources().load("data"), nullptr);
    steps(1);
  }
  // Five loads in five different frames give one line: the failure is remembered across frames,
  // not just within one.
  EXPECT_EQ(log.count(LogLevel::Error, "data.json: malformed JSON"), 1);

  // Mended and released, it loads.
  writeResource("data", R"({"kind": "data", "broken": false})");
  // Rewriting the file isn't enough, because the failure is still remembered. The release makes
  // the next load read the file again.
  world().unloadUnusedAssets();
  steps(1);
  EXPECT_NE(world().resources().load("data"), nullptr);
  // The log was not cleared in between, so a count that is still 1 means the second reading added
  // no error.
  EXPECT_EQ(log.count(LogLevel::Error, "data.json: malformed JSON"), 1);
}

TEST_F(HostileData, ATemplateMadeInCodeIsBuiltOnlyToTheNestingLimit) {
  // 100,000 objects deep, built without recursion.
  Json j = {{"name", "N"}};
  // Built from the inside out: each turn makes the tree so far the only child of a new object.
  // Moving it hands the tree over, where a copy would duplicate everything below on every turn.
  // The result is 100,001 objects deep.
  for (int i = 0; i < 100000; ++i) {
    Json next = {{"name", "N"}, {"children", Json::array()}};
    next["children"].push_back(std::move(j));
    j = std::move(next);
  }
  TemplateResource t;
  t.object = std::move(j);
  // There is no file behind this template; the text given here heads its error lines in place of a
  // path.
  t.file = "code";
  Object* made = world().instantiate(t);
  ASSERT_NE(made, nullptr);
  // Starts at 1 for the object returned, then adds one for each first child. The limit counts
  // objects here, whereas in a data file an object and its "children" array count as two levels.
  // The caller gets the shortened tree, not null.
  int depth = 1;
  for (Object* o = made; o->childCount() > 0; o = o->child(0)) ++depth;
  EXPECT_EQ(depth, kMaxDataNesting);
  // Everything below the cut is covered by a single report. Both counts look for a fragment of a
  // line, the place in the template and the reason, so one line can satisfy them both.
  EXPECT_EQ(log.count(LogLevel::Error, "code: $.object.children[0].children[0]"), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "objects nested deeper than 256 levels; this one is left out"), 1);
}

TEST_F(HostileData, TheObjectPathOfADeepHierarchyIsWalkedWithoutRecursion) {
  constexpr int kDepth = 100000;
  // Keeps every object in order of depth, so the parent for the next one and the order of removal
  // are at hand without walking the hierarchy.
  std::vector<Object*> chain{world().createObject("a")};
  for (int i = 1; i < kDepth; ++i) chain.push_back(world().createObject("b", chain.back()));
  std::string path = chain.back()->path();
  // The root gives "a" and each of the other 99,999 objects gives "/b", so the length is 1 + 2 *
  // 99,999 = 199,999.
  EXPECT_EQ(path.size(), 2u * kDepth - 1);
  EXPECT_TRUE(path.starts_with("a/b/b/"));
  // Taken apart from the bottom, so that freeing it does not recurse either.
  for (int i = kDepth - 1; i >= 0; --i) world().destroyImmediate(chain[i]);
}

}  // namespace

namespace {

TEST_F(HostileData, AMemberOfTheWrongTypeRefusesItsResourceAndTheSceneStillLoads) {
  // Two well-formed keys, so that the number given as "path" is the only fault in the curve that
  // uses them.
  const std::string keys = R"("keys": [[0, 0], [1, 1]])";
  struct Case {
    std::string name;
    std::string content;
    std::string error;  // a fragment of the one error line, after the file's name
  };
  // In "keyRange" 1e308 is a valid double but far above the largest float, about 3.4e38, so it is
  // refused like a value of the wrong type.
  const std::vector<Case> cases = {
      {"eventTime", R"({"kind": "clip", "events": [{"time": "half", "function": "f"}]})", ": events[0]: expected"},
      {"curvePath", R"({"kind": "clip", "curves": [{"path": 5, "property": "p", )" + keys + "}]}",
       ": curves[0]: expected"},
      {"keyObject", R"({"kind": "clip", "curves": [{"property": "p", "keys": [{"time": "x"}]}]})",
       ": curves[0]: expected"},
      {"keyRange", R"({"kind": "clip", "curves": [{"property": "p", "keys": [[0, 1e308]]}]})", ": curves[0]: expected"},
      {"stateName", R"({"kind": "animatorController", "layers": [{"stateMachine": {"states": [{"name": 3}]}}]})",
       ": a member of the wrong type"},
      {"layerName", R"({"kind": "animatorController", "layers": [7]})", ": a member of the wrong type"},
      {"parameter", R"({"kind": "animatorController", "parameters": [{"name": "p", "type": []}]})",
       ": a member of the wrong type"},
  };
  std::string objects;
  for (const Case& c : cases) {
    writeResource(c.name, c.content);
    // Only the four clips are put on objects; the quotes in the search keep it to the exact word.
    // Each fragment ends with a comma, which is valid because the "Last" object is added after
    // them.
    if (c.content.find("\"clip\"") != std::string::npos)
      objects +=
          R"({"name": ")" + c.name + R"(", "components": [{"type": "Animation", "clip": ")" + c.name + R"("}]},)";
  }
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(world().resources().load(c.name), nullptr) << c.name;
    // The first count allows no error besides the expected one; the second checks that it names
    // this file and this member.
    EXPECT_EQ(log.count(LogLevel::Error), 1) << c.name;
    EXPECT_EQ(log.count(LogLevel::Error, resourceFile(c.name) + c.error), 1) << c.name;
  }

  // A scene whose components name the broken clips loads all the same.
  world().resources().releaseUnused();
  // The release above forgets the failures from the loop, so the scene's components make the clips
  // load, and fail, afresh.
  writeScene("Uses", R"({"objects": [)" + objects + R"({"name": "Last"}]})");
  log.clear();
  EXPECT_TRUE(world().loadScene("Uses"));
  EXPECT_NE(world().find("Last"), nullptr);
  // The object whose component names a broken clip is still created; only the clip is refused.
  EXPECT_NE(world().find("eventTime"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, resourceFile("eventTime") + ": events[0]: expected"), 1);
}

}  // namespace
