/*
 * Shows a gallery picture through a movable window of texture coordinates; the picture itself is
 * never altered. SetupImageFromName remembers the old choice, loads the new picture and has
 * position() work out the crop and the finger scale. From then on pan and zoom are the state that
 * gestures change, and redraw() turns them into the window. Pointer drags, scrolling and the
 * two-finger pinch share beginMove, move and zoomBy, while the public operations first pass
 * through setup(), which ends a running pinch.
 */
#include "baby/position_photo.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/preferences.h"
#include "engine/render/texture.h"
#include "engine/services/gallery.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "scene/updater.h"

namespace game {

namespace {
constexpr int kMaxPictureSize = 512;
}

void PositionPhoto::describe(engine::TypeBuilder<PositionPhoto>& b) {
  b.field("emptyTrigger", &PositionPhoto::emptyTrigger)
      .field("withPhotoTrigger", &PositionPhoto::withPhotoTrigger)
      .field("waitingConfirmTrigger", &PositionPhoto::waitingConfirmTrigger)
      .field("clickedBoolean", &PositionPhoto::clickedBoolean)
      .field("maxZoom", &PositionPhoto::maxZoom)
      .field("opened", &PositionPhoto::opened)
      .field("currentPath", &PositionPhoto::currentPath)
      .field("zoom", &PositionPhoto::zoom)
      .field("pan", &PositionPhoto::pan)
      .method("Opened", &PositionPhoto::setOpened)
      .method("WhenOpening", &PositionPhoto::WhenOpening)
      .method("PickImage", &PositionPhoto::PickImage)
      .method("ImageCallback", &PositionPhoto::ImageCallback)
      .method("Confirm", &PositionPhoto::Confirm)
      .method("Cancel", &PositionPhoto::Cancel)
      .method("Erase", &PositionPhoto::Erase);
}

void PositionPhoto::awake() {
  if (CallAtEndOfFrame* calls = getComponent<CallAtEndOfFrame>())
    endOfFrameListener_ = calls->onEndOfFrame.listeners.add([this] { atEndOfFrame(); });
  else
    engine::Log::error("PositionPhoto on " + object().path() +
                       ": no CallAtEndOfFrame on the object; the saved picture is not shown on opening");
}

// The listener captures a bare `this`, so it has to be removed before the frame goes away. The id
// stays at -1 when awake found no CallAtEndOfFrame.
void PositionPhoto::onDestroy() {
  if (endOfFrameListener_ < 0) return;
  if (CallAtEndOfFrame* calls = getComponent<CallAtEndOfFrame>())
    calls->onEndOfFrame.listeners.remove(endOfFrameListener_);
}

// Clearing isPinching while two fingers are still down does not lose the gesture: the next update
// starts a new pinch from their current places.
void PositionPhoto::setup() {
  isPinching = false;
  if (!frameAnimator) frameAnimator = object().getComponentInParent<engine::Animator>(true);
  if (!image) image = getComponent<engine::RawImage>();
}

void PositionPhoto::trigger(const std::string& name) {
  if (engine::Animator* a = frameAnimator.get()) a->setTrigger(name);
}

void PositionPhoto::setClicked(bool value) {
  if (engine::Animator* a = frameAnimator.get()) a->setBool(clickedBoolean, value);
}

// ---- Opening and the saved choice ----

void PositionPhoto::setOpened(bool value) {
  opened = value;
  if (opened) callAtEndOfFrame = 2;
}

void PositionPhoto::atEndOfFrame() {
  if (callAtEndOfFrame <= 0) return;
  // Counts 2, 1, 0: the first call after opening only decrements, the second restores. At 0 or
  // below the countdown is idle until the frame is opened again.
  if (--callAtEndOfFrame > 0) return;
  engine::Preferences& prefs = world().preferences();
  if (!prefs.hasKey(kPathKey)) return;
  const std::string path = prefs.getString(kPathKey);
  const engine::Vec2 savedPan{prefs.getFloat(kPanXKey), prefs.getFloat(kPanYKey)};
  const float savedZoom = prefs.getFloat(kZoomKey, 1);
  // Loading resets pan and zoom to the centred view, so the saved values may be applied only
  // afterwards, followed by a redraw of their own.
  SetupImageFromName(path);
  pan = savedPan;
  zoom = savedZoom;
  redraw();
}

void PositionPhoto::PickImage() {
  setup();
  // The answer may come after this frame is destroyed. The handle then gives null and the answer
  // is dropped, as is one without a path.
  engine::Ref<PositionPhoto> self(this);
  world().service<engine::Gallery>().pickImage([self](std::optional<std::string> path) {
    if (PositionPhoto* frame = self.get(); frame && path) frame->ImageCallback(*path);
  });
}

void PositionPhoto::ImageCallback(const std::string& path) {
  setup();
  if (!opened || path.empty()) return;
  SetupImageFromName(path);
  // SetupImageFromName ends by setting the trigger of a confirmed picture. It is withdrawn here so
  // that it cannot carry the animator past the waiting state.
  if (engine::Animator* a = frameAnimator.get()) a->resetTrigger(withPhotoTrigger);
  trigger(waitingConfirmTrigger);
}

void PositionPhoto::Confirm() {
  setup();
  engine::Preferences& prefs = world().preferences();
  // The path key alone marks that a choice is saved: atEndOfFrame tests no other key, and Erase
  // and Reset delete just this one. Pan and zoom left from an older choice are harmless because
  // they are rewritten here together with the path.
  prefs.setString(kPathKey, currentPath);
  prefs.setFloat(kPanXKey, pan.x);
  prefs.setFloat(kPanYKey, pan.y);
  prefs.setFloat(kZoomKey, zoom);
  trigger(withPhotoTrigger);
}

void PositionPhoto::Cancel() {
  setup();
  // An empty previous path means that the rejected picture was the first one, so there is nothing
  // to return to and the saved path is deleted too. Otherwise the preferences are left as they
  // were.
  if (previousPath.empty()) {
    Erase();
    return;
  }
  // SetupImageFromName makes the current choice the previous one: keep the one to go back to first.
  const std::string path = previousPath;
  const engine::Vec2 backPan = previousPan;
  const float backZoom = previousZoom;
  SetupImageFromName(path, backPan, backZoom);
}

void PositionPhoto::Erase() {
  setup();
  world().preferences().deleteKey(kPathKey);
  // The erased picture is no longer the current one either, so a later Cancel cannot bring it back.
  currentPath.clear();
  pan = {0, 0};
  zoom = 1;
  trigger(emptyTrigger);
}

void PositionPhoto::Reset(engine::World& world) { world.preferences().deleteKey(kPathKey); }

// ---- The picture ----

void PositionPhoto::SetupImageFromName(const std::string& path) {
  setup();
  // The old choice must be copied before the lines below overwrite it; Cancel relies on path, pan
  // and zoom belonging to the same picture.
  previousPath = currentPath;
  previousPan = pan;
  previousZoom = zoom;
  currentPath = path;
  baseImage = world().service<engine::Gallery>().loadImage(path, kMaxPictureSize);
  pan = {0, 0};
  zoom = 1;
  position();
  trigger(withPhotoTrigger);
}

void PositionPhoto::SetupImageFromName(const std::string& path, engine::Vec2 withPan, float withZoom) {
  SetupImageFromName(path);
  zoom = withZoom;
  pan = withPan;
  redraw();
}

// Measures the frame on the screen, derives the drag scale and the crop from it, then puts the
// picture on the raw image. A frame with no area keeps its former scale and crop, which avoids a
// division by zero; without a picture the crop is kept as well.
void PositionPhoto::position() {
  engine::RectTransform* rect = getComponent<engine::RectTransform>();
  if (rect) {
    const engine::Camera* camera = rect->eventCamera();
    const std::array<engine::Vec3, 4> world = rect->getWorldCorners();
    std::array<engine::Vec2, 4> s;  // lower left, upper left, upper right, lower right
    for (std::size_t i = 0; i < 4; ++i) s[i] = engine::RectTransform::worldToScreenPoint(camera, world[i]);
    // Sums of opposite edges, so w and h are twice the frame's average width and height. A frame
    // 200 pixels wide gives w = 400. The crop below is unaffected, since it depends only on the
    // ratio of the two.
    const float w = glm::length(s[2] - s[1]) + glm::length(s[3] - s[0]);
    const float h = glm::length(s[1] - s[0]) + glm::length(s[2] - s[3]);
    const engine::Transform& t = object().transform();
    if (w > 0 && h > 0) {
      // The world's up and right axes are expressed in the frame's own axes, so on a frame rolled
      // by a quarter turn a vertical finger motion moves the picture along its own horizontal
      // axis.
      dragMovementUp = engine::Vec2(t.inverseTransformDirection({0, 1, 0})) / h;
      dragMovementRight = engine::Vec2(t.inverseTransformDirection({1, 0, 0})) / w;
    }
    if (baseImage && w > 0 && h > 0) {
      // The side on which the picture is relatively longer gets cropped. A 512 x 256 picture in a
      // square frame of 100 pixels has rw = 2.56 and rh = 1.28, so size is (0.5, 1) and the window
      // starts at (0.25, 0): the middle half of the width at full height.
      const float rw = static_cast<float>(baseImage->width()) / w;
      const float rh = static_cast<float>(baseImage->height()) / h;
      const engine::Vec2 size = rw >= rh ? engine::Vec2(rh / rw, 1) : engine::Vec2(1, rw / rh);
      uvRect = {(1 - size.x) / 2, (1 - size.y) / 2, size.x, size.y};
    }
  }
  setClicked(false);
  trigger(waitingConfirmTrigger);
  if (engine::RawImage* raw = image.get()) raw->texture = baseImage;  // the previous picture goes with it
  redraw();
}

// Zooming in shrinks the window: a crop of (0.5, 1) at zoom 2 shows (0.25, 0.5) of the picture.
// Zoom must therefore never be 0.
engine::Vec2 PositionPhoto::shownSize() const { return engine::Vec2(uvRect.width, uvRect.height) / zoom; }

void PositionPhoto::redraw() {
  engine::RawImage* raw = image.get();
  if (!raw) return;
  const engine::Vec2 size = shownSize();
  // Pan 0 means centred. A window of (0.25, 0.5) with pan (0.1, 0) starts at (0.375 + 0.1, 0.25).
  const engine::Vec2 start = (engine::Vec2(1) - size) * 0.5f + pan;
  raw->uvRect = {start.x, start.y, size.x, size.y};
}

void PositionPhoto::panLimit() {
  // Keeps the window inside the picture. A window of (0.25, 0.5) leaves pan 0.375 each way across
  // and 0.25 up and down; a side shown in full leaves no room at all.
  const engine::Vec2 limit = (engine::Vec2(1) - shownSize()) / 2.0f;
  pan = glm::clamp(pan, -limit, limit);
}

// ---- Moving and zooming ----

void PositionPhoto::beginMove() {
  startingPan = pan;
  panDelta = {0, 0};
  setClicked(true);
}

void PositionPhoto::endMove() { setClicked(false); }

void PositionPhoto::move(engine::Vec2 delta) {
  // Subtracted because the window moves against the finger for the picture to follow it, and
  // divided by zoom because a closer view covers less of the picture per pixel.
  panDelta -= (delta.x * dragMovementRight + delta.y * dragMovementUp) / zoom;
  // Only pan is clamped, not panDelta. A finger that goes 50 pixels past the limit has to come
  // back those 50 pixels before the picture moves again.
  pan = startingPan + panDelta;
  panLimit();
  redraw();
}

void PositionPhoto::zoomBy(float delta, bool multiplicative) {
  // Requires maxZoom of at least 1, since std::clamp is undefined when its bounds are reversed. At
  // maxZoom 16, zoom 15 plus 2 gives 16.
  zoom = std::clamp(multiplicative ? zoom * delta : zoom + delta, 1.0f, maxZoom);
  // Zooming out widens the window and so narrows the room for pan; without this the window could
  // reach past the picture's edge.
  panLimit();
  redraw();
}

void PositionPhoto::Resize(float delta, bool multiplicative) {
  setup();
  zoomBy(delta, multiplicative);
}

void PositionPhoto::Drag(engine::Vec2 delta) {
  setup();
  move(delta);
}

// The pointer drags of the fingers of a pinch are the pinch's: taking them as one-finger drags would end the
// pinch (through setup) every frame, and it would never zoom.
bool PositionPhoto::twoFingers() const { return world().service<engine::Input>().touchCount() >= 2 || isPinching; }

void PositionPhoto::onBeginDrag(engine::PointerEventData&) {
  if (twoFingers()) return;
  setup();
  beginMove();
}

void PositionPhoto::onDrag(engine::PointerEventData& data) {
  if (!twoFingers()) Drag(data.delta);
}

void PositionPhoto::onEndDrag(engine::PointerEventData&) {
  if (twoFingers()) return;
  setup();
  endMove();
}

// Scrolling adds to the zoom, so one unit of scroll is one whole zoom step, whereas the pinch
// multiplies.
void PositionPhoto::onScroll(engine::PointerEventData& data) { Resize(data.scrollDelta.y, false); }

// The pinch works on the run-time state directly: going through setup() would end it every frame.
void PositionPhoto::update() { pinch(); }

namespace {
// The fingers on the screen this frame: a finger lifted in this frame no longer counts.
std::vector<engine::Vec2> fingersDown(const engine::Input& input) {
  std::vector<engine::Vec2> out;
  for (const engine::Touch& t : input.touches())
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Cancelled) out.push_back(t.position);
  return out;
}
}  // namespace

