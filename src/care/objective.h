#pragma once
// Objective: one daily objective of the objectives engine. Its states are kept as fields here; the kinds
// of objectives decide them.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "text/font_stroke.h"

namespace game {

class Objective : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Objective>& b);

  std::string actionString;               // key of the objective's action text
  bool done = false;                      // completed
  bool failed = false;                    // past its window without completion, or listed failed
  bool current = false;                   // active now
  bool isInactive = false;                // the baby is younger than the objective's first day
  engine::Ref<Objective> shownObjective;  // whose texts are shown for this one; none: itself

  // The objective's marks in the objectives book, recoloured by the objective text parameters.
  engine::Ref<FontStroke> stroke;                        // the strike-through bar over its row
  std::vector<engine::Ref<engine::Renderer>> renderers;  // pictures of its row
  std::vector<engine::Ref<engine::TextMesh>> texts;      // 3D texts of its row
  std::vector<engine::Ref<engine::RichText>> textsPro;   // advanced texts of its row

  bool inactive() const { return isInactive; }
  // The objective whose texts are shown for this one.
  Objective* showedObjective() { return shownObjective ? shownObjective.get() : this; }
  virtual std::string ToString() const { return ""; }
  virtual std::string ToString(int index) const { return ""; }
  // Marks the objective done unless it is inactive.
  virtual void tryDone();
  // Whether the interface controls treat the objective as current; here its `current` state.
  virtual bool currentForSync() const { return current; }
};

}  // namespace game
