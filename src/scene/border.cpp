/*
 * Builds a border companion for each listed model and keeps it in step with that model. Start
 * walks the list once: a rigid model gets a copy of its mesh, inflated on the spot, while a
 * skinned one gets an empty mesh that its updates bake and inflate. Each companion made becomes an
 * entry in children, which lateUpdate walks to refresh poses and showCompanions walks to show or
 * hide. Start ends by disabling the component, so the border stays out of sight until something
 * enables it.
 */
#include "scene/border.h"

#include <string>

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void Border::describe(engine::TypeBuilder<Border>& b) {
  b.field("meshes", &Border::meshes)
      .field("borderTemplate", &Border::borderTemplate)
      .field("borderCamera", &Border::borderCamera)
      .field("pixels", &Border::pixels);
}

void Border::Child::updatePosition(engine::Component& c) {
  engine::MeshFilter* h = mesh.get();
  if (!h) return;
  engine::Transform& t = h->transform();
  t.setPosition(c.transform().position());
  t.setLocalScale(c.transform().localScale());
  t.setRotation(c.transform().rotation());
}

void Border::ChildFilter::update(Border&) {
  if (engine::MeshFilter* f = filter.get()) updatePosition(*f);
}

void Border::ChildSkinned::update(Border& b) {
  engine::SkinnedMeshRenderer* r = renderer.get();
  engine::MeshFilter* h = mesh.get();
  if (!r || !h) return;
  // The bake dereferences the holder's mesh, so an empty one is put in if there is none.
  if (!h->mesh) h->mesh = std::make_shared<engine::Mesh>();
  r->bakeMesh(*h->mesh);
  // The pose must be set before updateMesh, which projects the vertices through this transform.
  // The fresh bake above has already replaced last frame's inflated vertices, so the inflation
  // does not build up from frame to frame.
  updatePosition(*r);
  b.updateMesh(*h);
}

engine::MeshFilter* Border::createMesh(engine::Component& r) {
  if (!borderTemplate) {
    engine::logError(*this, "no borderTemplate: no border for \"" + r.object().path() + "\"");
    return nullptr;
  }
  engine::Object* o = world().instantiate(*borderTemplate, r.transform().position(), r.transform().rotation(), nullptr);
  if (!o) {
    engine::logError(*this, "the borderTemplate could not be instantiated for \"" + r.object().path() + "\"");
    return nullptr;
  }
  o->setParent(&object(), true);
  auto* h = o->getComponent<engine::MeshFilter>();
  if (!h) {
    engine::logError(*this,
                     "the borderTemplate has no mesh holder (MeshFilter): no border for \"" + r.object().path() + "\"");
    // Otherwise the unusable instance would stay under this object with no entry in children to
    // move or hide it.
    world().destroy(o);
    return nullptr;
  }
  // A mesh of its own, so filling and inflating this companion cannot alter a mesh used elsewhere.
  h->mesh = std::make_shared<engine::Mesh>();
  return h;
}

namespace {

// The unit vector of v, zero for a zero vector. A screen offset below a thousandth of a pixel is rounding
// (a corner on its triangle's centre seldom projects exactly onto it) and counts as zero.
Vec2 unitOrZero(Vec2 v) {
  float len = glm::length(v);
  return len > 1e-3f ? v / len : Vec2(0);
}

}  // namespace

