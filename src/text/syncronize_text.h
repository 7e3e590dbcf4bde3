#pragma once
// Components that put the localised text of a key on screen and show it again on demand.
//
// SyncronizeText feeds a formatter: its raw text becomes the text of the key (or the key itself with
// updateWithString), and the font material of its object's mesh renderer follows the language branch, keeping
// the colour the text had. Inert until its start, which shows the text once.
//
// SyncronizeOverText writes the text of a key straight into the advanced text or, without one, the 3D text
// of its object, then recomputes the object's touch rectangle. Each enabling shows the text on that frame and
// on the next two, so that texts laid out in a scene's first frames settle.
//
// Both ask the localisation service of the scene root when there is one, else the configured database; with
// neither they show nothing. A key the tree does not answer shows as an empty text.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {
class Material;
class MeshRenderer;
class RichText;
class TextMesh;
}  // namespace engine

namespace game {

class FontFormatterBase;
class InternationalizationBase;
class Language;
class SwapScene;

class SyncronizeText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SyncronizeText>& b);

  // Configured.
  engine::Ref<InternationalizationBase> database;  // replaced by the scene root's localisation service
  engine::Ref<SwapScene> scene;                    // the current scene root, bound on first use
  std::string baseString;                          // the key; with updateWithString the text itself
  engine::Ref<Language> language;                  // passed with every lookup; none: the current language
  std::vector<std::string> tags;                   // passed with every lookup
  engine::Ref<FontFormatterBase> formatter;        // the one on the same object when not set
  bool setupMaterial = true;                       // swap the font material by language
  bool setupColorInMaterial = true;                // keep the current colour when swapping
  bool updateWithString = false;                   // show baseString itself: no lookup, no material swap

  // Run time.
  bool started = false;
  std::shared_ptr<engine::Material> oldMaterial;   // the renderer's material at start: the fallback font
  engine::Ref<engine::MeshRenderer> meshRenderer;  // the formatter object's, when it has one

  // Shows the current text of the key (the "update" and "refresh" operations; named apart from the
  // per-frame hook). Does nothing before start.
  void updateText();

  void onEnable() override;
  void start() override;

 private:
  void setupFont(InternationalizationBase& tree);
  // This text's own copy of `font`, made when the font's colour must change, so that the colour written here
  // does not reach other texts sharing the font; kept while the same font comes back.
  std::shared_ptr<engine::Material> ownCopy(const std::shared_ptr<engine::Material>& font);

  std::shared_ptr<engine::Material> copySource_;  // the font the copy below was made from
  std::shared_ptr<engine::Material> copy_;
};

class SyncronizeOverText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SyncronizeOverText>& b);

  // Configured.
  engine::Ref<InternationalizationBase> database;  // replaced by the scene root's localisation service
  engine::Ref<SwapScene> scene;                    // the nearest scene root among the parents, bound on first use
  std::string baseString;                          // the key; empty: the text is left as it is
  engine::Ref<Language> language;
  std::vector<std::string> tags;
  bool upperCase = false;  // show the text in capitals

  // Run time.
  engine::Ref<engine::RichText> advancedText;  // the target, found once on the same object, first choice
  engine::Ref<engine::TextMesh> text3D;        // the target when there is no advanced text
  bool updated = false;                        // update has run at least once

  // Shows the current text of the key and recomputes the touch rectangle (the "update" operation; named
  // apart from the per-frame hook).
  void updateText();

  void onEnable() override;

 private:
  engine::Routine settle();
  bool targetFound_ = false;
};

// The text in capitals, code point by code point (Latin, Greek and Cyrillic letters); other characters and
// invalid bytes are kept as they are. The casing is that of the language shown, never the device's: with
// `turkic` (a Turkish or Azerbaijani text) "i" becomes the dotted capital, otherwise "I".
std::string upperCaseText(const std::string& text, bool turkic = false);
// Whether the language of that name writes the dotted and the dotless i as two letters.
bool turkicCasing(const std::string& languageName);

}  // namespace game
