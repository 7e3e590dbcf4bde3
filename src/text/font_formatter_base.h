#pragma once
// The formatter interface that other components address without knowing the kind of formatter: the raw
// text in the formatters' tag language, the text colour, the continue arrow and showing the whole text.
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace game {

class FontFormatterBase : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FontFormatterBase>& b);

  bool addArrow = false;  // every raw text gets the continue arrow appended
  int arrowNumber = 1;    // which arrow picture the arrow uses

  virtual engine::Color textColor() const { return engine::Color::black; }
  virtual void setTextColor(engine::Color) {}
  // Applies the arrow's picture; nothing in the base.
  virtual void changeArrowMaterial() {}
  virtual std::string rawText() const = 0;
  virtual void setRawText(const std::string& value) = 0;
  // Shows the whole text at once, ending a reveal; nothing in the base.
  virtual void showAll() {}
};

}  // namespace game
