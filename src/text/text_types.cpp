#include "engine/registry.h"
#include "game.h"
#include "text/font_break_formatter.h"
#include "text/font_formatter.h"
#include "text/font_formatter_advanced.h"
#include "text/font_formatter_base.h"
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
#include "text/slow_show_font_formatter.h"
#include "text/syncronize_text.h"

namespace game {
void registerTextTypes(engine::Registry& registry) {
  // Rich-text formatting and the typewriter reveal.
  registry.add<FontFormatterBase, engine::Behaviour>("FontFormatterBase");
  registry.add<FontFormatter, FontFormatterBase>("FontFormatter");
  registry.add<FontBreakFormatter, FontFormatter>("FontBreakFormatter");
  registry.add<SlowShowFontFormatter, FontBreakFormatter>("SlowShowFontFormatter");
  registry.add<FontFormatterAdvanced, FontFormatterBase>("FontFormatterAdvanced");
  // The localisation tree.
  registry.add<InternationalizationBase, ExtendedBehaviour>("InternationalizationBase");
  registry.add<InternationalizationNamed, InternationalizationBase>("InternationalizationNamed");
  registry.add<InternationalizationValue, InternationalizationNamed>("InternationalizationValue");
  registry.add<LanguagePhrase, InternationalizationNamed>("LanguagePhrase");
  registry.add<InternationalizationGroup, InternationalizationBase>("InternationalizationGroup");
  registry.add<InternationalizationNode, InternationalizationGroup>("InternationalizationNode");
  registry.add<LanguageEntry, InternationalizationBase>("LanguageEntry");
  // Language choice.
  registry.add<Language, engine::Behaviour>("Language");
  registry.add<LanguageSelector, InternationalizationBase>("LanguageSelector");
  registry.add<InternationalizeText, ExtendedBehaviour>("InternationalizeText");
  // Text parameters.
  registry.add<InternationalizationStringParameter, engine::Behaviour>("InternationalizationStringParameter");
  registry.add<InternationalizationStringParameterFromBaby, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromBaby");
  registry.add<InternationalizationStringParameterFromBabySex, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromBabySex");
  registry.add<InternationalizationStringParameterFromBabyStatus, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromBabyStatus");
  registry.add<InternationalizationStringParameterFromObjectsData, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromObjectsData");
  registry.add<InternationalizationStringParameterFromObjectiveData, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromObjectiveData");
  registry.add<InternationalizationStringParameterFromData, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromData");
  registry.add<InternationalizationStringParameterFromObject, InternationalizationStringParameter>(
      "InternationalizationStringParameterFromObject");
  registry.add<InternationalizationAffectionIndex, InternationalizationStringParameter>(
      "InternationalizationAffectionIndex");
  registry.add<InternationalizationNamedParameter, InternationalizationStringParameter>(
      "InternationalizationNamedParameter");
  // Objective parameters and the colours they paint the objectives book with.
  registry.add<InternationalizationObjectiveColors, engine::Behaviour>("InternationalizationObjectiveColors");
  registry.add<InternationalizationObjectiveParameter, InternationalizationStringParameter>(
      "InternationalizationObjectiveParameter");
  registry.add<InternationalizationStringParameterFromObjectiveValue, InternationalizationObjectiveParameter>(
      "InternationalizationStringParameterFromObjectiveValue");
  registry.add<InternationalizationStringParameterFromObjectiveString, InternationalizationObjectiveParameter>(
      "InternationalizationStringParameterFromObjectiveString");
  registry.add<InternationalizationStringParameterFromObjective, InternationalizationObjectiveParameter>(
      "InternationalizationStringParameterFromObjective");
  registry.add<InternationalizationStringParameterFromObjectiveNumeric, InternationalizationObjectiveParameter>(
      "InternationalizationStringParameterFromObjectiveNumeric");
  // Decorations.
  registry.add<FontStroke, engine::Behaviour>("FontStroke");
  // Localised texts kept on screen.
  registry.add<SyncronizeText, engine::Behaviour>("SyncronizeText");
  registry.add<SyncronizeOverText, engine::Behaviour>("SyncronizeOverText");
}
}  // namespace game
