#pragma once
// Small components that set up and animate what is drawn: a number faded toward a target, static meshes
// merged at creation, scrolling shader offsets, the time of day fed to an animator, material and texture
// switchers (some only at night), camera snapshots into textures, lighting set-ups and screen-picture helpers.
#include <memory>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/routine.h"

namespace game {

// Moves currentValue toward a target at `speed` units per second, raising onChangeValue with every step.
class CrossFadeFloat : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CrossFadeFloat>& b);
  class FloatEvent : public EditorEvent<float> {};
  FloatEvent onChangeValue;
  float currentValue = 0;
  float speed = 1;
  // Stops the running fade and starts one toward `stop`; nothing is raised when the value is already there.
  void CrossFade(float stop);
  void start() override;

 private:
  engine::Routine fade(float stop);
};

// Merges the meshes below it (its own included) into its own mesh holder at creation; the merged objects
// are deactivated (never its own) and its object goes to the world origin, since the merge is in world space.
class CombineMeshes : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CombineMeshes>&) {}
  void awake() override;
};

// Scrolls three shader phases ("_Offset", "_AnimationNoise", "_AnimationSecondaryNoise") on its renderer's
// own material; each phase is written before it advances, so the shader sees the previous frame's phase.
class AnimateTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimateTexture>& b);
  float speed = 1, noiseSpeed = 0, secondaryNoiseSpeed = 0;
  float offset = 0, offsetNoise = 0, offsetSecondaryNoise = 0;
  std::shared_ptr<engine::Material> material;  // the renderer's own material, taken at start
  void start() override;
  void update() override;
};

// Sets the animator float `parameter` to the device's local time of day as a fraction of a day, every
// `updateTime` seconds.
class MatchTimeOfTheDay : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MatchTimeOfTheDay>& b);
  float updateTime = 60;
  std::string parameter = "TimeOfTheDay";
  void start() override;

 private:
  engine::Routine follow();
};

// At start, zeroes the weight of every listed animator layer and the float parameter of the same name.
class RandomDeformator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RandomDeformator>& b);
  engine::Ref<engine::Animator> animator;
  float standardDeviation = 0.5f;
  std::vector<std::string> parameters;
  void start() override;
};

// Sets the alpha of a material's colour (its renderer's own material when none is configured).
class SetupMaterialAlpha : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupMaterialAlpha>& b);
  std::shared_ptr<engine::Material> material;
  void SetupAlpha(float alpha);
  void SetupAlphaInverted(float alpha) { SetupAlpha(1 - alpha); }
};

// At start gives every listed renderer `material` (with onlyNight: only in a room started at night).
class ChangeMaterial : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeMaterial>& b);
  std::shared_ptr<engine::Material> material;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  bool onlyNight = false;
  void start() override;
};

// At start sets the main texture of every listed renderer's own material (the same night rule).
class ChangeTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeTexture>& b);
  std::shared_ptr<engine::Texture> texture;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  bool onlyNight = false;
  void start() override;
};

// Keeps `image` as the main texture of its renderer's own material, checked at the end of every frame.
class ChangeMaterialImage : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeMaterialImage>& b);
  std::shared_ptr<engine::Texture> image;
  void start() override;
  void lateUpdate() override;

 private:
  std::shared_ptr<engine::Material> material_;
};

// A material for one platform ("Android", "IPhonePlayer", ... as the application object names it).
struct PlatformMaterial {
  std::string platform;
  std::shared_ptr<engine::Material> material;
};

// At creation, the first entry for the running platform gives its material to the renderer.
class ChangeMaterialWithPlatform : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeMaterialWithPlatform>& b);
  std::vector<PlatformMaterial> materials;
  void awake() override;
};

// At start stretches its object's local y scale by the screen's aspect, then asks its hierarchy to lay out
// ("generateRectMessage", then "setupPushable").
class SetupScreenTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupScreenTexture>&) {}
  void start() override;
};

// A row of interface pictures: child i shows lines[i mod count] instead of its own picture.
class BackgroundRowList : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BackgroundRowList>& b);
  std::vector<std::shared_ptr<engine::Sprite>> lines;
  int elementToChange = 0;
  void SetElementToChange(int i) { elementToChange = i; }
  // Replaces the selected entry (an index outside the list is an error line) and lays the row out again.
  void ChangeElement(std::shared_ptr<engine::Sprite> s);
  void onEnable() override;
  // The child list is compared every frame: a child added, removed or moved lays the row out again.
  void lateUpdate() override;

 private:
  void layout();
  std::vector<const engine::Object*> laidOut_;
};

// Copies every descendant's local pose from `model`'s descendant at the same child indices, every frame.
class CopyModel : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CopyModel>& b);
  engine::Ref<engine::Object> model;
  void update() override;
};

// Raises onBecameVisible / onBecameInvisible when its renderer becomes visible to a camera or invisible to all.
class TestVisibility : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TestVisibility>& b);
  EditorEvent<> onBecameVisible, onBecameInvisible;
  void becameVisible() { onBecameVisible.raise(); }
  void becameInvisible() { onBecameInvisible.raise(); }
};

// The emissive colour its renderer gives to global illumination: `color` while enabled, black while not.
class Emission : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Emission>& b);
  engine::Color color = engine::Color::white;
  void onEnable() override;
  void onDisable() override;
};

// At creation switches the quality level to "Room".
class DynamicGISetup : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DynamicGISetup>&) {}
  void awake() override;
};

// At creation reads the scene's light-probe positions and averages them; nothing is changed.
class RecalculateLighting : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RecalculateLighting>&) {}
  void awake() override;
  engine::Vec3 average{0};  // what the last reading gave
  int probes = 0;
};

// At start renders `referenceCamera` once into a new width x height texture and shows it on its renderer.
class GetCameraTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GetCameraTexture>& b);
  engine::Ref<engine::Camera> referenceCamera;
  int width = 256, height = 256;
  std::shared_ptr<engine::RenderTexture> texture;  // the snapshot
  void start() override;
};

// Renders the camera on its object once with a replacement shader into a temporary texture.
class RenderWithMaterialCamera : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RenderWithMaterialCamera>& b);
  std::shared_ptr<engine::Shader> baseShader;
  bool depth = false;
  // Releases the texture of a previous call; null (and an error line) without a camera on its object.
  std::shared_ptr<engine::RenderTexture> getTexture();
  void cleanUp();
  void onDestroy() override { cleanUp(); }

 private:
  std::shared_ptr<engine::RenderTexture> texture_;
};

}  // namespace game

namespace engine {

// Scene data: {"platform": "Android", "material": "NAME"}.
template <>
struct FieldCodec<game::PlatformMaterial> : CopyByValue<game::PlatformMaterial> {
  static bool read(const Json& j, game::PlatformMaterial& v, LoadContext& ctx);
};

// Bound calls of an event with a float argument, read as the other editor events are.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_base_of_v<game::EditorEvent<float>, E>>> {
  static bool read(const Json& j, E& v, LoadContext& ctx) { return game::readBoundCalls(j, v.calls, ctx); }
  static void copy(const E& src, E& dst, CloneContext& ctx) {
    dst.calls = src.calls;
    for (auto& c : dst.calls) c.target = Ref<Object>(ctx.remap(c.target.get()));
  }
};

}  // namespace engine
