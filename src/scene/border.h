#pragma once
// A border of a fixed width in screen pixels around a set of models: each model gets a companion mesh made
// from a template (typically drawn behind the model), whose triangles are pushed outward on screen, as seen
// through a camera. Rigid companions are inflated once at start and then only follow their model's pose;
// skinned ones are re-baked and re-inflated at the end of every frame while the border is shown. The border
// hides itself right after start; enabling the component shows it, disabling hides it.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"

namespace game {

class Border : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Border>& b);

  // One companion: `mesh` is its mesh holder.
  class Child {
   public:
    virtual ~Child() = default;
    engine::Ref<engine::MeshFilter> mesh;
    virtual void update(Border&) {}
    // The companion takes c's world position, local scale and world rotation.
    void updatePosition(engine::Component& c);
  };
  // A rigid model: the companion follows the pose of the model's mesh holder.
  class ChildFilter : public Child {
   public:
    engine::Ref<engine::MeshFilter> filter;
    void update(Border& b) override;
  };
  // A skinned model: the companion is re-baked from the renderer's current pose and inflated again.
  class ChildSkinned : public Child {
   public:
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    void update(Border& b) override;
  };

  std::vector<engine::Ref<engine::Renderer>> meshes;
  std::shared_ptr<engine::TemplateResource> borderTemplate;
  engine::Ref<engine::Camera> borderCamera;
  float pixels = 5;
  std::vector<std::unique_ptr<Child>> children;

  // A companion of r from the template, at r's world pose, under this object, holding a new empty mesh; null
  // (and an error line) when it cannot be made.
  engine::MeshFilter* createMesh(engine::Component& r);
  // Pushes every triangle of h's mesh outward from its centre on screen by `pixels`, in index order; the
  // moves add up (a shared corner moves once per triangle).
  void updateMesh(engine::MeshFilter& h);

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void showCompanions(bool shown);
  bool built_ = false;
  bool cameraReported_ = false;
};

}  // namespace game
