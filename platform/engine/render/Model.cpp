// Look-ups, rest pose and key sampling of a loaded model.
#include "platform/engine/render/Model.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The keys around `time` and how far between them it is.
struct KeySpan {
  // Both are the same index, with `t` 0, when the time is held at either end.
  std::size_t a, b;
  float t;
};

// Callers rule out empty times first, because the {0, 0, 0} given for them names a key that isn't
// there. With keys at 0, 1 and 3, time 2 gives {1, 2, 0.5}.
KeySpan span(const std::vector<float>& times, float time) {
  if (times.empty() || time <= times.front()) return {0, 0, 0};
  if (time >= times.back()) return {times.size() - 1, times.size() - 1, 0};
  // The returns above leave the time strictly inside the range, so `b` is neither the first key
  // nor past the last, and `b - 1` exists. Among equal times the last one becomes `a`.
  std::size_t b = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  std::size_t a = b - 1;
  float gap = times[b] - times[a];
  return {a, b, gap > 0 ? (time - times[a]) / gap : 0};
}

}  // namespace

// Gives a default vector when there are no keys or fewer than three values for each.
Vec3 ClipChannel::sampleVec3(float time) const {
  if (values.size() < times.size() * 3 || times.empty()) return {};
  KeySpan s = span(times, time);
  auto at = [&](std::size_t k) { return Vec3{values[k * 3], values[k * 3 + 1], values[k * 3 + 2]}; };
  return lerp(at(s.a), at(s.b), s.t);
}

Quat ClipChannel::sampleQuat(float time) const {
  if (values.size() < times.size() * 4 || times.empty()) return {};
  KeySpan s = span(times, time);
  auto at = [&](std::size_t k) {
    return Quat{values[k * 4], values[k * 4 + 1], values[k * 4 + 2], values[k * 4 + 3]};
  };
  // Slerp follows the arc between the two rotations, which a plain blend of the four numbers would
  // not.
  return Quat::slerp(at(s.a), at(s.b), s.t);
}

// When names repeat, the first node in the list wins.
int Model::node(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* Model::clip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// Climbs from the node to its root, putting each parent's matrix on the left so that the node's
// own transform acts first. An index outside the list gives the identity.
Mat4 Model::restMatrix(int index) const {
  Mat4 m = Mat4::identity();
  for (int i = index; i >= 0 && i < static_cast<int>(nodes.size()); i = nodes[static_cast<std::size_t>(i)].parent) {
    const ModelNode& n = nodes[static_cast<std::size_t>(i)];
    m = modelMatrix(n.position, n.rotation, n.scale) * m;
  }
  return m;
}

// A mesh counts once for each node that draws it.
std::size_t Model::triangleCount() const {
  std::size_t n = 0;
  for (const ModelNode& node : nodes)
    if (node.mesh >= 0)
      for (const MeshPart& p : meshes[static_cast<std::size_t>(node.mesh)].parts) n += p.indices.size() / 3;
  return n;
}

// Needs nodes and meshes in place with valid indices, as it follows them unchecked. Clearing the
// children first lets it run again without doubling them.
void Model::finish() {
  for (ModelNode& n : nodes) n.children.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].parent >= 0) nodes[static_cast<std::size_t>(nodes[i].parent)].children.push_back(static_cast<int>(i));
  constexpr float big = std::numeric_limits<float>::max();
  Vec3 lo{big, big, big}, hi{-big, -big, -big};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ModelNode& n = nodes[i];
    if (n.mesh < 0) continue;
    // A skinned mesh's vertices are in model space already; a rigid one hangs from its node.
    Mat4 m = n.skin >= 0 ? Mat4::identity() : restMatrix(static_cast<int>(i));
    for (const MeshPart& p : meshes[static_cast<std::size_t>(n.mesh)].parts)
      for (const ModelVertex& v : p.vertices) {
        Vec3 w = m.transformPoint(v.position);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
      }
  }
  // The box starts inside out, and still being so means that no node drew a vertex.
  if (lo.x > hi.x) lo = hi = {};
  boundsMin_ = lo;
  boundsMax_ = hi;
}

}  // namespace engine
