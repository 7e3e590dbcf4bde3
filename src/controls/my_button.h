#pragma once
// The picture button of the room scenes and the item bars: a screen-space picture with a normal and a
// pressed image, a pixel position, a touch rectangle kept in the rectangular drop area on the same object,
// and timed fades between an active, an inactive and a dragged look. Inputs drive it; it reads no touches.
// On screen-space pictures alpha 0.5 is the full look.
#include <memory>
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/message.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"

namespace game {

class DropAreaRect;
class InputController;

class MyButton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MyButton>& b);

  // Sent with the drag messages: the dragged button's object and its new position in pixels.
  struct DragInfo : engine::MessagePayload {
    engine::Ref<engine::Object> button;
    engine::Vec2 position{0};
  };

  std::shared_ptr<engine::Texture> normalImage;
  std::shared_ptr<engine::Texture> pressedImage;
  float fadeTime = 0.5f;              // seconds of a fade when no time is given
  float inactiveTransparence = 0.5f;  // the inactive look is this x 0.5 on the alpha scale
  float dragTransparence = 0.5f;      // the dragged look is this x 0.5
  float sizeFactor = 1;               // scale applied to the icon rectangle
  bool activable = true;              // a drop of this button makes it the bar's active button
  float padding = 0.1f;               // the touch rectangle grows by this fraction in width and height
  bool startActivated = true;         // the object's active flag at creation
  engine::Ref<MyButton> copyButton;   // a button whose rectangles this one copies
  std::vector<engine::Ref<InputController>> skipEnabling;       // left alone by inputEnabled
  std::vector<engine::Ref<engine::Behaviour>> disableOnAction;  // switched off whenever the pressed state is set
  EditorEvent<> OnClick;                                        // raised on every click of the button's input

  bool pressed = false;
  bool endActivation = false;  // a fade has finished

  // Pixels: x and y of the viewport position times the screen size, z as is.
  engine::Vec3 position() const;
  void setPosition(engine::Vec3 p);
  engine::Vec3 localPosition() const;
  void setLocalPosition(engine::Vec3 p);
  engine::Rect size() const;  // the picture's pixel inset
  engine::Rect touchSize() const { return touchSize_; }
  engine::Rect area() const;  // the touch rectangle moved to the position
  void resizeIcon(engine::Rect r);
  void resizeTouchSizeIcon(engine::Rect r);
  void forceSetupNow();

  // Sets `pressed` and shows the matching picture; switches off every behaviour of disableOnAction.
  void pressIcon(bool press);
  void unpressIcon();
  void activate(bool a);
  // Switch the picture off or on; the object and its inputs are left alone.
  void hide(bool h);
  void show(bool s) { hide(!s); }
  // Sets the enabled flag of every input controller on the object, except those of skipEnabling.
  void inputEnabled(bool enable);

  // Fades to the active or the inactive look over fadeTime, over `time` seconds, or at once (fast). Fading
  // out to the inactive look disables the inputs at its start; only the end of a fade in enables them again.
  void setActive() { setActive(fadeTime); }
  void setActive(float time) { doActivation(true, time, true); }
  void setInactive() { setInactive(fadeTime); }
  void setInactive(float time) { doActivation(false, time, true); }
  void fastSetActive() { setActive(0); }
  void fastSetInactive() { setInactive(0); }
  // Fades to the dragged look and back to the active look; -1 means fadeTime.
  void startDrag(float time = -1) { doActivation(false, time < 0 ? fadeTime : time, false); }
  void stopDrag(float time = -1) { doActivation(true, time < 0 ? fadeTime : time, false); }
  bool skipTransparence() const { return skipTransparence_; }
  void setSkipTransparence(bool skip);
  // The look on the alpha scale, once known (read from the picture at the first fade).
  float transparency() const { return transparency_; }

  engine::ScreenPicture* picture() const { return picture_.get(); }
  void awake() override;
  // The first time active: the rectangles of copyButton are copied.
  void start() override;
  // A fade cut short by deactivation ends at its resting look.
  void onDisable() override;

 private:
  void doActivation(bool toActive, float time, bool inactiveKind);
  engine::Routine activation(bool toActive, float time, bool inactiveKind);
  // The end of a fade: the look at its target, the inputs enabled after a fade in, endActivation set.
  void endFade(bool toActive, float target);
  void writeAlpha();
  void updateTouchRect();
  void showImage(bool pressedImage);

  engine::Ref<engine::ScreenPicture> picture_;
  engine::Ref<DropAreaRect> dropArea_;
  engine::Rect touchSize_;
  engine::Rect iconSize_;
  float transparency_ = 0.5f;
  bool transparencyKnown_ = false;
  bool fading_ = false;
  bool fadeToActive_ = true;
  float fadeTarget_ = 0.5f;
  bool skipTransparence_ = false;
  bool firstTime_ = true;
};

}  // namespace game
