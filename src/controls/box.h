#pragma once
// The message box: a canvas panel made from the resource "Box" + the name of its button set, showing a text
// (and, on request, the boy's or the girl's background), which reports the pressed button to a callback and
// destroys itself. The resource holds one button object per member of the set, named like the member.
// While shown it sits on the scene's back stack: the back key answers the set's refusal (No, or Exit).
// Decided: while shown, the scene's touch inputs are off, so that a tap on one of its buttons does not also
// press the game control under it; its closing gives them back as they were (the back key stays usable).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text/rich_text.h"
#include "scene/back_stack.h"

namespace game {

class BoxButton;
class InputObject;
class InputStack;
class SwapScene;

class Box : public engine::Behaviour, public IBackStack {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Box>& b);

  // The button sets.
  enum class Plain { Exit = 0 };
  enum class YesNo { Yes = 0, No = 1 };

  engine::Ref<engine::Image> background;
  engine::Ref<engine::RichText> text;
  std::shared_ptr<engine::Sprite> maleSprite;
  std::shared_ptr<engine::Sprite> femaleSprite;
  // Takes the name of the pressed button.
  std::function<void(const std::string&)> callback;

  // Shows the box of set T under the first scene root: `text` written, with `withSex` the background of the
  // baby's sex; the callback (if any) gets the member named like the pressed button.
  template <class T>
  static void Show(const std::string& text, bool withSex, std::function<void(T)> callback = {});

  // A button of the box was pressed: the callback gets its name, then the box goes. Only the first answer
  // counts: the box's destruction waits for the end of the frame.
  void Action(BoxButton* button);
  // The back key: answers as the set's refusal button.
  bool back() override;
  void onDestroy() override;

  // The resource name of a set ("BoxPlain", "BoxYesNo") and its members by name.
  template <class T>
  static std::string resourceName();
  template <class T>
  static std::optional<T> member(std::string_view name);
  // The button the back key stands for.
  template <class T>
  static std::string backAnswer();

 private:
  static Box* create(const std::string& resource, const std::string& text, bool withSex);
  void answer(const std::string& button);
  void takeInputs(SwapScene* root);
  void giveInputsBack();
  bool closed_ = false;
  std::string backAnswer_;
  engine::Ref<BackStack> backStack_;  // the stack the box is on
  // The scene's touch inputs as they were when the box came up.
  engine::Ref<InputStack> inputs_;
  bool wasExclusive_ = false;
  std::vector<engine::Ref<InputObject>> previousExclusive_;
  bool previousBackWithBack_ = true;
  bool inputsTaken_ = false;
};

// A button of a box: a click of the canvas button on its object reports it to the box among its parents.
class BoxButton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BoxButton>& b);
  void Click();
  void awake() override;
  void onDestroy() override;

 private:
  int listener_ = 0;
  engine::Ref<engine::Button> button_;
};

template <>
inline std::string Box::resourceName<Box::Plain>() {
  return "BoxPlain";
}
template <>
inline std::string Box::resourceName<Box::YesNo>() {
  return "BoxYesNo";
}

template <>
inline std::string Box::backAnswer<Box::Plain>() {
  return "Exit";
}
template <>
inline std::string Box::backAnswer<Box::YesNo>() {
  return "No";
}

template <>
inline std::optional<Box::Plain> Box::member<Box::Plain>(std::string_view name) {
  if (name == "Exit") return Plain::Exit;
  return std::nullopt;
}
template <>
inline std::optional<Box::YesNo> Box::member<Box::YesNo>(std::string_view name) {
  if (name == "Yes") return YesNo::Yes;
  if (name == "No") return YesNo::No;
  return std::nullopt;
}

void reportUnknownBoxButton(const std::string& resource, std::string_view button);

template <class T>
void Box::Show(const std::string& text, bool withSex, std::function<void(T)> callback) {
  const std::string resource = resourceName<T>();
  Box* box = create(resource, text, withSex);
  if (!box) return;
  box->backAnswer_ = backAnswer<T>();
  if (!callback) return;
  box->callback = [callback, resource](const std::string& name) {
    if (auto m = member<T>(name)) callback(*m);
    else reportUnknownBoxButton(resource, name);
  };
}

}  // namespace game
