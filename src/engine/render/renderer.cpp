/*
 * Gives renderers their material slots, world boxes, paint colours and visibility changes.
 * Enabling a renderer enters it in its world's render system; disabling takes it out and then
 * hides it. Private material copies are written into sharedMaterials itself and remembered weakly
 * in own_, so comparing the two tells whether a slot is already private. The bounds overrides
 * build a local box and move it into the world by its corners.
 */
#include "engine/render/renderer.h"

#include <utility>

#include "engine/render/render_codecs.h"
#include "engine/render/render_system.h"
#include "engine/world.h"

namespace engine {
namespace {
// The world box around a local box moved by a matrix.
Bounds transformBounds(const Mat4& m, const Bounds& local) {
  // Moving only the minimum and maximum would go wrong once the matrix rotates: a unit square
  // turned 45 degrees about z becomes about 1.41 wide, which shows only when every corner is
  // moved.
  auto corners = local.corners();
  Vec3 lo = maths::multiplyPoint3x4(m, corners[0]), hi = lo;
  for (const Vec3& c : corners) {
    Vec3 p = maths::multiplyPoint3x4(m, c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::fromMinMax(lo, hi);
}
}  // namespace

// ---- Renderer ----

void Renderer::describe(TypeBuilder<Renderer>& b) {
  b.field("materials", &Renderer::sharedMaterials);
  // "material": one material for the first slot.
  FieldInfo one;
  one.name = "material";
  one.read = [](Component& c, const Json& j, LoadContext& ctx) {
    std::shared_ptr<Material> m;
    // A failed read leaves the slots untouched. A successful one changes slot 0 alone, so further
    // slots set through "materials" stay.
    if (!FieldCodec<std::shared_ptr<Material>>::read(j, m, ctx)) return false;
    static_cast<Renderer&>(c).setSharedMaterial(std::move(m));
    return true;
  };
  one.copy = [](Component&, const Component&, CloneContext&) {};  // "materials" copies the slots
  detail::setField(b.info(), std::move(one));
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
  else sharedMaterials[0] = std::move(m);
}

bool Renderer::ownsSlot(size_t i) const {
  // The null test is needed because an expired entry of own_ locks to null and would otherwise
  // match an empty slot.
  if (i >= sharedMaterials.size() || !sharedMaterials[i]) return false;
  for (auto& w : own_)
    if (w.lock() == sharedMaterials[i]) return true;
  return false;
}

std::shared_ptr<Material> Renderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.emplace_back();
  // Dropping dead entries here keeps own_ from growing as materials are swapped in and copied
  // again.
  std::erase_if(own_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
  if (!ownsSlot(0)) {
    // The copy goes into both own_ and the slot, so the next call finds it there and returns the
    // same material. Another material put in the slot fails the ownsSlot test and is copied in
    // turn.
    auto copy = sharedMaterials[0] ? sharedMaterials[0]->clone() : std::make_shared<Material>();
    if (!sharedMaterials[0]) copy->setName("Default (Instance)");
    own_.push_back(copy);
    sharedMaterials[0] = copy;
  }
  return sharedMaterials[0];
}

// Empty slots stay null here, while material() fills an empty slot 0.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < sharedMaterials.size(); ++i)
    if (sharedMaterials[i] && !ownsSlot(i)) {
      auto copy = sharedMaterials[i]->clone();
      own_.push_back(copy);
      sharedMaterials[i] = copy;
    }
  // Forget the copies no slot holds any more.
  std::erase_if(own_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
  return sharedMaterials;
}

Bounds Renderer::bounds() const { return Bounds{transform().position(), Vec3(0)}; }

Bounds Renderer::toWorld(const Bounds& local) const { return transformBounds(transform().localToWorldMatrix(), local); }

Color Renderer::paintColor() const {
  auto m = sharedMaterial();
  if (!m) return Color::white;
  Color c = m->color();
  if (auto t = m->mainTexture()) c = c * t->averageColor();
  return c;
}

void Renderer::onEnable() { installRender(world()).add(this); }

void Renderer::onDisable() {
  // The renderer leaves the system before its hook runs. For one that was not visible, setVisible
  // returns at once and no hook runs.
  installRender(world()).remove(this);
  setVisible(false);
}

void Renderer::setVisible(bool visible) {
  if (visible == visible_) return;
  // The flag changes before the calls, so isVisible() already gives the new state inside the
  // hooks, and a nested call with the same value ends at the test above.
  visible_ = visible;
  if (visible) {
    world().guardedCall(this, "onBecameVisible", [&] { onBecameVisible(); });
    world().send(&object(), "onBecameVisible");
  } else {
    world().guardedCall(this, "onBecameInvisible", [&] { onBecameInvisible(); });
    world().send(&object(), "onBecameInvisible");
  }
}

// ---- Mesh renderers ----

void MeshFilter::describe(TypeBuilder<MeshFilter>& b) { b.field("mesh", &MeshFilter::mesh); }

Bounds MeshRenderer::bounds() const {
  auto* filter = getComponent<MeshFilter>();
  if (!filter || !filter->mesh) return Renderer::bounds();
  return toWorld(filter->mesh->bounds);
}

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& b) {
  b.field("mesh", &SkinnedMeshRenderer::sharedMesh)
      .field("bones", &SkinnedMeshRenderer::bones)
      .field("rootBone", &SkinnedMeshRenderer::rootBone)
      .field("localBounds", &SkinnedMeshRenderer::localBounds);
}

void SkinnedMeshRenderer::bakeMesh(Mesh& out) const {
  // Clearing first means a renderer without a mesh yields an empty result. It also means `out`
  // must not be sharedMesh itself, which is read below.
  out.clear();
  if (!sharedMesh) return;
  const Mesh& m = *sharedMesh;
  // Each bone's skinning matrix, into the renderer's local space.
  Mat4 toLocal = transform().worldToLocalMatrix();
  std::vector<Mat4> skin(bones.size(), Mat4(1));
  std::vector<bool> present(bones.size(), false);
  for (size_t i = 0; i < bones.size(); ++i) {
    Object* bone = bones[i].get();
    // A bone with no object or no bind pose stays marked as absent, and the weights that name it
    // are skipped below.
    if (!bone || i >= m.bindposes.size()) continue;
    // Read from the right: the bind pose takes a vertex into the bone's space, the bone's matrix
    // into the world, and toLocal into the renderer's space.
    skin[i] = toLocal * bone->transform().localToWorldMatrix() * m.bindposes[i];
    present[i] = true;
  }
  out.vertices.resize(m.vertices.size());
  if (!m.normals.empty()) out.normals.resize(m.vertices.size());
  for (size_t v = 0; v < m.vertices.size(); ++v) {
    Vec3 p = m.vertices[v];
    Vec3 n = v < m.normals.size() ? m.normals[v] : Vec3(0);
    if (v < m.boneWeights.size()) {
      const BoneWeight& w = m.boneWeights[v];
      Mat4 blend(0);
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        int bone = w.boneIndex[k];
        if (w.weight[k] <= 0 || bone < 0 || bone >= static_cast<int>(skin.size()) || !present[bone]) continue;
        blend += skin[bone] * w.weight[k];
        total += w.weight[k];
      }
      if (total > 0) {
        // Rescales for skipped weights: with 0.6 on a present bone and 0.4 on a missing one, total
        // is 0.6 and the present bone moves the vertex fully. Without this the vertex would be
        // pulled towards the origin.
        blend /= total;
        p = maths::multiplyPoint3x4(blend, p);
        // The inverse transpose keeps normals perpendicular to the surface when the blend scales
        // unevenly, and normalizing removes the length it changes.
        n = maths::normalizeSafe(glm::transpose(glm::inverse(glm::mat3(blend))) * n);
      }
    }
    out.vertices[v] = p;
    if (!out.normals.empty()) out.normals[v] = n;
  }
  out.uv = m.uv;
  out.uv2 = m.uv2;
  out.setSubMeshCount(m.subMeshCount());
  for (int s = 0; s < m.subMeshCount(); ++s) out.setTriangles(m.getTriangles(s), s);
  out.recalculateBounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
  Bounds local = localBounds;
  // The mesh's box stands in when localBounds has zero extents, and it too is then taken to be in
  // the root bone's space if there is one.
  if (local.extents == Vec3(0) && sharedMesh) local = sharedMesh->bounds;
  const Object* root = rootBone.get();
  return root ? transformBounds(root->transform().localToWorldMatrix(), local) : toWorld(local);
}

// ---- Sprite renderer ----

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& b) {
  b.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  Vec2 size = sprite->size();
  Vec2 lo = -sprite->pivot * size, hi = lo + size;
  // Mirrors about the pivot at 0 by negating and swapping the ends. A sprite 2 wide with pivot
  // 0.25 spans -0.5 to 1.5, and flipped it spans -1.5 to 0.5; exchange hands back the old hi.x, so
  // no temporary is needed.
  if (flipX) lo.x = -std::exchange(hi.x, -lo.x);
  if (flipY) lo.y = -std::exchange(hi.y, -lo.y);
  return toWorld(Bounds::fromMinMax(Vec3(lo, 0), Vec3(hi, 0)));
}

Color SpriteRenderer::paintColor() const {
  Color c = color;
  // Unlike the base class, this leaves out the material's main texture; the sprite's own pixels
  // supply the picture's part of the colour.
  if (auto m = sharedMaterial()) c = c * m->color();
  if (sprite) c = c * sprite->averageColor();
  return c;
}

}  // namespace engine
