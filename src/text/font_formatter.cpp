/*
 * Turns raw text with tags into two rich-text strings, a main one and an outline one. Parser makes
 * a list of entries, each a character or a self-contained tag, together with the tags open around
 * it; setRawText() stores that list, lets globalFilter() edit it and clears complete. lateUpdate()
 * or a getter then rebuilds through setup(), so several changes in one frame can share a single
 * build. setupSubString() emits the entries from start to stop, writes the main string to the mesh
 * and sends a message.
 */
#include "text/font_formatter.h"

#include <utf8.h>

#include <algorithm>

#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"

namespace game {
namespace {

// Material 0 stays open here and is closed at the end of setupSubString(); material 1 is opened
// and closed around nothing.
constexpr const char* kPrefix = "<material=0><material=1></material>";

const std::vector<FontFormatter::Tag>& noTags() {
  static const std::vector<FontFormatter::Tag> empty;
  return empty;
}

bool isLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) out.push_back(static_cast<char>(c));
  else utf8::unchecked::append(static_cast<uint32_t>(c), std::back_inserter(out));
}

// The parser's state machine over the code points of a raw text.
class Parser {
 public:
  std::vector<FontFormatter::SingleChar> run(std::string_view raw) {
    // Invalid bytes are replaced first because unchecked::next() below decodes without validating.
    const std::string valid = utf8::replace_invalid(std::string(raw));
    out_.reserve(valid.size());
    for (auto it = valid.begin(); it != valid.end();) step(static_cast<char32_t>(utf8::unchecked::next(it)));
    // Text that ends inside a tag loses nothing: the characters read so far come out as plain
    // text.
    if (inTag()) abandonTag();
    return std::move(out_);
  }

 private:
  using Tag = FontFormatter::Tag;

  bool inTag() const { return inName_ || inAttributes_; }

  void step(char32_t c) {
    if (!inTag()) {
      if (c == '<') beginTag();
      else plain(c);
      return;
    }
    if (inName_ && name_.empty() && !closing_ && !isLetter(c) && c != '/') {
      // "<" followed by neither a letter nor "/" does not begin a tag.
      abandonTag();
      // c has not been consumed yet: in "a<3" the "<" goes out as text, and the 3 is then read
      // again outside a tag.
      step(c);
      return;
    }
    // Recorded before it is examined, so that abandonTag() can give the characters of an
    // unfinished tag back as text.
    source_.push_back(c);
    if (inAttributes_ && c == '/') {
      // The slash is not stored and marks the tag as self-contained wherever it stands among the
      // attributes: "image 1/" gives the attributes "1" and sets literal_.
      literal_ = true;
      return;
    }
    if (c == '<') {
      // The tag being read is unfinished: its characters stay text, and this "<" begins a new tag.
      source_.pop_back();
      abandonTag();
      beginTag();
      return;
    }
    if (c == '>') {
      endTag();
      return;
    }
    if (inAttributes_) {
      appendUtf8(attributes_, c);
      return;
    }
    if (c == '/') {
      closing_ = true;
      // A slash after a name makes the tag literal, as in "br/"; one before the name makes it a
      // closing tag, as in "/b". Since "br/" sets both flags, endTag() has to test literal_ first.
      literal_ = !name_.empty();
      return;
    }
    if (isLetter(c)) {
      name_.push_back(static_cast<char>(c));
      return;
    }
    // The first non-letter ends the name and is kept apart: "color=red" gives the name color, the
    // sep "=" and the attributes red, which emission joins again.
    appendUtf8(sep_, c);
    inName_ = false;
    inAttributes_ = true;
  }

  void beginTag() {
    inName_ = true;
    inAttributes_ = closing_ = literal_ = false;
    name_.clear();
    sep_.clear();
    attributes_.clear();
    source_.assign(1, U'<');
  }

  void endTag() {
    inName_ = inAttributes_ = false;
    if (literal_) {
      out_.push_back({U'>', std::make_shared<const Tag>(Tag{Tag::OpenClose::Literal, name_, sep_, attributes_}), valid_,
                      snapshot()});
    } else if (closing_) {
      if (!open_.empty()) {
        // The innermost open tag ends, whatever name the closing tag carries. With none open, the
        // closing tag is ignored.
        open_.pop_back();
        changed_ = true;
        // Only the tags shared with the last character stay valid: a tag opened and closed since then
        // must not count as shared by the next one.
        valid_ = std::min(valid_, static_cast<int>(open_.size()));
      }
    } else {
      open_.push_back(Tag{Tag::OpenClose::Open, name_, sep_, attributes_});
      changed_ = true;
    }
  }

  void abandonTag() {
    inName_ = inAttributes_ = false;
    for (char32_t c : source_) plain(c);
    source_.clear();
  }

  void plain(char32_t c) {
    // valid_ counts the leading open tags this entry shares with the one before. Take a inside b,
    // then c inside b and i, then i closed and opened anew around d: a gets 0, c gets 1, and d
    // gets 1 too, because closing the first i lowered valid_ from 2 to 1.
    out_.push_back({c, nullptr, valid_, snapshot()});
    valid_ = static_cast<int>(open_.size());
  }

