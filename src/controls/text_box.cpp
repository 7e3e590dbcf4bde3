/*
 * Runs the edit of a text field as a routine around the on-screen keyboard and keeps the
 * surrounding form in step. act() starts editingRoutine(), which claims the panel through
 * setActiveText(), switches other inputs off, mirrors the keyboard's text each frame and finishes
 * in end(). The exit area or another field can call end() earlier. end() gives the inputs back and
 * lets the synchronisers work out again which options are on. generateRect() fits the touch
 * rectangle to the field, also after the panel was dragged.
 */
#include "controls/text_box.h"

#include <utf8.h>
#include <algorithm>

#include "controls/selectable_text.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_specialization.h"
#include "objects/drop_area.h"

namespace game {

// ---- TextBox ----

void TextBox::describe(engine::TypeBuilder<TextBox>& b) {
  // TopLevelGUI::drag reaches generateRect by its string name, so the name registered here and the
  // one it broadcasts must stay the same.
  b.field("exit", &TextBox::exit)
      .field("others", &TextBox::others)
      .field("charMax", &TextBox::charMax)
      .field("text", &TextBox::text)
      .field("referenceTransform", &TextBox::referenceTransform)
      .field("referenceCamera", &TextBox::referenceCamera)
      .field("top", &TextBox::top)
      .field("syncronizers", &TextBox::syncronizers)
      .field("extraElement", &TextBox::extraElement)
      .field("mutualSelectableText", &TextBox::mutualSelectableText)
      .field("mutual", &TextBox::mutual)
      .field("skip", &TextBox::skip)
      .method("act", &TextBox::act)
      .method("end", &TextBox::end)
      .method("generateRect", &TextBox::generateRect);
}

// Counts code points, not bytes: "añb" cut to 2 gives "añ", which is 3 bytes long. A limit of 0 or
// less gives an empty string. Decoding advances a copy of the iterator, so after a bad sequence
// `it` still stands at the end of the last good character.
std::string truncateCharacters(const std::string& s, int maxChars) {
  auto it = s.begin();
  int n = 0;
  while (it != s.end() && n < maxChars) {
    auto next = it;
    try {
      utf8::next(next, s.end());
    } catch (const utf8::exception&) {
      break;
    }
    it = next;
    ++n;
  }
  return std::string(s.begin(), it);
}

// The text shown: the advanced text when the object has one, else its 3D text. What the player typed shows
// as typed, never as markup.
void TextBox::show(const std::string& s) {
  auto showOn = [&](auto& t) { t.text = t.richText ? engine::literalMarkup(s) : s; };
  if (auto* rich = getComponent<engine::RichText>()) showOn(*rich);
  else if (auto* mesh = getComponent<engine::TextMesh>()) showOn(*mesh);
}

// The text component's content replaces a configured `text`. It is looked up in the same order as
// in show(), so the field starts from the text it will later overwrite.
void TextBox::awake() {
  if (auto* rich = getComponent<engine::RichText>()) text = rich->text;
  else if (auto* mesh = getComponent<engine::TextMesh>()) text = mesh->text;
}

void TextBox::start() { generateRect(false); }

void TextBox::act() {
  if (skip) return;
  // Runs before this field's routine switches `others` off, because syncronize() leaves out fields
  // whose input is off.
  for (auto& s : syncronizers)
    if (TextBoxSyncronizer* sync = s.get()) sync->syncronize();
  stopAllRoutines();
  startRoutine("editing", editingRoutine());
}

engine::Routine TextBox::editingRoutine() {
  auto& keyboard = world().service<engine::Input>().keyboard;
  if (TextBoxExit* e = exit.get()) e->setEnabled(true);
  // The field that was editing ends first, so the inputs it switched off are back before this one takes
  // them; then this field switches its others off, remembering which of their handlers were on.
  if (TopLevelGUI* panel = top.get()) panel->setActiveText(this);
  savedHandlers_.clear();
  for (auto& o : others)
    if (InputObject* input = o.get()) {
      for (auto& h : input->specializations)
        if (InputSpecialization* handler = h.get()) savedHandlers_.emplace_back(handler, handler->enabled());
      input->setEnabled(false);
    }
  editing_ = true;
  keyboard.hideInput = false;
  if (keyboard.active()) keyboard.close();
  keyboard.open(text, engine::TouchScreenKeyboard::Type::Default, true);
  const bool wasEmpty = text.empty();
  while (keyboard.status() == engine::TouchScreenKeyboard::Status::Visible) {
    std::string s = truncateCharacters(keyboard.text, charMax);
    // The keyboard's text is written back only when something was cut; within the limit it is left
    // alone.
    if (s.size() < keyboard.text.size()) keyboard.text = s;
    show(s);
    generateRect(false);
    co_yield nullptr;
  }
  // The keyboard may rewrite its text as it reports done (autocorrection, a paste): what is kept is cut to
  // charMax like everything typed before it.
  if (keyboard.status() == engine::TouchScreenKeyboard::Status::Done) text = truncateCharacters(keyboard.text, charMax);
  show(text);
  // Sent after a cancel too. `text` is already final here, but the edit is not yet closed:
  // `others` are still off and editing() is still true.
  broadcastMessage("textChanged");
  // Replacing "Ann" by "Bob" tells the option nothing. Both "" to "Ann" and "Ann" to "" pass true
  // as the first argument; only the last one, false or true, tells them apart.
  if (SelectableText* option = mutualSelectableText.get(); option && wasEmpty != text.empty())
    option->enable(true, false, mutual, text.empty());
  generateRect(false);
  // Has to stay last, since end() stops the "editing" routine, which is this one. The "rect"
  // routine started just above is not stopped by it.
  end();
}

void TextBox::end() {
  auto& keyboard = world().service<engine::Input>().keyboard;
  if (TextBoxExit* e = exit.get()) e->setEnabled(false);
  // Without the editing_ test, ending an idle field could close the keyboard that another field
  // has open.
  if (editing_ && keyboard.active()) keyboard.close();
  // Cut short (the exit area, another field, an option text): the field shows what it holds, not what was
  // being typed. After done or cancel this is what it shows already.
  if (editing_) show(text);
  editing_ = false;
  skip = false;
  stopRoutine("editing");
  // The inputs come back without switching on handlers that were off before the edit; the handlers that were
  // on come back on (disabling an input object switches its handlers off).
  for (auto& o : others)
    if (InputObject* input = o.get()) {
      input->skipNextEnabling = true;
      input->setEnabled(true);
    }
  for (auto& [handler, on] : savedHandlers_)
    if (InputSpecialization* h = handler.get()) h->setEnabled(on);
  savedHandlers_.clear();
  // If the panel still holds this field, it calls end() once more from here. editing_ and
  // savedHandlers_ are cleared by now, so that pass has no keyboard to close and no handlers to
  // restore, and its own call to the panel is turned away.
  if (TopLevelGUI* panel = top.get()) panel->setActiveText(nullptr);
  // Must follow the return of the inputs, or the fields in `others` would be missing from the
  // synchronisers' count.
  for (auto& s : syncronizers)
    if (TextBoxSyncronizer* sync = s.get()) sync->syncronize();
}

void TextBox::generateRect(bool fast) {
  if (!dropAreaLooked_) {
    // A failed lookup is remembered as well, so a drop area added to the object later is not
    // noticed.
    dropAreaLooked_ = true;
    dropArea_ = getComponent<DropAreaRect>();
  }
  DropAreaRect* area = dropArea_.get();
  if (!area) return;
  // Without a camera to project through, the touch rectangle stays as the scene set it.
  const engine::Camera* camera = referenceCamera.get();
  if (!camera) return;
  const engine::Object& turn = referenceTransform ? *referenceTransform : object();
  bool any = false;
  engine::Vec2 lo{0}, hi{0};
  auto addRect = [&](const engine::Object& o) {
    const auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    for (engine::Vec2 corner : {r.min(), r.max()}) {
      const engine::Vec3 w = turn.transform().transformDirection({corner.x, corner.y, 0}) + o.transform().position();
      const engine::Vec2 p = engine::RectTransform::worldToScreenPoint(camera, w);
      // The first point sets both bounds. Points (300, 200) and (500, 260) give exactly that box;
      // starting from the zeros instead would stretch it to the screen's origin.
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  };
  addRect(object());
  if (engine::RichText* extra = extraElement.get()) addRect(extra->object());
  if (!any) return;
  area->rect = engine::Rect::fromMinMax(lo, hi);
  if (!fast) startRoutine("rect", rectAgain());
}

// Passes true so that the second pass does not schedule a third.
engine::Routine TextBox::rectAgain() {
  co_yield nullptr;
  generateRect(true);
}

// ---- TextBoxExit ----

void TextBoxExit::describe(engine::TypeBuilder<TextBoxExit>& b) { b.field("textBox", &TextBoxExit::textBox); }

void TextBoxExit::onEnable() {
  if (auto* input = getComponent<InputObject>()) input->setEnabled(true);
  if (!textBox) textBox = object().getComponentInParent<TextBox>(true);
}

void TextBoxExit::onDisable() {
  if (auto* input = getComponent<InputObject>()) input->setEnabled(false);
}

void TextBoxExit::drag(const FollowingGesture::DragInfo& info) {
  if (!info.start) return;
  // end() disables the field's exit area, so onDisable() can switch this object's input off while
  // the drag is still being reported.
  if (TextBox* box = textBox.get()) box->end();
}

// ---- TopLevelGUI ----

void TopLevelGUI::describe(engine::TypeBuilder<TopLevelGUI>& b) {
  b.field("referenceTransform", &TopLevelGUI::referenceTransform)
      .field("referenceCamera", &TopLevelGUI::referenceCamera)
      .field("minDrag", &TopLevelGUI::minDrag)
      .field("maxDrag", &TopLevelGUI::maxDrag)
      .field("depth", &TopLevelGUI::depth);
}

void TopLevelGUI::setActiveText(TextBox* box) {
  if (changing_) return;
  if (box && box == activeText_.get()) return;  // re-tapped: ending it here would stop the new edit
  changing_ = true;
  // old->end() calls back here with null while activeText_ still holds the old field. Without
  // changing_ the two would call each other endlessly.
  if (TextBox* old = activeText_.get()) old->end();
  changing_ = false;
  activeText_ = box;
}

float TopLevelGUI::value(float parameter) const {
  engine::Camera* camera = referenceCamera ? referenceCamera.get() : engine::Camera::main(world());
  if (!camera) return 0;
  const float h = static_cast<float>(camera->pixelHeight());
  // With a picture 1000 pixels high, a parameter of 0.25 means pixel height 250 + 500 = 750.
  const engine::Vec3 w = camera->screenToWorldPoint({camera->pixelWidth() * 0.5f, h * parameter + h * 0.5f, depth});
  return w.y;
}

// The limits are worked out only here, so a change of the camera or the fractions counts from the
// next enabling.
void TopLevelGUI::onEnable() {
  minimum = value(minDrag);
  maximum = value(maxDrag);
  if (auto* input = getComponent<InputObject>()) input->setEnabled(true);
  if (object().parent()) textBox = object().parent()->getComponent<TextBox>();
}

void TopLevelGUI::onDisable() {
  if (auto* input = getComponent<InputObject>()) input->setEnabled(false);
}

void TopLevelGUI::drag(const FollowingGesture::DragInfo& info) {
  engine::Object* panel = referenceTransform ? referenceTransform.get() : &object();
  engine::Transform& t = panel->transform();
  if (info.start) dragStartHeight_ = t.localPosition().y;
  const float screenH = static_cast<float>(world().app().screenHeight);
  const float span = (maxDrag - minDrag) * screenH;
  if (span != 0) {
    // Scales pixels to world units: with fractions 0 and 0.5 on a 1000-pixel screen the span is
    // 500, so limits 20 units apart turn a 100-pixel drag into 4 units. Equal fractions would
    // divide by zero, hence the test above.
    const float y = dragStartHeight_ + info.delta().y * (maximum - minimum) / span;
    engine::Vec3 p = t.localPosition();
    // std::clamp needs its lower bound first, and the limits may come in either order.
    p.y = std::clamp(y, std::min(minimum, maximum), std::max(minimum, maximum));
    t.setLocalPosition(p);
  }
  // The fields move with the panel, so their touch rectangles are recomputed, but only once the
  // drag stops.
  if (info.stop) world().broadcast(panel, "generateRect", false);
}

// ---- TextBoxSyncronizer ----

void TextBoxSyncronizer::describe(engine::TypeBuilder<TextBoxSyncronizer>& b) {
  b.field("targets", &TextBoxSyncronizer::targets)
      .field("texts", &TextBoxSyncronizer::texts)
      .field("mutualTexts", &TextBoxSyncronizer::mutualTexts)
      .method("syncronize", &TextBoxSyncronizer::syncronize)
      .method("update", &TextBoxSyncronizer::update);
}

namespace {
bool inputOn(const TextBox& box) {
  const auto* input = box.getComponent<InputObject>();
  return input && input->enabled();
}
}  // namespace

// Fields without an enabled input are left out. No required field in use gives false, while no
// mutual field in use drops that condition. With the name filled and two mutual fields empty the
// options are off; filling either one turns them on. Only committed text counts, not what is being
// typed.
void TextBoxSyncronizer::syncronize() {
  bool required = true, anyOn = false;
  for (auto& r : texts)
    if (const TextBox* box = r.get(); box && inputOn(*box)) {
      anyOn = true;
      if (box->text.empty()) required = false;
    }
  required = required && anyOn;
  bool mutualOn = false, mutualFilled = false;
  for (auto& r : mutualTexts)
    if (const TextBox* box = r.get(); box && inputOn(*box)) {
      mutualOn = true;
      if (!box->text.empty()) mutualFilled = true;
    }
  update(required && (mutualFilled || !mutualOn));
}

void TextBoxSyncronizer::update(bool e) {
  for (auto& t : targets)
    if (SelectableText* option = t.get()) option->enable(e, false, -1, false);
}

// ---- InputBox ----

void InputBox::describe(engine::TypeBuilder<InputBox>& b) {
  b.field("position", &InputBox::position).field("text", &InputBox::text);
}

void InputBox::onGUI(engine::ImmediateGui& gui) {
  // Immediate mode takes the text anew on each call, so the returned string is stored for the next
  // one.
  text = gui.textField("inputField", position, text);
  gui.focusControl("inputField");
}

}  // namespace game
