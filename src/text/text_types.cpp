/*
 * Enters the text components in the engine's registry, each under a string that repeats its class
 * name. It is a single function without state of its own, made of one add call per type and
 * grouped by purpose. A new text component needs its header included above and a call in the
 * fitting group.
 */
#include "engine/registry.h"
#include "game.h"
#include "text/animate_change_color_text3d.h"
#include "text/font_break_formatter.h"
#include "text/font_formatter.h"
#include "text/font_formatter_advanced.h"
#include "text/font_formatter_base.h"
#include "text/font_outliner.h"
#include "text/font_stroke.h"
#include "text/internationalization_base.h"
#include "text/internationalization_group.h"
#include "text/internationalization_named.h"
#include "text/internationalization_named_parameter.h"
#include "text/internationalization_objective_parameters.h"
#include "text/internationalization_record_parameters.h"
#include "text/internationalization_string_parameter.h"
#include "text/internationalization_value.h"
#include "text/language.h"
#include "text/language_entry.h"
#include "text/language_selector.h"
#include "text/resize_text_advanced.h"
#include "text/slow_show_font_formatter.h"
#include "text/syncronize_text.h"
#include "text/text_sizing.h"
#include "text/uniform_text_size.h"

namespace game {
// The compiler does not compare the string with the type in the angle brackets. A copied line with
// only one of the two changed still builds and enters a type under another's name.
void registerTextTypes(engine::Registry& registry) {
  // Rich-text formatting and the typewriter reveal.
  registry.add<FontFormatterBase>("FontFormatterBase");
  registry.add<FontFormatter>("FontFormatter");
  registry.add<FontBreakFormatter>("FontBreakFormatter");
  // Its Base is FontBreakFormatter, added on the line before.
  registry.add<SlowShowFontFormatter>("SlowShowFontFormatter");
  registry.add<FontFormatterAdvanced>("FontFormatterAdvanced");
  // The localisation tree.
  registry.add<InternationalizationBase>("InternationalizationBase");
  registry.add<InternationalizationNamed>("InternationalizationNamed");
  registry.add<InternationalizationValue>("InternationalizationValue");
  // No header above is named after LanguagePhrase, nor after InternationalizationNode below; their
  // declarations arrive through the other headers.
  registry.add<LanguagePhrase>("LanguagePhrase");
  registry.add<InternationalizationGroup>("InternationalizationGroup");
  registry.add<InternationalizationNode>("InternationalizationNode");
  registry.add<LanguageEntry>("LanguageEntry");
  // Language choice.
  registry.add<Language>("Language");
  registry.add<LanguageSelector>("LanguageSelector");
  // Another type without a header of its own name in the list above, so removing an include that
  // looks unused can break this line.
  registry.add<InternationalizeText>("InternationalizeText");
  // Text parameters.
  registry.add<InternationalizationStringParameter>("InternationalizationStringParameter");
  // The parameter types differ only in their endings, and several are prefixes of others, so
  // compare the whole name when adding or searching for one.
  registry.add<InternationalizationStringParameterFromBaby>("InternationalizationStringParameterFromBaby");
  registry.add<InternationalizationStringParameterFromBabySex>("InternationalizationStringParameterFromBabySex");
  registry.add<InternationalizationStringParameterFromBabyStatus>("InternationalizationStringParameterFromBabyStatus");
  registry.add<InternationalizationStringParameterFromObjectsData>(
      "InternationalizationStringParameterFromObjectsData");
  registry.add<InternationalizationStringParameterFromObjectiveData>(
      "InternationalizationStringParameterFromObjectiveData");
  registry.add<InternationalizationStringParameterFromData>("InternationalizationStringParameterFromData");
  registry.add<InternationalizationStringParameterFromObject>("InternationalizationStringParameterFromObject");
  registry.add<InternationalizationAffectionIndex>("InternationalizationAffectionIndex");
  registry.add<InternationalizationNamedParameter>("InternationalizationNamedParameter");
  // Objective parameters and the colours they paint the objectives book with.
  registry.add<InternationalizationObjectiveColors>("InternationalizationObjectiveColors");
  registry.add<InternationalizationObjectiveParameter>("InternationalizationObjectiveParameter");
  registry.add<InternationalizationStringParameterFromObjectiveValue>(
      "InternationalizationStringParameterFromObjectiveValue");
  registry.add<InternationalizationStringParameterFromObjectiveString>(
      "InternationalizationStringParameterFromObjectiveString");
  registry.add<InternationalizationStringParameterFromObjective>("InternationalizationStringParameterFromObjective");
  registry.add<InternationalizationStringParameterFromObjectiveNumeric>(
      "InternationalizationStringParameterFromObjectiveNumeric");
  // Decorations.
  registry.add<FontOutliner>("FontOutliner");
  registry.add<FontStroke>("FontStroke");
  // Localised texts kept on screen.
  registry.add<SyncronizeText>("SyncronizeText");
  // Not derived from SyncronizeText: both have engine::Behaviour as their Base and describe their
  // own fields, hence two entries. The strings keep the spelling of the classes, and a lookup by
  // name has to use the same.
  registry.add<SyncronizeOverText>("SyncronizeOverText");
  // Text sizes fitted to the screen, and text colour animations.
  registry.add<UniformTextSize>("UniformTextSize");
  registry.add<ResizeTextAdvanced>("ResizeTextAdvanced");
  // From here to scaleFont the types come from text_sizing.h, whereas UniformTextSize and
  // ResizeTextAdvanced have headers of their own.
  registry.add<ResizeTextElements>("ResizeTextElements");
  registry.add<AdvancedTextUIScaler>("AdvancedTextUIScaler");
  registry.add<TextResizer>("TextResizer");
  registry.add<Text3DSharpener>("Text3DSharpener");
  registry.add<TextPosition>("TextPosition");
  // The lower-case initial is that of the class, and the string follows it.
  registry.add<scaleFont>("scaleFont");
  registry.add<AnimateChangeColorText3D>("AnimateChangeColorText3D");
  // Entered separately from AnimateChangeColorText3D, since each add call names exactly one type.
  registry.add<AnimateChangeColorText3DPropagator>("AnimateChangeColorText3DPropagator");
}
}  // namespace game
