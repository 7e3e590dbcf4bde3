/*
 * Runs a selectable option whose colour fades between an activated and a deactivated one, and
 * which switches other behaviours along with it. A selection goes through enable, which sets the
 * state and followers at once and leaves the colour to the "enabling" routine; that routine calls
 * setColor at each step. The member t holds the option's place in the fade, 0 for activated and 1
 * for deactivated, and survives an interrupted fade. A mutual index of 0 or 1 limits the work to
 * one of two follower groups and leaves the option's state and t alone.
 */
#include "controls/selectable_text.h"

#include <algorithm>

#include "controls/text_box.h"
#include "engine/world.h"
#include "scene/switches.h"

namespace game {

void SelectableText::describe(engine::TypeBuilder<SelectableText>& b) {
  b.field("disableTexts", &SelectableText::disableTexts)
      .field("followState", &SelectableText::followState)
      .field("followStateRegular", &SelectableText::followStateRegular)
      .field("followTexts", &SelectableText::followTexts)
      .field("followTextsExclusive", &SelectableText::followTextsExclusive)
      .field("mutualText1", &SelectableText::mutualText1)
      .field("mutualText2", &SelectableText::mutualText2)
      .field("followTexts1", &SelectableText::followTexts1)
      .field("followTexts2", &SelectableText::followTexts2)
      .field("followBehaviours1", &SelectableText::followBehaviours1)
      .field("followBehaviours2", &SelectableText::followBehaviours2)
      .field("activated", &SelectableText::activated)
      .field("activatedColor", &SelectableText::activatedColor)
      .field("deactivatedColor", &SelectableText::deactivatedColor)
      .field("time", &SelectableText::time)
      .field("copyAlpha", &SelectableText::copyAlpha)
      .field("enableOnSelect", &SelectableText::enableOnSelect)
      .field("skipNext", &SelectableText::skipNext)
      .field("top", &SelectableText::top)
      .field("syncronizers", &SelectableText::syncronizers)
      .method("ActionSelected", &SelectableText::ActionSelected)
      .method("setup", &SelectableText::setup)
      .method("selectFast", &SelectableText::selectFast);
}

namespace {
// A behaviour whose object has no text counts as not empty, the reverse of subTextEmpty.
bool hasEmptyText(engine::Behaviour& b) {
  auto* text = b.object().getComponent<engine::RichText>();
  return text && text->text.empty();
}
}  // namespace

// skipNext swallows exactly one selection. This option must not be in its own disableTexts, as the
// loop would turn it off again; the synchronizers run last, when all states are set.
void SelectableText::ActionSelected() {
  if (skipNext) {
    skipNext = false;
    return;
  }
  if (enableOnSelect) enable(true);
  for (auto& other : disableTexts)
    if (SelectableText* s = other.get()) s->enable(false);
  for (auto& s : syncronizers)
    if (TextBoxSyncronizer* sync = s.get()) sync->syncronize();
}

// Passing false does more than clear this option: it activates every one in disableTexts, which
// suits a pair where one of the two is on.
void SelectableText::selectFast(bool e) {
  if (!enableOnSelect) return;
  enable(e, true);
  for (auto& other : disableTexts)
    if (SelectableText* s = other.get()) s->enable(!e, true);
}

bool SelectableText::subTextEmpty(int j) const {
  const engine::RichText* text = (j == 0 ? mutualText1 : mutualText2).get();
  return !text || text->text.empty();
}

// With a negative mutual, e is the option's new state. Otherwise e is ignored and mutualEmpty
// takes its place, for that one group. Any running fade is stopped first, so two never write
// colours at once.
void SelectableText::enable(bool e, bool fast, int mutual, bool mutualEmpty) {
  stopRoutine("enabling");
  const bool optionMode = mutual < 0;
  if (optionMode) {
    activated = e;
    if (TopLevelGUI* panel = top.get()) panel->setActiveText(nullptr);
    // These get the opposite of the option's state, while followStateRegular below gets the state
    // itself.
    switchBehaviours(followState, !e);
  }
  // True means that nothing is filtered by emptiness: either the groups are not exclusive, or
  // neither has text to prefer.
  const bool allEmpty = !followTextsExclusive || (subTextEmpty(0) && subTextEmpty(1));
  if (optionMode) {
    for (auto& r : followStateRegular)
      if (engine::Behaviour* b = r.get())
        if (allEmpty || !hasEmptyText(*b)) b->setEnabled(e);
  } else {
    e = mutualEmpty;
  }
  for (int j = 0; j < 2; ++j) {
    if (!optionMode && j != mutual) continue;
    if (allEmpty || !subTextEmpty(j) || !optionMode)
      switchBehaviours(j == 0 ? followBehaviours1 : followBehaviours2, e);
  }
  // An option fades on from where it stands, so reversing at t = 0.4 takes only 0.4 of the full
  // time. A group has no stored position and starts from the opposite end.
  float from = optionMode ? t : (e ? 1.0f : 0.0f);
  float to = e ? 0.0f : 1.0f;
  if (from == to) return;
  if (fast || !object().activeInHierarchy()) {
    if (optionMode) t = to;
    setColor(engine::maths::lerp(activatedColor, deactivatedColor, to), mutual);
    return;
  }
  startRoutine("enabling", enabling(from, to, fast, mutual));
}

// The time field is the length of a full fade; zero or less finishes in one step. Clamping to the
// target makes the exact comparison below certain to succeed.
engine::Routine SelectableText::enabling(float from, float to, bool fast, int mutual) {
  float position = from;
  for (;;) {
    float step = time > 0 ? static_cast<float>(world().deltaTime()) / time : 1.0f;
    position = to > position ? std::min(to, position + step) : std::max(to, position - step);
    if (mutual < 0) t = position;
    setColor(engine::maths::lerp(activatedColor, deactivatedColor, position), mutual);
    if (position == to) co_return;
    co_yield nullptr;
  }
}

// Brings t in line with the activated field, so a later enable to the same state finds nothing to
// fade. Followers are not switched here.
void SelectableText::setup() {
  t = activated ? 0.0f : 1.0f;
  setColor(activated ? activatedColor : deactivatedColor, -1);
}

namespace {
// A target takes the colour through its text when it has one, else through its renderer's material.
void paint(engine::Object& o, engine::Renderer* renderer, engine::Color c, bool copyAlpha) {
  // With copyAlpha the target keeps its own alpha, so a separate fade of its transparency is not
  // overwritten.
  if (auto* text = o.getComponent<engine::RichText>()) {
    if (copyAlpha) c.a = text->color.a;
    text->color = c;
    return;
  }
  if (!renderer) renderer = o.getComponent<engine::Renderer>();
  if (!renderer) return;
  auto m = renderer->material();
  if (copyAlpha) c.a = m->color().a;
  m->setColor(c);
}
void paintAll(const std::vector<engine::Ref<engine::Renderer>>& list, engine::Color c, bool copyAlpha) {
  for (auto& r : list)
    if (engine::Renderer* renderer = r.get()) paint(renderer->object(), renderer, c, copyAlpha);
}
}  // namespace

void SelectableText::setColor(engine::Color c, int mutual) {
  const bool optionMode = mutual < 0;
  if (optionMode) {
    paint(object(), nullptr, c, copyAlpha);
    paintAll(followTexts, c, copyAlpha);
  }
  if (!followTextsExclusive) return;
  for (int j = 0; j < 2; ++j) {
    if (!optionMode && j != mutual) continue;
    // An empty group is passed over only while the other has text; when both are empty, both are
    // painted. A call for a single group paints it either way.
    if (optionMode && subTextEmpty(j) && !subTextEmpty(1 - j)) continue;
    paintAll(j == 0 ? followTexts1 : followTexts2, c, copyAlpha);
  }
}

}  // namespace game