  const FontFormatter::TagList& snapshot() {
    // Entries between two tag changes share one list. It is a copy, because open_ goes on changing
    // while the entries keep theirs.
    if (changed_ || !list_) {
      list_ = std::make_shared<const std::vector<Tag>>(open_);
      changed_ = false;
    }
    return list_;
  }

  std::vector<FontFormatter::SingleChar> out_;
  std::vector<Tag> open_;
  FontFormatter::TagList list_;
  bool changed_ = true;
  int valid_ = 0;
  bool inName_ = false, inAttributes_ = false, closing_ = false, literal_ = false;
  std::string name_, sep_, attributes_;
  std::u32string source_;  // the characters of the tag being read, from its "<"
};

}  // namespace

const std::vector<FontFormatter::Tag>& FontFormatter::SingleChar::openTags() const { return tags ? *tags : noTags(); }

void FontFormatter::describe(engine::TypeBuilder<FontFormatter>& b) {
  b.field("arrowMaterials", &FontFormatter::arrowMaterials)
      .field("fastSetup", &FontFormatter::fastSetup)
      .field("baseQuadStringEmpty", &FontFormatter::baseQuadStringEmpty)
      .field("skipFormatting", &FontFormatter::skipFormatting)
      .field("imageMultiplier", &FontFormatter::imageMultiplier)
      .field("baseText", &FontFormatter::baseText)
      .field("outlineDefaultColor", &FontFormatter::outlineDefaultColor)
      .field("defaultColor", &FontFormatter::defaultColor)
      .method("setup", &FontFormatter::setup)
      .method("setupSubString", &FontFormatter::setupSubString);
}

std::vector<FontFormatter::SingleChar> FontFormatter::parse(std::string_view raw) { return Parser().run(raw); }

// ---- Raw text and range ----

void FontFormatter::setRawText(const std::string& value) {
  // Keeps the value without the arrow, although chars includes it when addArrow is set.
  currentRawText = value;
  chars = parse(addArrow ? value + arrow() : value);
  globalFilter();
  complete = false;
}

std::string FontFormatter::arrow() { return "<image 1/>"; }

void FontFormatter::setStartString(int value) {
  start = value;
  complete = false;
}

void FontFormatter::setStopString(int value) {
  stop = value;
  complete = false;
}

const std::string& FontFormatter::text() {
  setup();
  return _text;
}

const std::string& FontFormatter::outlineText() {
  setup();
  return _outline;
}

int FontFormatter::lenString() {
  setup();
  // Counts entries after globalFilter(): the arrow image is one entry, and line feeds added by a
  // filter count too.
  return static_cast<int>(chars.size());
}

void FontFormatter::setup() {
  if (!complete) setupSubString();
}

// ---- Emission ----

int FontFormatter::fontSize() const {
  const engine::TextMesh* mesh = text3D.get();
  return mesh ? mesh->effectiveFontSize() : engine::TextMesh::kFontOwnSize;
}

// Halves go to the even number: multiplier 0.5 and font size 25 give 12.5, hence 12.
int FontFormatter::imageSize() const { return static_cast<int>(engine::roundHalfEven(imageMultiplier * fontSize())); }

void FontFormatter::openCloseFilteredTag(const Tag& tag, bool open, bool outline, bool, std::string& out) {
  std::string_view name = tag.name;
  // color tags vanish from the outline and outlineColor tags from the main text, while the outline
  // emits outlineColor as color. Opening and closing take the same path, so the pairs stay
  // matched.
  if (name == "color" && outline) return;
  if (name == "outlineColor") {
    if (!outline) return;
    name = "color";
  }
  if (open) {
    out.push_back('<');
    out.append(name).append(tag.sep).append(tag.attributes).push_back('>');
  } else {
    out.append("</").append(name).push_back('>');
  }
}

void FontFormatter::transition(const std::vector<Tag>& from, const std::vector<Tag>& to, int shared, bool outline,
                               bool ending, std::string& out) {
  // A range may begin in the middle of the text, where shared refers to an entry that was not
  // emitted; with nothing open, n is therefore 0 and all tags of the first entry are opened.
  // Otherwise, going from b, i to b, color with shared 1 closes i, opens color and leaves b alone.
  const size_t n = from.empty() ? 0 : static_cast<size_t>(std::max(shared, 0));
  for (size_t i = from.size(); i > n; --i) openCloseFilteredTag(from[i - 1], false, outline, ending, out);
  for (size_t i = n; i < to.size(); ++i) openCloseFilteredTag(to[i], true, outline, ending, out);
}

