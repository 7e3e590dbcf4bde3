#pragma once
// The photo frame of the room: shows a picture chosen from the phone's gallery on the raw image of its
// object. The player pans it with one finger and zooms it with two (or a scroll wheel) inside the frame,
// then confirms or cancels; the confirmed choice lives in four preferences and is shown again each time the
// frame opens (at the second end of frame after opening). The frame's animator shows Empty, WaitingConfirm
// (a new picture being positioned) and WithPhoto (a confirmed one); Clicked is true while a finger moves it.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"

namespace engine {
class Animator;
class RawImage;
class Texture2D;
class World;
}  // namespace engine

namespace game {

class PositionPhoto : public engine::Behaviour,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IScrollHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PositionPhoto>& b);

  // The preferences that hold the confirmed choice.
  static constexpr const char* kPathKey = "photoFramePath";
  static constexpr const char* kPanXKey = "photoFramePanX";
  static constexpr const char* kPanYKey = "photoFramePanY";
  static constexpr const char* kZoomKey = "photoFrameZoom";

  // Configured.
  std::string emptyTrigger = "Empty";
  std::string withPhotoTrigger = "WithPhoto";
  std::string waitingConfirmTrigger = "WaitingConfirm";
  std::string clickedBoolean = "Clicked";
  float maxZoom = 16;

  // Run time.
  bool opened = false;
  std::shared_ptr<engine::Texture2D> baseImage;
  engine::Rect uvRect{0, 0, 1, 1};  // the part of the picture that fills the frame at zoom 1
  float zoom = 1;
  engine::Vec2 pan{0};  // offset of the shown part, in picture units
  engine::Ref<engine::Animator> frameAnimator;
  engine::Ref<engine::RawImage> image;
  engine::Vec2 dragMovementUp{0}, dragMovementRight{0};  // picture units per screen pixel of finger motion
  engine::Vec2 startingPan{0}, panDelta{0};
  std::string currentPath, previousPath;
  engine::Vec2 previousPan{0};
  float previousZoom = 1;
  bool isPinching = false, isValid = false;
  float currentDistance = 0;
  engine::Vec2 currentCenter{0};
  int callAtEndOfFrame = -1;  // end-of-frame calls left before the saved picture is restored

  bool Opened() const { return opened; }
  // Opening schedules the restore of the saved picture.
  void setOpened(bool value);
  void WhenOpening() { setOpened(true); }

  // Asks the gallery for a picture; the answer goes to ImageCallback.
  void PickImage();
  // The gallery's answer: only while open, and only with a path.
  void ImageCallback(const std::string& path);
  // Keeps the current choice in the preferences.
  void Confirm();
  // Goes back to the picture before the last choice, or empties the frame when there was none.
  void Cancel();
  // Forgets the saved and the current picture.
  void Erase();
  // Forgets the saved picture (a new game).
  static void Reset(engine::World& world);

  void SetupImageFromName(const std::string& path);
  void SetupImageFromName(const std::string& path, engine::Vec2 withPan, float withZoom);
  // Zooms by `delta` (times it when multiplicative), within 1..maxZoom.
  void Resize(float delta, bool multiplicative);
  // Moves the picture by a finger motion of `delta` screen pixels.
  void Drag(engine::Vec2 delta);

  void onBeginDrag(engine::PointerEventData& data) override;
  void onDrag(engine::PointerEventData& data) override;
  void onEndDrag(engine::PointerEventData& data) override;
  void onScroll(engine::PointerEventData& data) override;

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  // Before every operation: the pinch ends; the animator and the raw image are found on first use.
  void setup();
  void atEndOfFrame();
  void position();
  void redraw();
  void panLimit();
  engine::Vec2 shownSize() const;
  void beginMove();
  void endMove();
  void move(engine::Vec2 delta);
  void zoomBy(float delta, bool multiplicative);
  void pinch();
  bool twoFingers() const;
  void trigger(const std::string& name);
  void setClicked(bool value);

  int endOfFrameListener_ = -1;
};

}  // namespace game
