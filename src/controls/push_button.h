#pragma once
// Menu push buttons fed by drag events (a tap is a drag that starts and ends on the button): the button
// grows while a finger is on it and sends "ActionSelected" to its own object when released on it.
// PushableGUI is a screen-space picture; resizeText a 3D text whose rendered bounds make the touch rectangle.
// Both keep their touch rectangle, enlarged by pads, in the rectangular drop area on the same object.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "input/following_gesture.h"

namespace game {

class DropArea;
class DropAreaRect;

// The pressing shared by both kinds: one drag step, its end position in pixels.
class PushButtonBase : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PushButtonBase>& b);
  float resizeFactor = 0.2f;                                   // grows to 1 + this while pressed
  float resizeTime = 0.2f;                                     // seconds to grow or shrink fully
  float leftPad = 5, topPad = 5, rightPad = 5, bottomPad = 5;  // pixels added on each side
  engine::Ref<engine::Camera> referenceCamera;
  float scalePadWithHeight = 0;

  // The drag step: grows while the finger is on the button, shrinks otherwise; the last step on the button
  // sends "ActionSelected" to this object.
  void dragStep(engine::Vec2 endPosition, bool first, bool last);
  // The drag target: every report but a ping is a drag step.
  void drag(const FollowingGesture::DragInfo& info) override;
  engine::Rect touchRect() const { return touchRect_; }
  bool updated() const { return updated_; }
  // Recomputes the touch rectangle (again on the next frame unless fast).
  virtual void generateRect(bool fast) = 0;
  void generateRectMessage() { generateRect(false); }

 protected:
  virtual bool onButton(engine::Vec2 point) const { return touchRect_.contains(point); }
  virtual engine::Routine pressAnimation(bool grow) = 0;
  void storeRect(engine::Rect r);

  engine::Rect touchRect_;
  bool growing_ = false;
  bool updated_ = false;
  engine::Ref<DropAreaRect> dropArea_;
};

class PushableGUI : public PushButtonBase {
 public:
  using Base = PushButtonBase;
  static void describe(engine::TypeBuilder<PushableGUI>& b);
  bool selfSufficient = false;  // fade in when enabled and out when disabled
  float showTime = 1;           // seconds of a fade
  // Switched on at the end of a fade in, off at the start of a fade out.
  std::vector<engine::Ref<engine::Behaviour>> enableWithObject;
  // Switched on at the start of a fade in, off at the start of a fade out.
  std::vector<engine::Ref<engine::Behaviour>> enableWithObjectFast;
  float nextShowTime = -1;  // the duration of the next fades while nextShowCount is positive
  float nextShowCount = 0;  // how many coming fades last nextShowTime
  bool dontShow = false;    // the button refuses to be enabled

  float size = 1;
  // The picture's alpha on the full-strength scale (screen-space pictures show full strength at 0.5).
  float alpha() const;
  void setAlpha(float value);
  void generateRect(bool fast) override;
  void setupPushable();
  // An object viewer opens (the button's state is remembered and it is disabled) or closes (the remembered
  // state comes back).
  void viewerChanged(bool opening);
  // A disable fade is under way: the component stays enabled until it ends.
  bool fading() const { return fading_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  engine::Routine pressAnimation(bool grow) override;

 private:
  engine::Routine regenerateNextFrame();
  engine::Routine fadeRoutine(bool in);
  void show();
  void startFade(bool in);
  void endFadeOut();
  void refuse();
  engine::Vec3 restScale_{1};
  engine::Ref<engine::ScreenPicture> picture_;
  bool fading_ = false;           // a disable fade is under way
  bool enableAfterFade_ = false;  // an enable request came during that fade: show again when it ends
  bool showAtOnce_ = false;       // the object was deactivated: the next enabling skips the fade
  bool refusing_ = false;         // dontShow turned an enabling down: the disable that follows is final
  bool keepingUp_ = false;        // the disable hook re-enabled the button for its fade
  bool enabledBeforeViewer_ = false;
};

// The 3D text button. Enabling it recomputes its touch rectangle from the text's rendered bounds.
class resizeText : public PushButtonBase {
 public:
  using Base = PushButtonBase;
  static void describe(engine::TypeBuilder<resizeText>& b);
  float scalePadWithWidth = 0;
  float maximumWidthRatio = 2;
  std::shared_ptr<engine::Texture> baseImage, pressedImage;
  std::shared_ptr<engine::Sprite> baseSprite, pressedSprite;
  engine::Ref<engine::Renderer> backMesh;  // renderer behind the text
  engine::Ref<engine::Image> backImage;    // canvas image behind the text
  bool updateMesh = true;
  bool updateImage = true;
  bool dontUnselect = false;
  engine::Ref<DropArea> dropArea;  // when set, it decides whether the finger is on the button

  // Recomputes the touch rectangle from the renderer's bounds (again on the next frame unless fast).
  void generateRect(bool fast) override;
  // The pressed back picture when selected (or, with dontUnselect, when fast), else the base one.
  void changeTexture(bool selected, bool fast);

  void onEnable() override { generateRect(false); }
  void update() override;

 protected:
  bool onButton(engine::Vec2 point) const override;
  engine::Routine pressAnimation(bool grow) override;

 private:
  bool regenerate_ = false;
};

}  // namespace game