void PositionPhoto::pinch() {
  const std::vector<engine::Vec2> fingers = fingersDown(world().service<engine::Input>());
  if (fingers.size() == 2) {
    const engine::Vec2 a = fingers[0], b = fingers[1];
    const float distance = glm::length(a - b);
    const engine::Vec2 center = (a + b) * 0.5f;
    // The first frame with two fingers only records a baseline. Both fingers must lie inside the
    // frame; the answer is kept for the whole pinch, so one begun outside stays ignored even if
    // the fingers slide in.
    if (!isPinching) {
      isPinching = true;
      const engine::RectTransform* rect = getComponent<engine::RectTransform>();
      const engine::Camera* camera = rect ? rect->eventCamera() : nullptr;
      isValid = rect && rect->contains(a, camera) && rect->contains(b, camera);
      if (isValid) {
        // setup() is not called here, so the animator is looked up directly for the Clicked flag
        // that beginMove sets.
        if (!frameAnimator) frameAnimator = object().getComponentInParent<engine::Animator>(true);
        beginMove();
        currentDistance = distance;
        currentCenter = center;
      }
      return;
    }
    if (!isValid) return;
    // Unlike a one-finger drag, the pinch starts its motion anew each frame, so movement beyond
    // the limit is not stored up and each step is scaled by the zoom of that moment.
    startingPan = pan;
    panDelta = {0, 0};
    move((center - currentCenter) * 0.5f);
    // Zoom follows the ratio of the distances: fingers going from 100 to 150 pixels apart multiply
    // it by 1.5. The guard covers fingers that were on the same point.
    if (currentDistance > 0) zoomBy(distance / currentDistance, true);
    currentDistance = distance;
    currentCenter = center;
    return;
  }
  // Any finger count other than two ends the pinch, a third finger included. endMove is called
  // only for a pinch that had called beginMove.
  if (isPinching && isValid) endMove();
  isPinching = false;
  isValid = fingers.empty();
}

}  // namespace game
