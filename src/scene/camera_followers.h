#pragma once
// Small camera and orientation components. Those that follow or face something act at the end of each frame
// (late update), after what they follow has moved.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {
class Camera;
class Collider;
class Renderer;
}  // namespace engine

namespace game {

// Copies the lens of `cameraToCopy` (field of view, clip planes, orthographic size and flag, viewport) to the
// camera on its own object, at creation and every frame.
class CopyCamera : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CopyCamera>& b);
  engine::Ref<engine::Camera> cameraToCopy;
  void awake() override { copy(); }
  void lateUpdate() override { copy(); }

 private:
  void copy();
};

// Keeps a camera inside the collider on its own object: each frame the camera goes back to its rest position
// and then to the collider's point closest to it. The camera is switched on while the component is enabled.
class CameraSpringInCollider : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CameraSpringInCollider>& b);
  std::string cameraTag = "MainCamera";  // the first camera below with this tag; empty: refCamera
  engine::Ref<engine::Camera> refCamera;

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Collider> collider_;
  engine::Vec3 rest_{0};
};

// Plays the next clip of `animations` on its own object's clip animation after every touch (finger down,
// then all fingers up). The first clip played is entry 1, then 2, and so on round the list.
class CameraToga : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CameraToga>& b);
  std::vector<std::string> animations;
  void start() override;

 private:
  engine::Routine cycle();
  int index_ = 0;
};

// Faces the camera while turning only about its own up axis.
class LookAtCamera : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LookAtCamera>& b);
  struct CameraPerLayers {
    int layer = 0;
    std::string cameraTag;
  };
  std::string cameraTag;  // empty: the main camera
  std::vector<CameraPerLayers> cameraTags;
  engine::Vec3 up{0, 1, 0};
  engine::Vec3 lookAt{0, 0, 1};  // the local axis turned toward the camera

  void start() override;
  void lateUpdate() override;

 private:
  engine::Object* camera() const;
  std::string tag_;
};

// Turns its object to look at `lookAt` with world up `up`; `reverse` flips it (w = -1), `onlyAtStart` does it
// once.
class LookAt : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LookAt>& b);
  engine::Ref<engine::Object> lookAt;
  engine::Vec3 up{0, 1, 0};
  bool onlyAtStart = false;
  bool reverse = false;
  void lateUpdate() override;
};

// World rotation = Euler(rotation) × the look from itself to `lookAt` with up toward `lookAtUp` ×
// Euler(correctionRotation).
class RotatedLookAt : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RotatedLookAt>& b);
  engine::Ref<engine::Object> lookAt;
  engine::Ref<engine::Object> lookAtUp;
  engine::Vec3 rotation{0};
  engine::Vec3 correctionRotation{0};
  bool onlyAtStart = false;
  void lateUpdate() override;
};

// Turns its object to look at `lookAt` (the main camera when unset, found on first use).
class Billboard : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Billboard>& b);
  engine::Ref<engine::Object> lookAt;
  void lateUpdate() override;
};

// Spins about its own axes by `eulerAngles` degrees a second, from the identity at each enabling.
class RotateObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RotateObject>& b);
  engine::Vec3 eulerAngles{0, 10, 0};
  void onEnable() override;
  void update() override;
};

// Stays at `baseObject`'s position plus `delta`.
class FollowPosition : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FollowPosition>& b);
  engine::Ref<engine::Object> baseObject;
  engine::Vec3 delta{0};
  void lateUpdate() override;
};

// Its renderers are enabled while it is enabled.
class FollowEnabling : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FollowEnabling>& b);
  std::vector<engine::Ref<engine::Renderer>> behaviours;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::LookAtCamera::CameraPerLayers> {
  static bool read(const Json& j, game::LookAtCamera::CameraPerLayers& v, LoadContext& ctx);
  static void copy(const game::LookAtCamera::CameraPerLayers& src, game::LookAtCamera::CameraPerLayers& dst,
                   CloneContext&) {
    dst = src;
  }
};
}  // namespace engine
