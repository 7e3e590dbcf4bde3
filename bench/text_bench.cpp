// Laying out rich text of 1,000, 10,000 and 100,000 characters: parsing the tag language, emitting the whole
// range and laying the result out on the engine's 3D text; the same with line breaking (one measuring layout
// per character of the growing line); and the raw text on the engine's rich text through its formatter.
// The counter "per_char" is the time per character of raw text; it should not grow with the size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "game.h"
#include "text/font_break_formatter.h"
#include "text/font_formatter.h"
#include "text/font_formatter_advanced.h"

namespace {

// Dialogue-like text with colour, bold and image markup, cut to about `size` characters.
std::string richText(size_t size, bool lineFeeds) {
  const std::string phrase = "The baby <color=red>smiles</color> at you and <b>waves</b> her hand <image 1/>. ";
  std::string out;
  size_t sinceFeed = 0;
  while (out.size() < size) {
    out += phrase;
    sinceFeed += phrase.size();
    if (lineFeeds && sinceFeed > 60) {
      out += '\n';
      sinceFeed = 0;
    }
  }
  out.resize(size);  // may cut a tag: the formatter keeps its characters as text
  return out;
}

struct Setup {
  engine::Registry registry;
  std::unique_ptr<engine::World> world;
  engine::Object* object = nullptr;
  engine::TextMesh* mesh = nullptr;

  Setup() {
    engine::Log::setEcho(false);
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    world = std::make_unique<engine::World>(registry);
    object = world->createObject("Text");
  }
  engine::TextMesh* addMesh() {
    mesh = object->addComponent<engine::TextMesh>();
    mesh->fontSize = 40;
    return mesh;
  }
};

// Lays the text component out empty, so that the next identical text is laid out afresh.
void forget(engine::TextMesh& mesh) {
  mesh.text.clear();
  benchmark::DoNotOptimize(mesh.textInfo().characterCount());
}

void perCharacter(benchmark::State& state, size_t characters) {
  state.counters["per_char"] = benchmark::Counter(
      static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FormatterOnTextMesh(benchmark::State& state) {
  Setup s;
  s.addMesh();
  auto* formatter = s.object->addComponent<game::FontFormatter>();
  const std::string text = richText(static_cast<size_t>(state.range(0)), true);
  for (auto _ : state) {
    formatter->setRawText(text);
    formatter->setupSubString();
    benchmark::DoNotOptimize(s.mesh->textInfo().characterCount());
    forget(*s.mesh);
  }
  perCharacter(state, text.size());
}
BENCHMARK(BM_FormatterOnTextMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LineBreakingFormatterOnTextMesh(benchmark::State& state) {
  Setup s;
  s.addMesh();
  engine::Object* measure = s.world->createObject("Measure");
  auto* formatter = s.object->addComponent<game::FontBreakFormatter>();
  formatter->utilityText = measure->addComponent<engine::TextMesh>();
  formatter->maxWidth = 480;  // about 60 characters a line at this size
  const std::string text = richText(static_cast<size_t>(state.range(0)), false);
  int lines = 0;
  for (auto _ : state) {
    formatter->setRawText(text);
    formatter->setupSubString();
    benchmark::DoNotOptimize(s.mesh->textInfo().lineCount());
    lines = s.mesh->textInfo().lineCount();
    forget(*s.mesh);
  }
  state.counters["lines"] = lines;
  perCharacter(state, text.size());
}
BENCHMARK(BM_LineBreakingFormatterOnTextMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AdvancedFormatterOnRichText(benchmark::State& state) {
  Setup s;
  auto* rich = s.object->addComponent<engine::RichText>();
  rich->rectWidth = 1000;
  rich->rectHeight = 1e9f;
  auto* formatter = s.object->addComponent<game::FontFormatterAdvanced>();
  const std::string text = richText(static_cast<size_t>(state.range(0)), false);
  for (auto _ : state) {
    formatter->setRawText(text);
    rich->forceMeshUpdate();
    benchmark::DoNotOptimize(rich->lineCount());
    rich->text.clear();  // the next raw text lays out afresh
    benchmark::DoNotOptimize(rich->lineCount());
  }
  perCharacter(state, text.size());
}
BENCHMARK(BM_AdvancedFormatterOnRichText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