void Border::updateMesh(engine::MeshFilter& h) {
  engine::Camera* cam = borderCamera.get();
  if (!cam) {
    // Said once: a skinned companion asks every frame.
    if (!cameraReported_)
      engine::logError(*this,
                       "no borderCamera: the borders are not inflated, starting with \"" + h.object().path() + "\"");
    cameraReported_ = true;
    return;
  }
  if (!h.mesh) return;
  engine::Mesh& mesh = *h.mesh;
  const engine::Mat4 L = h.transform().localToWorldMatrix();
  const engine::Mat4 W = h.transform().worldToLocalMatrix();
  std::vector<Vec3> vertices = mesh.vertices;
  const std::vector<int> triangles = mesh.triangles();
  const int count = static_cast<int>(vertices.size());
  // The bound t + 2 drops an incomplete last triangle: with 7 indices the loop runs for t = 0 and
  // t = 3 and ignores the seventh.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int idx[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= count || idx[1] >= count || idx[2] >= count) continue;
    Vec3 s[3];
    for (int k = 0; k < 3; ++k) s[k] = cam->worldToScreenPoint(Vec3(L * Vec4(vertices[idx[k]], 1)));
    // All three corners are projected and the centre is taken before any of them moves, so one
    // corner's move does not bend the direction of the other two.
    const Vec3 c = (s[0] + s[1] + s[2]) / 3.0f;
    for (int k = 0; k < 3; ++k) {
      Vec2 dir = unitOrZero(Vec2(s[k]) - Vec2(c));
      if (dir == Vec2(0)) continue;  // no outward direction: the corner stays
      // With pixels = 5, a corner at (130, 40) around a centre at (100, 0) has the direction (0.6,
      // 0.8) and moves to (133, 44).
      Vec2 moved = Vec2(s[k]) + dir * pixels;
      // The corner keeps its own screen depth, so it shifts sideways in the view and not toward or
      // away from the camera.
      Vec3 world = cam->screenToWorldPoint(Vec3(moved, s[k].z));
      vertices[idx[k]] = Vec3(W * Vec4(world, 1));
    }
  }
  mesh.vertices = std::move(vertices);
  mesh.recalculateBounds();
}

void Border::start() {
  if (!borderCamera.get()) engine::logError(*this, "no borderCamera: the borders cannot be measured in screen pixels");
  for (size_t i = 0; i < meshes.size(); ++i) {
    engine::Renderer* r = meshes[i].get();
    if (!r) {
      engine::logError(*this, "meshes[" + std::to_string(i) + "] is missing: it gets no border");
      continue;
    }
    // Skinned is tested first: such a model needs a new bake each frame, and the rigid path below
    // would copy its mesh only once.
    if (auto* skinned = r->getComponent<engine::SkinnedMeshRenderer>()) {
      engine::MeshFilter* h = createMesh(*skinned);
      if (!h) continue;
      auto child = std::make_unique<ChildSkinned>();
      child->mesh = engine::Ref<engine::MeshFilter>(h);
      child->renderer = engine::Ref<engine::SkinnedMeshRenderer>(skinned);
      children.push_back(std::move(child));
      continue;
    }
    auto* filter = r->getComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) {
      engine::logError(*this, "\"" + r->object().path() + "\" has no mesh holder with a mesh: it gets no border");
      continue;
    }
    engine::MeshFilter* h = createMesh(*filter);
    if (!h) continue;
    const engine::Mesh& model = *filter->mesh;
    engine::Mesh& copy = *h->mesh;
    copy.vertices = model.vertices;
    copy.setTriangles(model.triangles());
    copy.uv = model.uv;
    copy.normals = model.normals;
    copy.recalculateBounds();
    updateMesh(*h);
    auto child = std::make_unique<ChildFilter>();
    child->mesh = engine::Ref<engine::MeshFilter>(h);
    child->filter = engine::Ref<engine::MeshFilter>(filter);
    children.push_back(std::move(child));
  }
  // Must come before setEnabled: the disabling leads to showCompanions, which does nothing until
  // this flag is set.
  built_ = true;
  setEnabled(false);
}

void Border::showCompanions(bool shown) {
  if (!built_) return;
  for (auto& c : children)
    if (engine::MeshFilter* h = c->mesh.get()) h->object().setActive(shown);
}

void Border::onEnable() { showCompanions(true); }
void Border::onDisable() { showCompanions(false); }

void Border::lateUpdate() {
  for (auto& c : children) c->update(*this);
}

}  // namespace game
