/*
 * Looks up the text of a key in the localisation tree and hands it to whatever draws it. Both
 * components find the tree through currentTree and do their work in updateText, which can be
 * called again at will to follow a language change. SyncronizeText passes the text to a formatter
 * and swaps the font material along with it, while SyncronizeOverText writes to a text component
 * itself and can turn the text into capitals first. The casing is a hand-written code point
 * mapping, with one switch for Turkic texts.
 */
#include "text/syncronize_text.h"

#include <utf8.h>

#include <iterator>

#include "controls/push_button.h"
#include "engine/component_log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "scene/swap_scene.h"
#include "text/font_formatter_base.h"
#include "text/internationalization_base.h"
#include "text/language.h"
#include "text/language_selector.h"

namespace game {

namespace {

// The tree a text asks: the scene root's localisation service when there is one, else the configured one.
template <class FindRoot>
InternationalizationBase* currentTree(engine::Ref<SwapScene>& scene, engine::Ref<InternationalizationBase>& database,
                                      FindRoot findRoot) {
  // The root is searched for only while the reference is empty; once found, it is reused.
  if (!scene) scene = findRoot();
  if (SwapScene* root = scene.get())
    if (InternationalizationBase* service = root->internationalization()) database = service;
  // A service found on the root has overwritten the caller's database reference, so the configured
  // one is used only as long as no root has offered a service.
  return database.get();
}

// Maps one code point to one code point. Letters whose capital is a sequence, such as the German
// sharp s (U+00DF), therefore stay as they are.
char32_t upperCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // Latin-1, but the division sign
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17E) {
    // Latin Extended-A: pairs of capital and small letter, the capital on the even code point in the
    // ranges below and on the odd one between them.
    if (c == 0x131) return U'I';
    // Here U+013A becomes U+0139, while in the even ranges below U+0101 becomes U+0100.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
    // U+0149 has no single capital; the odd rule below would turn it into U+0148, the small letter
    // of another pair.
    if (c == 0x138 || c == 0x149 || c == 0x130) return c;
    return c % 2 == 1 ? c - 1 : c;
  }
  // Greek.
  if (c == 0x3AC) return 0x386;
  // The accented letters lie at other distances from their capitals than the plain ones: U+03AD
  // becomes U+0388.
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  // Final sigma shares the capital of the ordinary one; subtracting 0x20 would give U+03A2, which
  // is no letter.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

// The match is exact, so a name in any other spelling gets the ordinary casing.
bool turkicCasing(const std::string& languageName) {
  return languageName == "Turkish" || languageName == "Azerbaijani";
}

std::string upperCaseText(const std::string& text, bool turkic) {
  std::string out;
  // Only a first estimate: a capital can take more bytes than its small letter, as when "i"
  // becomes U+0130.
  out.reserve(text.size());
  auto it = text.begin();
  while (it != text.end()) {
    auto from = it;
    try {
      const char32_t c = static_cast<char32_t>(utf8::next(it, text.end()));
      const char32_t capital = turkic && c == U'i' ? char32_t{0x130} : upperCase(c);
      utf8::append(static_cast<uint32_t>(capital), std::back_inserter(out));
    } catch (const utf8::exception&) {
      // Going back to the start copies exactly one bad byte and resumes decoding at the next one:
      // the bytes 61 FF 62 give 41 FF 42.
      it = from;
      out.push_back(*it++);
    }
  }
  return out;
}

// ---- SyncronizeText ----

void SyncronizeText::describe(engine::TypeBuilder<SyncronizeText>& b) {
  b.field("database", &SyncronizeText::database)
      .field("scene", &SyncronizeText::scene)
      .field("baseString", &SyncronizeText::baseString)
      .field("language", &SyncronizeText::language)
      .field("tags", &SyncronizeText::tags)
      .field("formatter", &SyncronizeText::formatter)
      .field("setupMaterial", &SyncronizeText::setupMaterial)
      .field("setupColorInMaterial", &SyncronizeText::setupColorInMaterial)
      .field("updateWithString", &SyncronizeText::updateWithString)
      .method("update", &SyncronizeText::updateText)
      .method("refresh", &SyncronizeText::updateText);
}

// The flag has to be set before the closing updateText, which returns at once without it. The
// renderer's material is saved before that call too, since the call may already replace it.
void SyncronizeText::start() {
  started = true;
  if (!formatter) formatter = getComponent<FontFormatterBase>();
  if (FontFormatterBase* f = formatter.get()) {
    meshRenderer = f->getComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* r = meshRenderer.get()) oldMaterial = r->sharedMaterial();
  } else {
    engine::logError(*this, "no formatter to show \"" + baseString + "\"");
  }
  updateText();
}

