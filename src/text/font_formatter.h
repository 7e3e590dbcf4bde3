#pragma once
// The rich-text formatter over the 3D text on the same object. It parses a raw text in its own tag language
// once into entries (one per character or element) that carry the tags open at them, and emits any range of
// entries as well-formed markup for the 3D text: every tag open in the range is opened at its start and
// closed at its end. Two strings come from one range, the text and the outline, each inside a fixed prefix
// and suffix that select the 3D text's two materials; "<image N/>" elements become quads sized from the font
// size. Emission runs at the end of the frame in which the text or the range changed, or on demand.
//
// The tag language: "<name>" or "<name" + separator + attributes + ">" opens a tag, "</...>" closes the
// innermost open tag whatever its name, "<name .../>" is an element that occupies one entry. A "<" that
// is not followed by a letter or "/" is text, as are ">" and "/" outside a tag; a tag left unfinished
// (another "<" inside it, or the end of the text) keeps its characters as text; a closing tag with nothing
// open is ignored. Tag names are letters only.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/material.h"
#include "text/font_formatter_base.h"

namespace engine {
class TextMesh;
}

namespace game {

class FontFormatter : public FontFormatterBase {
 public:
  using Base = FontFormatterBase;
  static void describe(engine::TypeBuilder<FontFormatter>& b);

  struct Tag {
    enum class OpenClose { Open = 0, Close = 1, Literal = 2 };
    OpenClose openClose = OpenClose::Open;
    std::string name;
    std::string sep;         // the character that ended the name, or empty
    std::string attributes;  // after the separator up to ">", without a slash
    bool operator==(const Tag&) const = default;
  };
  // The tags open at an entry, outermost first; entries under the same tags share one list.
  using TagList = std::shared_ptr<const std::vector<Tag>>;
  struct SingleChar {
    char32_t c = 0;                  // one code point
    std::shared_ptr<const Tag> tag;  // present only for an element
    int validTags = 0;               // how many outermost open tags it shares with the character before it
    TagList tags;
    const std::vector<Tag>& openTags() const;
  };

  // Configured.
  std::vector<std::shared_ptr<engine::Material>> arrowMaterials;  // the arrow pictures, by arrowNumber
  bool fastSetup = false;                                         // emit at once when first enabled
  bool baseQuadStringEmpty = false;                               // leave out the end quad of the suffix
  bool skipFormatting = false;                                    // emit without prefix and suffix
  float imageMultiplier = 0.5f;                                   // image and end-quad size per unit of font size
  std::string baseText;                                           // the raw text set at creation
  std::string outlineDefaultColor = "black";
  std::string defaultColor = "white";  // empty: no colour tag around the text string

  // Run time.
  std::string currentRawText;  // the raw text last set, without the arrow
  std::string _outline;
  std::string _text;
  engine::Ref<engine::TextMesh> text3D;
  int start = -1;  // first entry to emit; negative: 0
  int stop = -1;   // entry after the last to emit; negative or beyond the entries: all
  bool complete = false;
  std::vector<SingleChar> chars;

  std::string rawText() const override { return currentRawText; }
  void setRawText(const std::string& value) override;
  void changeArrowMaterial() override;

  // The emitted strings (emitting first when out of date).
  const std::string& text();
  const std::string& outlineText();
  int startString() const { return start; }
  void setStartString(int value);
  int stopString() const { return stop; }
  void setStopString(int value);
  int lenString();
  void setup();

  virtual std::string arrow();
  virtual void setupSubString();
  // Writes the opening or closing of a tag for one pass; `ending` marks the closings that end an emission.
  virtual void openCloseFilteredTag(const Tag& tag, bool open, bool outline, bool ending, std::string& out);
  virtual std::string endString();
  virtual void elementString(const SingleChar& entry, bool outline, std::string& out);
  virtual std::string setupText(std::span<const SingleChar> entries, bool outline);
  virtual std::string setupOutline(std::span<const SingleChar> entries);
  // Runs after every parse.
  virtual void globalFilter() {}

  // The entries of a raw text.
  static std::vector<SingleChar> parse(std::string_view raw);

  void awake() override;
  void onEnable() override;
  void lateUpdate() override;

 protected:
  // The quad size: imageMultiplier x the 3D text's font size, to the nearest integer, halves to even.
  int imageSize() const;
  int fontSize() const;

 private:
  void transition(const std::vector<Tag>& from, const std::vector<Tag>& to, int shared, bool outline, bool ending,
                  std::string& out);
  bool firstEnabled_ = false;
};

}  // namespace game
