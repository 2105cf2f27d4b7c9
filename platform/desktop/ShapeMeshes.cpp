// Building the shape triangles once and keeping them on the GPU.
#include "platform/desktop/ShapeMeshes.h"

#include <cmath>
#include <utility>
#include <vector>

namespace desktop {

namespace {

using engine::Vec3;

constexpr float kPi = 3.14159265f;
// One step round is 360 / 24 = 15 degrees, and one ring of a half sphere is 90 / 8 = 11.25 degrees
// of latitude.
constexpr int kSegments = 24;  // around
constexpr int kRings = 8;      // per half sphere

// Six floats a vertex, position then normal: the attribute strides and the divisions by 6 in the
// constructor depend on this layout.
void vertex(std::vector<float>& out, Vec3 p, Vec3 n) {
  out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Two triangles a, b, c and a, c, d with one normal per corner.
void quad(std::vector<float>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 na, Vec3 nb, Vec3 nc, Vec3 nd) {
  vertex(out, a, na);
  vertex(out, b, nb);
  vertex(out, c, nc);
  vertex(out, a, na);
  vertex(out, c, nc);
  vertex(out, d, nd);
}

void flatQuad(std::vector<float>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  quad(out, a, b, c, d, n, n, n, n);
}

void box(std::vector<float>& out) {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // For axis 0 and side 1, n is (1, 0, 0), u is (0, 0.5, 0) and v is (0, 0, 0.5), so u × v
      // points along +x as n does. For side -1 the normal flips but u × v does not, hence the
      // swap.
      Vec3 n{}, u{}, v{};
      (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
      (axis == 0 ? u.y : axis == 1 ? u.z : u.x) = 0.5f;
      (axis == 0 ? v.z : axis == 1 ? v.x : v.y) = 0.5f;
      Vec3 c = n * 0.5f;
      // u × v along the normal: the corners turn clockwise seen from outside, as every front face.
      if (side < 0) std::swap(u, v);
      flatQuad(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
}

// A point of the unit circle in the xz plane. Segment 6 is at 90 degrees, (0, 0, 1) up to
// rounding; segment 24 comes back to segment 0, so callers may ask for s + 1 on the last segment.
Vec3 onCircle(int segment) {
  float a = 2 * kPi * static_cast<float>(segment) / kSegments;
  return {std::cos(a), 0, std::sin(a)};
}

// Rings of a sphere of radius 0.5 from the bottom pole to the top; the halves are pulled apart by
// `stretch` each way, which makes a capsule (the band between them is its side).
void roundBody(std::vector<float>& out, float stretch) {
  struct Ring {
    float lat;
    float y;
  };
  std::vector<Ring> rings;
  for (int i = 0; i <= kRings; ++i)
    rings.push_back({-kPi / 2 + kPi / 2 * static_cast<float>(i) / kRings, -stretch});
  // The lower half already ended with a ring at latitude 0. A sphere skips the second one, which
  // would only add a band of no height, and has 9 + 8 = 17 rings. A capsule keeps it, higher by
  // twice the stretch, and has 18.
  for (int i = stretch > 0 ? 0 : 1; i <= kRings; ++i)
    rings.push_back({kPi / 2 * static_cast<float>(i) / kRings, stretch});
  // The shift by r.y moves the position but not the normal, so both equator rings of a capsule
  // have the same level normals and its side is lit as a straight wall.
  auto at = [](const Ring& r, int s) {
    Vec3 c = onCircle(s);
    Vec3 n{c.x * std::cos(r.lat), std::sin(r.lat), c.z * std::cos(r.lat)};
    return std::pair{n * 0.5f + Vec3{0, r.y, 0}, n};
  };
  // At a pole two corners of each quad fall together, so one of its two triangles has no area and
  // draws nothing.
  for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < kSegments; ++s) {
      auto [a, na] = at(rings[r], s);
      auto [b, nb] = at(rings[r], s + 1);
      auto [c, nc] = at(rings[r + 1], s + 1);
      auto [d, nd] = at(rings[r + 1], s);
      quad(out, a, d, c, b, na, nd, nc, nb);
    }
}

void cylinder(std::vector<float>& out) {
  // Each segment gives 12 vertices: six for the side and three for each cap, 288 in all. Rim
  // points are repeated because the side needs outward normals and the caps vertical ones, which
  // keeps the edge sharp.
  for (int s = 0; s < kSegments; ++s) {
    Vec3 a = onCircle(s), b = onCircle(s + 1);
    Vec3 lowA = a * 0.5f + Vec3{0, -1, 0}, lowB = b * 0.5f + Vec3{0, -1, 0};
    Vec3 highA = a * 0.5f + Vec3{0, 1, 0}, highB = b * 0.5f + Vec3{0, 1, 0};
    quad(out, lowA, highA, highB, lowB, a, a, b, b);
    vertex(out, {0, 1, 0}, Vec3::up());
    vertex(out, highB, Vec3::up());
    vertex(out, highA, Vec3::up());
    // The bottom cap runs from A to B where the top runs from B to A, since it is seen from the
    // other side.
    vertex(out, {0, -1, 0}, -Vec3::up());
    vertex(out, lowA, -Vec3::up());
    vertex(out, lowB, -Vec3::up());
  }
}

}  // namespace

std::vector<float> ShapeMeshes::build(engine::Shape shape) {
  std::vector<float> out;
  switch (shape) {
    case engine::Shape::Box:
      box(out);
      break;
    case engine::Shape::Sphere:
      roundBody(out, 0);
      break;
    case engine::Shape::Capsule:
      roundBody(out, 0.5f);
      break;
    case engine::Shape::Cylinder:
      cylinder(out);
      break;
    case engine::Shape::Plane:
      flatQuad(out, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Vec3::up());
      break;
    case engine::Shape::Quad:
      flatQuad(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, -Vec3::forward());
      break;
    // No vertices, so its range has a count of 0 and drawInstanced skips it.
    case engine::Shape::Sprite:
      break;
  }
  return out;
}

ShapeMeshes::ShapeMeshes() {
  std::vector<float> all;
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    std::vector<float> t = build(static_cast<engine::Shape>(i));
    // Taken before the append, so `first` is the number of vertices of the shapes already stored.
    // A box of 216 floats has a count of 36.
    ranges_[i] = {static_cast<GLint>(all.size() / 6), static_cast<GLsizei>(t.size() / 6)};
    all.insert(all.end(), t.begin(), t.end());
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(float)), all.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The pointer call records the buffer bound at that moment, so vbo_ must still be bound here.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

ShapeMeshes::~ShapeMeshes() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Draws from whichever vertex array is bound, so bind() has to come first.
void ShapeMeshes::drawInstanced(engine::Shape shape, int instances) const {
  auto i = static_cast<std::size_t>(shape);
  if (i >= ranges_.size() || ranges_[i].count == 0 || instances <= 0) return;
  glDrawArraysInstanced(GL_TRIANGLES, ranges_[i].first, ranges_[i].count, instances);
}

}  // namespace desktop