void FontFormatter::elementString(const SingleChar& entry, bool outline, std::string& out) {
  if (!entry.tag) {
    appendUtf8(out, entry.c);
    return;
  }
  const Tag& t = *entry.tag;
  if (t.name == "image") {
    out.append("<quad").append(t.sep);
    // For "image 1/" and an image size of 24, the main string gets material=1 size=24 with
    // height=1. The outline's quad has the same width but height=0.
    out.append(engine::format(
        outline ? "material={0} size={1} x=0 y=0 width=1 height=0" : "material={0} size={1} x=0 y=0 width=1 height=1",
        t.attributes, imageSize()));
    out.append("/>");
  } else {
    out.push_back('<');
    out.append(t.name).append(t.sep).append(t.attributes).append("/>");
  }
}

std::string FontFormatter::setupText(std::span<const SingleChar> entries, bool outline) {
  std::string out;
  out.reserve(entries.size() + 64);
  const std::vector<Tag>* previous = &noTags();
  for (const SingleChar& e : entries) {
    const std::vector<Tag>& now = e.openTags();
    transition(*previous, now, e.validTags, outline, false, out);
    elementString(e, outline, out);
    previous = &now;
  }
  // Closes what the last entry left open, so the string is balanced even when the range ends
  // inside a tag.
  transition(*previous, noTags(), 0, outline, true, out);
  return out;
}

std::string FontFormatter::setupOutline(std::span<const SingleChar> entries) { return setupText(entries, true); }

std::string FontFormatter::endString() {
  if (baseQuadStringEmpty) return {};
  return engine::format("<quad material={1} size={0} x=0 y=0 width=0 height=0/>", imageSize(), 1);
}

void FontFormatter::setupSubString() {
  _text.clear();
  _outline.clear();
  if (!skipFormatting) {
    _text = kPrefix;
    if (!defaultColor.empty()) _text += "<color=" + defaultColor + ">";
    _outline = std::string(kPrefix) + "<color=" + outlineDefaultColor + ">";
  }
  // Set before the message goes out, so that a receiver asking for text() gets the finished string
  // instead of starting another build.
  complete = true;
  const size_t count = chars.size();
  const size_t first = static_cast<size_t>(std::max(start, 0));
  // A negative stop, or one past the end, means the end: with 10 entries, start 4 and stop -1 emit
  // indexes 4 to 9. When start is not below stop, the range is empty and just the wrapping, if
  // any, remains.
  const size_t last = stop < 0 || static_cast<size_t>(stop) > count ? count : static_cast<size_t>(stop);
  std::span<const SingleChar> range;
  if (first < last) range = std::span<const SingleChar>(chars).subspan(first, last - first);
  _text += setupText(range, false);
  _outline += setupOutline(range);
  if (!skipFormatting) {
    const std::string end = endString();
    // Mirrors the opening above: the main string closes a colour only when defaultColor opened
    // one, while the outline's wrapping has one in either case.
    _text += end + (defaultColor.empty() ? "</material>" : "</color></material>");
    _outline += end + "</color></material>";
  }
  if (engine::TextMesh* mesh = text3D.get()) mesh->text = _text;
  sendMessage("setupSubStringMessage");
}

// ---- Materials and hooks ----

void FontFormatter::changeArrowMaterial() {
  text3D = getComponent<engine::TextMesh>();
  engine::TextMesh* mesh = text3D.get();
  if (!mesh) return;
  std::vector<std::shared_ptr<engine::Material>> materials = mesh->materials;
  if (materials.size() > 1) {
    // The arrow's material goes into slot 1, the number its image tag names. A number outside
    // arrowMaterials leaves that slot as it was.
    if (arrowNumber >= 0 && static_cast<size_t>(arrowNumber) < arrowMaterials.size()) {
      materials[1] = arrowMaterials[arrowNumber];
    } else {
      engine::logError(*this, "arrow number " + std::to_string(arrowNumber) + " has no arrow material (" +
                                  std::to_string(arrowMaterials.size()) + " configured)");
    }
  }
  mesh->materials = std::move(materials);
}

void FontFormatter::awake() {
  text3D = getComponent<engine::TextMesh>();
  // -1 at both ends means the whole text. This has to precede setRawText(), because a
  // globalFilter() such as the line breaker's shifts a range that is zero or more.
  start = stop = -1;
  setRawText(baseText);
}

void FontFormatter::onEnable() {
  // The materials are copied once; enabling the object again would only clone the clones.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (engine::TextMesh* mesh = text3D.get()) {
    const engine::App& app = world().app();
    // The text's own copies, so that the sizes set here do not reach other texts sharing the materials.
    for (auto& m : mesh->materials) {
      if (!m) continue;
      m = m->clone();
      if (m->hasProperty("_TextSize")) m->setFloat("_FontSize", imageMultiplier * static_cast<float>(fontSize()));
      if (m->hasProperty("_ScreenHeight")) m->setFloat("_ScreenHeight", static_cast<float>(app.screenHeight));
      if (m->hasProperty("_ScreenWidth")) m->setFloat("_ScreenWidth", static_cast<float>(app.screenWidth));
    }
  }
  changeArrowMaterial();
  // Builds at once, even if complete is already set, instead of waiting for lateUpdate().
  if (fastSetup) setupSubString();
}

void FontFormatter::lateUpdate() { setup(); }

}  // namespace game
