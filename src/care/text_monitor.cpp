/*
 * Keeps a number on screen in a text component and makes the text pulse when that number changes.
 * Each late update compares value() with oldValue; on a difference it starts the pulse routine and
 * writes the new text. While the pulse runs it drives colour and size and rewrites oldValue
 * itself, so both paths end in write(). The components and the store found in awake() have to be
 * in place before start() measures the font and writes the first text.
 */
#include "care/text_monitor.h"

#include <cmath>

#include "engine/format.h"
#include "engine/render/material.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/objects_data.h"
#include "text/resize_text_advanced.h"

namespace game {

void TextMonitor::describe(engine::TypeBuilder<TextMonitor>& b) {
  b.field("monitorType", &TextMonitor::monitorType)
      .field("objectsDataString", &TextMonitor::objectsDataString)
      .field("babyStatusDataString", &TextMonitor::babyStatusDataString)
      .field("baseString", &TextMonitor::baseString)
      .field("alternativeString", &TextMonitor::alternativeString)
      .field("startColor", &TextMonitor::startColor)
      .field("endColor", &TextMonitor::endColor)
      .field("startSize", &TextMonitor::startSize)
      .field("endSize", &TextMonitor::endSize)
      .field("easerTypeForColors", &TextMonitor::easerTypeForColors)
      .field("easerTypeForSize", &TextMonitor::easerTypeForSize)
      .field("animationTime", &TextMonitor::animationTime)
      .field("sizeMultiplier", &TextMonitor::sizeMultiplier)
      .field("waitBetweenAnimations", &TextMonitor::waitBetweenAnimations)
      .field("withNormalValues", &TextMonitor::withNormalValues)
      .method("refreshFast", &TextMonitor::refreshFast)
      .method("finalize", &TextMonitor::finalize);
}

// A RichText takes precedence: text3D is looked up only without one, and the later code tests the
// two in the same order.
void TextMonitor::awake() {
  advancedText = getComponent<engine::RichText>();
  if (!advancedText) text3D = getComponent<engine::TextMesh>();
  resizer = getComponent<ResizeTextAdvanced>();
  store = SwapScene::GetData(&transform());
}

void TextMonitor::start() {
  const float configured = fontSize();
  // The pulse keeps its proportion around the configured size; without a rest size there is no proportion to
  // keep, and the pulse leaves the size alone.
  if (startSize != 0) endSize = configured / startSize * endSize;
  else endSize = configured;
  // Overwritten last, because the ratio above needs the old rest size. With startSize 20, endSize
  // 30 and a component font of 40, endSize becomes 40 / 20 * 30 = 60 and startSize 40.
  startSize = configured;
  update(true);
}

ObjectsData* TextMonitor::objectsData() const {
  Data* s = store.get();
  return s ? s->getData<ObjectsData>(objectsDataString) : nullptr;
}

BabyStatusData* TextMonitor::babyStatusData() const {
  Data* s = store.get();
  return s ? s->getData<BabyStatusData>(babyStatusDataString) : nullptr;
}

// With 100 saved parent points and extraPoints 5 this gives 105; in the alternative form with
// shift 3 it gives 8 and the balance is left out. The sum is kept in 64 bits so that adding the
// ints cannot overflow before the final narrowing. A missing record adds nothing.
int TextMonitor::value() const {
  int64_t shown = extraPoints;
  if (alternativeMode) shown += shift;
  if (withNormalValues && !alternativeMode) {
    if (monitorType == MonitorType::Coins) {
      if (const ObjectsData* objects = objectsData()) shown += objects->unusedCoins();
    } else if (const BabyStatusData* status = babyStatusData()) {
      shown += monitorType == MonitorType::ParentPoints ? status->parentPoints : status->happyPoints;
    }
  }
  return saturatedInt(shown);
}

void TextMonitor::update(bool firstTime) {
  const int shown = value();
  if (!firstTime) {
    if (shown == oldValue) return;
    // During a running pulse this call does nothing, yet the new number still appears: it is
    // written below, and the pulse reads oldValue again at each step.
    animate(false);
  }
  oldValue = shown;
  write(shown);
}

void TextMonitor::refreshFast() {
  update(true);
  animate(true);
}

// Adding and clearing belong together. With the balance shown, 100 parent points plus 5 extra
// become 105 plus 0, so the next update sees no change and starts no pulse. A second call adds 0.
void TextMonitor::finalize() {
  if (monitorType == MonitorType::Coins) {
    if (ObjectsData* objects = objectsData()) {
      objects->winCoins = saturatedInt(int64_t{objects->winCoins} + extraPoints);
      objects->change();
    }
  } else if (BabyStatusData* status = babyStatusData()) {
    int& points = monitorType == MonitorType::ParentPoints ? status->parentPoints : status->happyPoints;
    points = saturatedInt(int64_t{points} + extraPoints);
    status->change();
  }
  extraPoints = 0;
}

float TextMonitor::fontSize() const {
  if (const engine::RichText* rich = advancedText.get()) return rich->fontSize;
  if (const engine::TextMesh* mesh = text3D.get()) return static_cast<float>(mesh->fontSize);
  return 0;
}

// A TextMesh holds a whole-number size, so fontSize() may read back a rounded value there.
void TextMonitor::setFontSize(float f) {
  if (engine::RichText* rich = advancedText.get()) rich->fontSize = f;
  else if (engine::TextMesh* mesh = text3D.get()) mesh->fontSize = engine::maths::roundToInt(f);
}

float TextMonitor::size() const { return fontSize() * sizeMultiplier; }

void TextMonitor::write(int shown) {
  const float s = size();
  std::string text = alternativeMode ? engine::format(alternativeString, shown, s, alternativeTotal)
                                     : engine::format(baseString, shown, s);
  if (engine::RichText* rich = advancedText.get()) {
    rich->text = std::move(text);
  } else if (engine::TextMesh* mesh = text3D.get()) {
    mesh->text = std::move(text);
    engine::Renderer* renderer = getComponent<engine::Renderer>();
    std::vector<std::shared_ptr<engine::Material>>& materials = renderer ? renderer->sharedMaterials : mesh->materials;
    // The default strings draw the picture with material 1, which gets the same size as the text;
    // a list without a second material is skipped.
    if (materials.size() > 1 && materials[1]) materials[1]->setFloat("_TextSize", s);
  }
}

void TextMonitor::animate(bool fast) {
  if (inAnimation) return;  // pulses never overlap
  if (fast) return;         // the fast form sets and clears the flag at once
  inAnimation = true;
  startRoutine("pulse", pulse());
}

// The flag is cleared after the wait, not after the second half. With animationTime 0.5 and a wait
// of 1, changes within about 2 seconds of the start rewrite the text without a new pulse.
engine::Routine TextMonitor::pulse() {
  co_yield animationPart(true);
  co_yield animationPart(false);
  co_yield engine::WaitSeconds{waitBetweenAnimations};
  inAnimation = false;
}

// One half of the pulse, stepped once per frame. At 0.2 of 0.5 seconds t is 0.4, so f is 0.4 on
// the way up and 0.6 on the way back. The way back ends at exactly 0, however late its last frame
// comes, which returns the colour to startColor.
engine::Routine TextMonitor::animationPart(bool first) {
  const double begin = world().time();
  while (true) {
    // A pulse without a length ends in its first frame.
    const float t = animationTime > 0 ? static_cast<float>((world().time() - begin) / animationTime) : 1.0f;
    const float f = first ? t : (t >= 1 ? 0.0f : 1 - t);
    const engine::Color colour = Easer::EaseColor(easerTypeForColors, startColor, endColor, f);
    if (engine::RichText* rich = advancedText.get()) rich->color = colour;
    else if (engine::TextMesh* mesh = text3D.get()) mesh->color = colour;
    if (ResizeTextAdvanced* r = resizer.get()) {
      r->resize(f);
    } else {
      setFontSize(Easer::Ease(easerTypeForSize, engine::maths::roundHalfEven(startSize),
                              engine::maths::roundHalfEven(endSize), f));
    }
    // The text carries the picture size, which follows the font size, so it is rebuilt at each
    // step even though the number is the same.
    write(oldValue);
    if (t >= 1) co_return;
    co_yield nullptr;
  }
}

}  // namespace game
