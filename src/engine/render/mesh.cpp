/*
 * Stores triangle lists per sub-mesh, checks them against the vertices and joins several meshes
 * into one. Both setTriangles forms test the indices against the vertex count at that moment, so
 * vertices must be filled in first. Accepted lists refresh the bounds; editing the public vertices
 * directly does not, and needs a call to recalculateBounds.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace engine {

void Mesh::setSubMeshCount(int count) { subMeshes_.resize(static_cast<size_t>(std::max(count, 0))); }

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

namespace {
bool validTriangles(const Mesh& m, const std::vector<int>& triangles) {
  if (triangles.size() % 3 != 0) {
    Log::error("Mesh \"" + m.name() + "\": the number of triangle indices is not a multiple of 3");
    return false;
  }
  for (int i : triangles)
    if (i < 0 || i >= static_cast<int>(m.vertices.size())) {
      Log::error("Mesh \"" + m.name() + "\": triangle index " + std::to_string(i) + " is out of the vertex range");
      return false;
    }
  return true;
}
}  // namespace

void Mesh::setTriangles(std::vector<int> triangles) {
  if (!validTriangles(*this, triangles)) return;
  subMeshes_.assign(1, std::move(triangles));
  recalculateBounds();
}

const std::vector<int>& Mesh::getTriangles(int subMesh) const {
  // Lives on after the call, so the reference returned for a bad index stays valid.
  static const std::vector<int> none;
  return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[subMesh] : none;
}

void Mesh::setTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Log::error("Mesh \"" + name() + "\": no sub-mesh " + std::to_string(subMesh));
    return;
  }
  if (!validTriangles(*this, triangles)) return;
  subMeshes_[subMesh] = std::move(triangles);
  recalculateBounds();
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: vertices at x 5 and 7 give 5..7,
  // not 0..7.
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  uv2.clear();
  boneWeights.clear();
  bindposes.clear();
  subMeshes_.assign(1, {});
  bounds = Bounds{};
}

void Mesh::combineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes, bool useMatrices) {
  // The inputs may include this mesh: read them from copies.
  std::vector<Mesh> parts;
  // Keeps instances in step with parts when null meshes are skipped: with the second of three
  // null, parts[1] belongs to the third.
  std::vector<const CombineInstance*> used;
  bool anyNormals = false, anyUv = false, anyUv2 = false;
  for (const auto& ci : instances) {
    if (!ci.mesh) continue;
    parts.push_back(*ci.mesh);
    used.push_back(&ci);
    anyNormals |= !ci.mesh->normals.empty();
    anyUv |= !ci.mesh->uv.empty();
    anyUv2 |= !ci.mesh->uv2.empty();
  }
  clear();
  subMeshes_.assign(mergeSubMeshes ? 1 : parts.size(), {});
  for (size_t p = 0; p < parts.size(); ++p) {
    const Mesh& m = parts[p];
    const CombineInstance& ci = *used[p];
    Mat4 matrix = useMatrices ? ci.transform : Mat4(1);
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale,
    // where the plain matrix would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    int base = static_cast<int>(vertices.size());
    size_t n = m.vertices.size();
    for (size_t i = 0; i < n; ++i) {
      vertices.push_back(maths::multiplyPoint3x4(matrix, m.vertices[i]));
      if (anyNormals)
        normals.push_back(i < m.normals.size() ? maths::normalizeSafe(normalMatrix * m.normals[i]) : Vec3(0));
      if (anyUv) uv.push_back(i < m.uv.size() ? m.uv[i] : Vec2(0));
      if (anyUv2) {
        Vec4 so = ci.lightmapScaleOffset;
        uv2.push_back(i < m.uv2.size() ? m.uv2[i] * Vec2(so.x, so.y) + Vec2(so.z, so.w) : Vec2(0));
      }
    }
    auto& dst = subMeshes_[mergeSubMeshes ? 0 : p];
    // Indices count from the part's own first vertex: with 4 vertices already in place, its index
    // 2 becomes 6.
    for (int index : m.getTriangles(ci.subMeshIndex)) dst.push_back(base + index);
  }
  // Without merging and with no usable instance the list is empty here; one empty sub-mesh is put
  // back.
  if (subMeshes_.empty()) subMeshes_.resize(1);
  recalculateBounds();
}

}  // namespace engine
