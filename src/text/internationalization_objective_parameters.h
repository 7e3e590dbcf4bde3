#pragma once
// Text parameters over the day's objectives, and the colours with which they paint the objectives book.
// The objectives engine is the ObjectiveManager on the object that the scene root's Reference numbered
// `managerReference` points at; it is found once (again when it has gone) and initialised before every read.
#include <string>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/text/rich_text.h"
#include "text/internationalization_string_parameter.h"

namespace game {

class Objective;
class ObjectiveManager;

// The five colours of an objective's marks.
struct ObjectiveColorSet {
  engine::Color normalColor = engine::Color::black;                   // the stroke over an objective still open
  engine::Color endedColor = engine::Color::black;                    // the stroke over a completed objective
  engine::Color failedColor = engine::Color::red;                     // the stroke over a failed objective
  engine::Color earlyColorText = engine::Color{0.5f, 0.5f, 0.5f, 1};  // its text before it has begun
  engine::Color normalColorText = engine::Color::black;               // its text once under way or over

  template <class T>
  static void describeColors(engine::TypeBuilder<T>& b) {
    b.field("normalColor", &T::normalColor)
        .field("endedColor", &T::endedColor)
        .field("failedColor", &T::failedColor)
        .field("earlyColorText", &T::earlyColorText)
        .field("normalColorText", &T::normalColorText);
  }
  ObjectiveColorSet& colors() { return *this; }
  const ObjectiveColorSet& colors() const { return *this; }

  // Shows (enables) or hides the objective's stroke and gives the colour to its bar's material; nothing
  // without a stroke.
  static void paintStroke(Objective& objective, bool shown, engine::Color color);
  // Gives the colour to the materials of the objective's renderers and to its 3D texts; with `withPro` also
  // to its advanced texts and to `extra`.
  static void paintTexts(Objective& objective, engine::Color color, bool withPro,
                         const std::vector<engine::Ref<engine::RichText>>& extra = {});
};

// One set of the five colours for the objective parameters below it (the book page).
class InternationalizationObjectiveColors : public engine::Behaviour, public ObjectiveColorSet {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InternationalizationObjectiveColors>& b);
};

// What the objective kinds share: the engine lookup and the kept objective.
class InternationalizationObjectiveParameter : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationObjectiveParameter>& b);
  int managerReference = 0;

 protected:
  // The objectives engine, initialised; null when the scene root has no matching Reference.
  ObjectiveManager* manager();
  // The objective of `name` (dynamic < 0) or entry `dynamic` of the day's drawn list (`drawn`) or of the
  // pool. Kept once found, except an entry of the day's drawn list, which is read again every time since a
  // new day's draw replaces the list. `fresh`: the answer differs from the one kept before.
  Objective* resolve(ObjectiveManager& engine, const std::string& name, int dynamic, bool drawn, bool& fresh);

 private:
  engine::Ref<ObjectiveManager> manager_;
  engine::Ref<Objective> objective_;
};

// The objective's text form.
class InternationalizationStringParameterFromObjectiveValue : public InternationalizationObjectiveParameter {
 public:
  using Base = InternationalizationObjectiveParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObjectiveValue>& b);
  std::string objectiveName;
  int dynamic = -1;  // >= 0: entry of the pool of dynamic objectives
  std::string ToString() override;
};

// The objective's text form, or with stringIndex >= 0 its indexed text.
class InternationalizationStringParameterFromObjectiveString : public InternationalizationObjectiveParameter {
 public:
  using Base = InternationalizationObjectiveParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObjectiveString>& b);
  std::string objectiveName;
  int dynamic = -1;  // >= 0: entry of the pool of dynamic objectives
  int stringIndex = -1;
  std::string ToString() override;
};

// The translated action text of the objective; paints its marks by its state.
class InternationalizationStringParameterFromObjective : public InternationalizationObjectiveParameter,
                                                         public ObjectiveColorSet {
 public:
  using Base = InternationalizationObjectiveParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObjective>& b);
  std::string objectiveName;
  int dynamic = -1;                                          // >= 0: entry of the day's drawn dynamic objectives
  bool overrideColors = false;                               // keep the own colours rather than those of the page
  std::vector<engine::Ref<engine::RichText>> advancedTexts;  // the advanced texts under the stroke
  std::string ToString() override;
};

// How many of the listed objectives are done; paints the marks of the last listed one.
class InternationalizationStringParameterFromObjectiveNumeric : public InternationalizationObjectiveParameter,
                                                                public ObjectiveColorSet {
 public:
  using Base = InternationalizationObjectiveParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObjectiveNumeric>& b);
  std::vector<std::string> objectiveNames;
  std::string ToString() override;
};

}  // namespace game
