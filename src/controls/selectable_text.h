#pragma once
// An option text of a menu, an option group or a modal box: activated or not, shown by cross-fading its
// text colour between two colours; selecting it deselects the other options of its radio group and switches
// other components along with its state. Pressing the option ("ActionSelected") selects it.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"

namespace game {

class TextBoxSyncronizer;
class TopLevelGUI;

class SelectableText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SelectableText>& b);

  std::vector<engine::Ref<SelectableText>> disableTexts;           // the rest of its radio group
  std::vector<engine::Ref<engine::Behaviour>> followState;         // on while deactivated
  std::vector<engine::Ref<engine::Behaviour>> followStateRegular;  // on while activated
  std::vector<engine::Ref<engine::Renderer>> followTexts;          // take the option's colour too
  bool followTextsExclusive = false;  // two sub-texts whose followers depend on whether each is empty
  engine::Ref<engine::RichText> mutualText1, mutualText2;
  std::vector<engine::Ref<engine::Renderer>> followTexts1, followTexts2;
  std::vector<engine::Ref<engine::Behaviour>> followBehaviours1, followBehaviours2;
  bool activated = false;
  engine::Color activatedColor = engine::Color::white;
  engine::Color deactivatedColor{0.5f, 0.5f, 0.5f, 1};
  float time = 1;         // seconds of a full cross-fade
  bool copyAlpha = true;  // every coloured target keeps its own alpha
  bool enableOnSelect = true;
  bool skipNext = false;                                      // the next press is ignored once
  engine::Ref<TopLevelGUI> top;                               // its active text field is ended when the option changes
  std::vector<engine::Ref<TextBoxSyncronizer>> syncronizers;  // synchronised again after each press

  float t = 1;  // the fade position: 0 the activated colour, 1 the deactivated one

  void ActionSelected();
  // Shows the option (mutual -1) or one of its two sub-texts (0, 1) selected or not; at once when fast.
  void enable(bool e, bool fast = false, int mutual = -1, bool mutualEmpty = false);
  void disable(bool fast) { enable(false, fast); }
  void selectFast(bool e);
  // Applies the look of the current `activated` state at once.
  void setup();
  void setAllColors() { setup(); }

  void awake() override { setup(); }

 private:
  engine::Routine enabling(float from, float to, bool fast, int mutual);
  void setColor(engine::Color c, int mutual);
  bool subTextEmpty(int j) const;
};

}  // namespace game