// Does nothing on an enabling that precedes start; later ones pick up a language changed in the
// meantime.
void SyncronizeText::onEnable() { updateText(); }

void SyncronizeText::updateText() {
  if (!started) return;
  InternationalizationBase* tree = currentTree(scene, database, [] { return SwapScene::GetScene(); });
  std::string text;
  if (updateWithString) {
    text = baseString;
  } else {
    // Without a tree the formatter keeps the text it has.
    if (!tree) return;
    text = tree->getValue(baseString, language.get(), &tags).value_or("");
    if (setupMaterial && meshRenderer) setupFont(*tree);
  }
  if (FontFormatterBase* f = formatter.get()) f->setRawText(text);
}

// The caller has checked that meshRenderer is set; it is used here without a test.
void SyncronizeText::setupFont(InternationalizationBase& tree) {
  engine::MeshRenderer* renderer = meshRenderer.get();
  std::shared_ptr<engine::Material> font = tree.getFont(baseString, language.get(), &tags);
  if (!font) font = oldMaterial;
  const std::shared_ptr<engine::Material> current = renderer->sharedMaterial();
  // The colour comes from the material now on the renderer, so it passes from swap to swap. A red
  // text whose new font is white gets a red copy; if the colours already agree, the shared font is
  // used directly.
  if (setupColorInMaterial && font && current && font->color() != current->color()) {
    const engine::Color color = current->color();
    font = ownCopy(font);
    font->setColor(color);
  }
  renderer->setSharedMaterial(std::move(font));
}

std::shared_ptr<engine::Material> SyncronizeText::ownCopy(const std::shared_ptr<engine::Material>& font) {
  // One copy is kept at a time, so going back and forth between two fonts clones on every change.
  // The font must not be null.
  if (font != copySource_ || !copy_) {
    copySource_ = font;
    copy_ = font->clone();
  }
  return copy_;
}

// ---- SyncronizeOverText ----

void SyncronizeOverText::describe(engine::TypeBuilder<SyncronizeOverText>& b) {
  b.field("database", &SyncronizeOverText::database)
      .field("scene", &SyncronizeOverText::scene)
      .field("baseString", &SyncronizeOverText::baseString)
      .field("language", &SyncronizeOverText::language)
      .field("tags", &SyncronizeOverText::tags)
      .field("upperCase", &SyncronizeOverText::upperCase)
      .field("updated", &SyncronizeOverText::updated)
      .method("update", &SyncronizeOverText::updateText);
}

void SyncronizeOverText::onEnable() {
  // Enabling again within the settling frames would otherwise leave two runs going.
  stopRoutine("settle");
  startRoutine("settle", settle());
}

engine::Routine SyncronizeOverText::settle() {
  updateText();
  co_yield nullptr;
  updateText();
  co_yield nullptr;
  updateText();
}

void SyncronizeOverText::updateText() {
  updated = true;
  InternationalizationBase* tree =
      currentTree(scene, database, [this] { return object().getComponentInParent<SwapScene>(true); });
  if (!tree) return;
  // The search waits until there is a tree and then happens once; a text component added later is
  // not noticed.
  if (!targetFound_) {
    targetFound_ = true;
    advancedText = getComponent<engine::RichText>();
    if (!advancedText) text3D = getComponent<engine::TextMesh>();
  }
  // With an empty key only the touch rectangle is refreshed.
  if (!baseString.empty()) {
    std::string text = tree->getValue(baseString, language.get(), &tags).value_or("");
    if (upperCase) {
      const Language* shown = language.get();
      // The configured language may be empty, so a selector is asked which one it really shows. If
      // none is known, the ordinary casing applies.
      if (auto* selector = dynamic_cast<LanguageSelector*>(tree)) shown = selector->currentLanguage(shown);
      text = upperCaseText(text, shown && turkicCasing(shown->lang));
    }
    if (engine::RichText* rich = advancedText.get()) rich->text = std::move(text);
    else if (engine::TextMesh* mesh = text3D.get()) mesh->text = std::move(text);
  }
  // Comes last because the rectangle has to fit the text just written.
  if (resizeText* rect = getComponent<resizeText>()) rect->generateRect(false);
}

}  // namespace game
