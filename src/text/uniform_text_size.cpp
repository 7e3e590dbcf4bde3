/*
 * Gives a group of child texts one font size, the smallest that any of them needs. The first
 * enabling collects the texts by tag, and Setup then measures them and applies the common limit.
 * lateUpdate repeats this when a text changes, and onGUI once more after such a pass.
 */
#include "text/uniform_text_size.h"

#include <algorithm>
#include <limits>

#include "engine/object.h"
#include "engine/ui/text/rich_text.h"

namespace game {

void UniformTextSize::describe(engine::TypeBuilder<UniformTextSize>& b) {
  b.field("tags", &UniformTextSize::tags)
      .field("minSize", &UniformTextSize::minSize)
      .field("maxSize", &UniformTextSize::maxSize)
      .method("Setup", &UniformTextSize::Setup);
}

void UniformTextSize::onEnable() {
  if (collected_) return;
  collected_ = true;
  for (engine::RichText* text : object().getComponentsInChildren<engine::RichText>(true)) {
    // With no tags configured nothing is collected.
    if (std::find(tags.begin(), tags.end(), text->object().tag()) == tags.end()) continue;
    text->fontSizeMin = minSize;
    text->fontSizeMax = maxSize;
    texts.emplace_back(text);
  }
  Setup();
}

void UniformTextSize::Setup() {
  float common = std::numeric_limits<float>::max();
  bool any = false;
  for (const auto& ref : texts)
    if (engine::RichText* text = ref.get()) {
      // The previous pass left the limit at the common size; without restoring it the group could
      // shrink but never grow again.
      if (text->fontSizeMax != maxSize) text->fontSizeMax = maxSize;
      common = std::min(common, text->currentFontSize());
      any = true;
    }
  if (any)
    for (const auto& ref : texts)
      if (engine::RichText* text = ref.get()) {
        // Sizes of 30, 24 and 28 give all three a limit of 24.
        text->fontSizeMax = common;
        // Laid out and counted as drawn, so that these writes are not taken for a change at the end of frame.
        text->forceMeshUpdate();
      }
  setupInGui = true;
}

void UniformTextSize::lateUpdate() {
  for (const auto& ref : texts)
    if (engine::RichText* text = ref.get(); text && text->havePropertiesChanged()) {
      Setup();
      // One changed text is enough, as Setup redoes the whole group.
      return;
    }
}

void UniformTextSize::onGUI(engine::ImmediateGui&) {
  if (!setupInGui) return;
  Setup();
  // Cleared after the call because Setup sets the flag itself; the other way round, every GUI pass
  // would repeat it.
  setupInGui = false;
}

}  // namespace game
