#pragma once
// Meshes: vertices with normals, texture and lightmap coordinates, bone weights, and triangles in sub-meshes.
// As resources: {"kind": "mesh", "vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...] (or "subMeshes":
// [[...], [...]]), "normals": [...], "uv": [[u, v], ...], "uv2": [...]}; bounds are computed on load.
#include <array>
#include <memory>
#include <vector>

#include "engine/maths.h"
#include "engine/resources.h"

namespace engine {

class Mesh;

// Up to four bones move a vertex; the weights of a vertex add up to 1.
struct BoneWeight {
  std::array<int, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{0, 0, 0, 0};
};

// One mesh to combine: the triangles of one of its sub-meshes, its vertices moved by a matrix.
struct CombineInstance {
  std::shared_ptr<Mesh> mesh;
  Mat4 transform{1};
  int subMeshIndex = 0;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};  // applied to the lightmap coordinates (uv2): uv2 * xy + zw
};

class Mesh : public Resource {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;  // empty, or one per vertex (likewise the others)
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;  // lightmap coordinates
  std::vector<BoneWeight> boneWeights;
  // Per bone: from the mesh's space to the bone's space at the bind pose.
  std::vector<Mat4> bindposes;
  // Local bounds: set by recalculateBounds (and by setting triangles, combining and loading).
  Bounds bounds;

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones.
  void setSubMeshCount(int count);
  // Every sub-mesh's triangles, one after the other.
  std::vector<int> triangles() const;
  // Makes the mesh one sub-mesh with these triangles.
  void setTriangles(std::vector<int> triangles);
  const std::vector<int>& getTriangles(int subMesh) const;
  // Needs a multiple of 3 indices below the vertex count (otherwise an error line and no change).
  void setTriangles(std::vector<int> triangles, int subMesh);
  void recalculateBounds();
  void clear();
  // Replaces this mesh by the instances put together: merged into one sub-mesh, or one sub-mesh per instance.
  // Normals turn with the matrices; a vertex attribute that only some instances have is zero for the rest.
  void combineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true,
                     bool useMatrices = true);

 private:
  std::vector<std::vector<int>> subMeshes_{1};
};

}  // namespace engine
