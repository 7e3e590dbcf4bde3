#pragma once
// The touches on an open object viewer: a tap chooses the item at the centre and closes the viewer, a swipe
// steps the carousel, a drag turns the item (or pans a configured object) and a pinch zooms it.
#include "controls/editor_event.h"
#include "engine/maths.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "input/drag_gesture.h"
#include "input/swipe_gesture.h"
#include "input/touch_gesture.h"
#include "input/two_fingers_gestures.h"

namespace game {

class ObjectViewer;

class ObjectViewerInput : public engine::Behaviour,
                          public TouchGesture::ITouchGesture,
                          public SwipeGesture::ISwipeGesture,
                          public FollowingGesture::IDragGesture,
                          public TwoFingersGestures::ITwoFingersGestures {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectViewerInput>& b);

  engine::Ref<ObjectViewer> viewer;                              // the one on this object when unset
  bool blocked = true;                                           // the viewer switches it
  float horizontalDragPower = 0.01f, verticalDragPower = 0.01f;  // degrees of turn per pixel of drag
  float zoomPower = 1;
  float maxZoom = 60;  // a multiple of the base size
  float minimumSwipeDotProduct = 0.8f;
  float swipeTime = 1;
  bool swipeLeftOnly = false;
  bool hideObjectsAfterSwipe = false;
  bool hideAllAfterSwipe = false;
  bool playAudioInContraction = true;
  bool retractOnAct = true;
  bool swipeEnabled = true;  // the diaper change turns swipes off while it runs
  EditorEvent<> executeOnActImmediately;
  engine::Ref<engine::Object> moveWithDrag;    // panned by drags instead of turning the item
  engine::Ref<engine::Camera> moveCamera;      // the pan's camera; the main camera when unset
  engine::Ref<engine::BoxCollider> movingBox;  // how far it has grown limits the pan

  // Run time.
  bool acted = false;  // a selecting tap happened in this opening (cleared by each opening)
  float baseZoom = 0;
  engine::Vec3 baseSize{0};
  float baseSizeX = 0, baseSizeY = 0;  // the moving box's extents at the first pan
  float baseSizeMove = 0;              // the length of its world scale then

  // A tap: chooses the centred item.
  void act() override;
  // A swipe: one step, Left unless the flick runs clearly rightwards.
  void swipe(engine::Vec2 direction) override;
  // A drag: turns the current item from its pose at the drag's start.
  void drag(const FollowingGesture::DragInfo& info) override;
  // A pinch: zooms the current item between its base size and maxZoom times it.
  void rotoScale(const TwoFingersGestures::RotoScaleInfo& info) override;
  // The current item's scale becomes the zoom base.
  void setZoom();

  void awake() override;
  void onEnable() override;

 private:
  void takePanBases();
  void clampPan();
  bool panBases_ = false;
  engine::Vec3 panStart_{0};
  ObjectViewer* theViewer();
  engine::Quat startRotation_ = engine::maths::identity();
  float startZoom_ = 0;
};

}  // namespace game
