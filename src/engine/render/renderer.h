#pragma once
// Renderers: what a camera draws for an object. Every renderer has world bounds and a list of material slots.
// Materials: material() gives the renderer's own copy of its first shared material, made on first access and
// kept (a copy is made again only when another material is put in the slot); changing a shared material
// changes every renderer that uses it; materials() gives a new list of own copies of every slot, which must
// be written back with setMaterials for changes to the list to count.
// Visibility: in the rendering phase, a renderer on a layer some enabled camera draws and whose bounds are in
// that camera's view is visible; onBecameVisible / onBecameInvisible run on a change, and the messages
// "onBecameVisible" / "onBecameInvisible" go to its object. Disabling a visible renderer makes it invisible
// at once (with the hook). Subclasses overriding onEnable or onDisable call the base.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Renderer>& b);
  // The slots as set; data: "materials": ["a", "b"] or "material": "a".
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::shared_ptr<Material> sharedMaterial() const;  // slot 0, null when there are no slots
  void setSharedMaterial(std::shared_ptr<Material> m);
  // The renderer's own copy of slot 0 (a new standard material when the slot is empty).
  std::shared_ptr<Material> material();
  void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
  std::vector<std::shared_ptr<Material>> materials();
  void setMaterials(const std::vector<std::shared_ptr<Material>>& list) { sharedMaterials = list; }

  // World-space box; the base class gives an empty box at the object's position.
  virtual Bounds bounds() const;
  bool isVisible() const { return visible_; }
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  // The colour the software picture paints it with: the first material's colour times its main texture's
  // average colour (white without a material).
  virtual Color paintColor() const;

  void onEnable() override;
  void onDisable() override;
  // Used by the render system.
  void setVisible(bool visible);

 protected:
  // The world box of a local box under this object's transform.
  Bounds toWorld(const Bounds& local) const;

 private:
  bool ownsSlot(size_t i) const;
  bool visible_ = false;
  std::vector<std::weak_ptr<Material>> own_;  // the copies this renderer made
};

// The mesh of an object, drawn by its MeshRenderer.
class MeshFilter : public Component {
 public:
  using Base = Component;
  static void describe(TypeBuilder<MeshFilter>& b);
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
 public:
  using Base = Renderer;
  Bounds bounds() const override;  // the MeshFilter's mesh bounds moved into the world
};

// A mesh moved by bones. The current pose: each vertex moved by its bones' matrices times their bind poses,
// blended by the weights, in the renderer's local space.
class SkinnedMeshRenderer : public Renderer {
 public:
  using Base = Renderer;
  static void describe(TypeBuilder<SkinnedMeshRenderer>& b);
  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<Object>> bones;
  Ref<Object> rootBone;
  // In the root bone's space (the renderer's own without one); an empty box means the mesh's bounds.
  Bounds localBounds;
  // Writes the current pose into `out` (vertices, normals, uv, triangles; no bone data). A vertex whose
  // bones are missing keeps its bind-pose position.
  void bakeMesh(Mesh& out) const;
  Bounds bounds() const override;
};

// A sprite in the object's x-y plane, its pivot at the object's position; flips mirror about the pivot.
class SpriteRenderer : public Renderer {
 public:
  using Base = Renderer;
  static void describe(TypeBuilder<SpriteRenderer>& b);
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;
  Bounds bounds() const override;
  // color times the material's colour (when it has one) times the sprite's average colour.
  Color paintColor() const override;
};

}  // namespace engine
