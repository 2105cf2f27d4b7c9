// A loaded model as the presenter draws it and the animator poses it: nodes, meshes with CPU-side
// vertex and index arrays, materials, textures, skins and clips, in the engine's left-handed space.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Matrix.h"
#include "platform/engine/render/Texture.h"

namespace engine {

// One vertex, laid out to upload as is. An unskinned vertex has zero weights.
struct ModelVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  std::array<std::uint8_t, 4> joints{};  // indices into the mesh's skin joints
  std::array<float, 4> weights{};        // sum to 1 when skinned
};

struct ModelMaterial {
  std::string name;
  Color baseColor;                   // multiplies the texture
  int texture = -1;                  // index into the model's textures; -1 for none
  Color emissive{0, 0, 0, 1};        // added light (lit windows, lamps, muzzle glow)
  bool doubleSided = false;          // seen from behind too (leaves, flags, cloth); else back faces are skipped
};

// A run of triangles with one material; indices into its own vertices, three a triangle.
struct MeshPart {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  int material = -1;  // -1: plain white
};

struct ModelMesh {
  std::string name;
  std::vector<MeshPart> parts;
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
  int mesh = -1;
  int skin = -1;
};

struct ModelSkin {
  std::vector<int> joints;       // node indices
  std::vector<Mat4> inverseBind; // one per joint: model space to the joint's bind space
};

// Keys of one node's translation, rotation or scale; values are 3 or 4 floats a key.
struct ClipChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = -1;
  Path path = Path::Translation;
  std::vector<float> times;  // rising
  std::vector<float> values;

  // Linear between keys, held before the first and after the last.
  Vec3 sampleVec3(float time) const;
  Quat sampleQuat(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds, the last key of any channel
  std::vector<ClipChannel> channels;
};

class Model {
 public:
  std::vector<ModelNode> nodes;  // parents before children
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<Texture> textures;
  std::vector<ModelSkin> skins;
  std::vector<AnimationClip> clips;

  // -1 / null when there is none of that name.
  int node(const std::string& name) const;
  const AnimationClip* clip(const std::string& name) const;
  // The node's transform from model space, in its rest pose.
  Mat4 restMatrix(int node) const;
  // The corners of the box around every vertex in rest pose.
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  std::size_t triangleCount() const;

  // Fills in what loading leaves derived: children lists and bounds.
  void finish();

 private:
  Vec3 boundsMin_, boundsMax_;
};

}  // namespace engine
