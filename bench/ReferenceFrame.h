// The presenter bench's yardstick, frozen once written: the plainest drawing of a pose that costs the
// GPU what the scene's geometry must. It takes every triangle of the scene, nothing left out (every
// enabled shape and model part, skinned ones posed on the CPU), in world space in one vertex buffer,
// and draws it in as many calls as the presenter took there before it learnt to cull and merge, with a
// fragment shader of one texture read and one directional light, after a 2048² depth pass of the
// same triangles where the scene has a sun that casts shadows. The UI on top is drawn by the game's
// own UI drawer, the same cost on both sides of the ratio.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/desktop/DrawStats.h"
#include "platform/desktop/FrameTarget.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Matrix.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/ShapeMeshes.h"
#include "platform/desktop/UiDrawer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Environment.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/engine/ui/UiScreen.h"

namespace bench {

// Flattens a posed scene into one buffer of world-space triangles and replays that buffer as a
// frame. gather() walks the engine's shapes and models, uploads the vertices and remembers the
// sun; draw() reads only that snapshot for geometry, but takes the camera, the sun's transform and
// the UI live from the engine. So gather() must run before draw(), and again whenever the pose
// changes or the remembered light may have been destroyed, since sun_ is a bare pointer into the
// scene. A GL context must be current from construction to destruction.
class ReferenceFrame {
 public:
  static constexpr int kShadowSize = 2048;

  ReferenceFrame(int width, int height, const std::filesystem::path& font)
      : program_(kVertex, kFragment), depth_(kDepthVertex, kDepthFragment), ui_(font), width_(width), height_(height) {
    frame_.resize(width, height);
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The map has only level 0, while GL's default minifying filter expects a full mip chain. The
    // main shader never samples this map: the depth pass is drawn for its cost, not for visible
    // shadows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has no colour attachment, so its draw buffer is set to none. This setting
    // belongs to the bound framebuffer, so it must be made before the window's is bound again.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // A 256² checker with its mip chain: the one texture every fragment reads.
    std::vector<unsigned char> texels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Squares are 16 texels wide: texel (20, 3) gives 1 + 0, odd, so 230; texel (20, 20) gives
        // 1 + 1, even, so 160.
        unsigned char v = ((x / 16 + y / 16) % 2) ? 230 : 160;
        for (int k = 0; k < 3; ++k) texels[static_cast<std::size_t>((y * 256 + x) * 4 + k)] = v;
        texels[static_cast<std::size_t>((y * 256 + x) * 4 + 3)] = 255;
      }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Each vertex is 8 floats (32 bytes): position at float 0, normal at 3, texture coordinates at
    // 6. The order must match put() in gather(). The vertex array remembers vbo_ itself, so
    // refilling that buffer later needs no new setup here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    viewProjAt_ = program_.uniform("uViewProj");
    sunAt_ = program_.uniform("uSun");
    mapAt_ = program_.uniform("uMap");
    depthViewProjAt_ = depth_.uniform("uViewProj");
  }
  // The destructor deletes the GL names held here, so a copy would delete them a second time.
  ReferenceFrame(const ReferenceFrame&) = delete;
  ReferenceFrame& operator=(const ReferenceFrame&) = delete;
  ~ReferenceFrame() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFbo_);
  }

  // Every triangle of the scene as it stands, into the vertex buffer (outside the timed frame).
  void gather(engine::Engine& e) {
    std::vector<float> out;
    auto put = [&](engine::Vec3 p, engine::Vec3 n, engine::Vec2 uv) {
      out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    };
    e.forEach<engine::ShapeRenderer>([&](const engine::ShapeRenderer& r) {
      // Only fully transparent shapes are left out; a half-transparent one is gathered and drawn
      // opaque, as blending is off in the main pass.
      if (!r.enabled() || r.shape == engine::Shape::Sprite || r.drawColor().a <= 0) return;
      const engine::Transform& t = r.object().transform;
      engine::Mat4 m = desktop::modelMatrix(t.position(), t.rotation(), t.lossyScale());
      std::vector<float> v = desktop::ShapeMeshes::build(r.shape);
      // Built shapes come as 6 floats a vertex, position then normal. They carry no texture
      // coordinates, so (0, 0) is stored and their fragments all read the same spot of the
      // checker.
      for (std::size_t i = 0; i + 6 <= v.size(); i += 6)
        put(m.transformPoint({v[i], v[i + 1], v[i + 2]}), direction(m, {v[i + 3], v[i + 4], v[i + 5]}), {0, 0});
    });
    e.forEach<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
      // A disabled renderer is not even asked for its model.
      const engine::Model* model = r.enabled() ? r.loaded() : nullptr;
      if (!model) return;
      for (std::size_t n = 0; n < model->nodes.size(); ++n) {
        const engine::ModelNode& node = model->nodes[n];
        if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= model->meshes.size()) continue;
        const std::vector<engine::Mat4>* joints = node.skin >= 0 ? &r.jointMatrices(node.skin) : nullptr;
        // A skinned node's own matrix is not applied: its joint matrices place the vertices
        // instead.
        engine::Mat4 place = joints ? engine::Mat4::identity() : r.nodeMatrix(static_cast<int>(n));
        for (const engine::MeshPart& part : model->meshes[static_cast<std::size_t>(node.mesh)].parts)
          for (std::uint32_t index : part.indices) {
            if (index >= part.vertices.size()) continue;
            const engine::ModelVertex& v = part.vertices[index];
            engine::Mat4 m = place;
            if (joints && !joints->empty()) {
              m = {};
              for (int k = 0; k < 4; ++k) {
                // The vertex's matrix is the sum of four joint matrices scaled by their weights,
                // which are used as given and not normalised here. A joint index past the end is
                // clamped: with 30 joints, index 40 reads joint 29.
                const engine::Mat4& j = (*joints)[std::min<std::size_t>(v.joints[k], joints->size() - 1)];
                for (int c = 0; c < 16; ++c) m.m[c] += j.m[c] * v.weights[k];
              }
            }
            put(m.transformPoint(v.position), direction(m, v.normal), v.uv);
          }
      }
    });
    // Eight floats make one vertex, so a cube of 12 triangles gives 288 floats and 36 vertices. An
    // empty scene leaves 0, and draw() then skips the geometry.
    vertices_ = static_cast<GLsizei>(out.size() / 8);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(float)), out.data(), GL_STATIC_DRAW);
    sun_ = nullptr;
    e.forEach<engine::Light>([&](const engine::Light& l) {
      // If several lights qualify, the last one visited wins. If none does, sun_ stays null, which
      // turns off the depth pass and makes draw() use a fixed light direction.
      if (l.enabled() && l.shadows && l.type == engine::LightType::Directional && l.intensity > 0) sun_ = &l;
    });
  }

  // One frame from the main camera in `calls` draw calls (a depth pass too where there is a sun),
  // then the UI; the window's framebuffer is left bound.
  void draw(engine::Engine& e, int calls, int layoutWidth, int layoutHeight) {
    stats_ = {};
    const engine::Camera* camera = engine::Camera::main(e);
    frame_.bind();
    glViewport(0, 0, width_, height_);
    glClearColor(0.3f, 0.4f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera && vertices_ > 0) {
      const engine::Transform& eye = camera->object().transform;
      engine::Vec3 at = eye.position();
      // The cast keeps the aspect ratio fractional: 1280 / 720 in whole numbers would be 1 instead
      // of about 1.78. The product applies the view first, then the projection.
      desktop::Mat4 viewProj = desktop::perspective(camera->fieldOfView, static_cast<float>(width_) / height_,
                                                    camera->nearClipPlane, camera->farClipPlane) *
                               desktop::viewMatrix(at, eye.rotation());
      engine::Vec3 sunDir = sun_ ? sun_->object().transform.forward() : engine::Vec3{0.3f, -0.8f, 0.5f}.normalized();
      glEnable(GL_DEPTH_TEST);
      // Both sides of every triangle are drawn, so the result does not depend on winding, which a
      // mirroring scale would flip.
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glBindVertexArray(vao_);
      if (sun_) {
        const engine::Environment* env = engine::Environment::of(e);
        // With no environment the reach is 60: the light's view is centred 24 units ahead of the
        // camera and its eye stands 120 units back against the sun. The depth range of 0 to 240
        // then puts that centre halfway. The floor of 1 keeps the volume from collapsing at a zero
        // distance.
        float reach = std::max(env ? env->shadowDistance : 60.0f, 1.0f);
        engine::Quat q = sun_->object().transform.rotation();
        engine::Vec3 centre = at + eye.forward() * (reach * 0.4f);
        desktop::Mat4 light = desktop::orthographic(reach * 0.6f, reach * 0.6f, 0, reach * 4) *
                              desktop::viewMatrix(centre - sunDir * (reach * 2), q);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        depth_.use();
        glUniformMatrix4fv(depthViewProjAt_, 1, GL_FALSE, light.data());
        drawInCalls(calls);
        // The depth pass changed both framebuffer and viewport; without restoring them the main
        // pass would land in the shadow map's framebuffer at its size.
        frame_.bind();
        glViewport(0, 0, width_, height_);
      }
      program_.use();
      // glUniform calls act on the program in use, so they must follow use().
      glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, viewProj.data());
      glUniform3f(sunAt_, sunDir.x, sunDir.y, sunDir.z);
      glUniform1i(mapAt_, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture_);
      drawInCalls(calls);
      glBindVertexArray(0);
    }
    // The UI is blended over the finished scene, and must not be rejected by the depths the scene
    // left behind.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Clearing the batch's counts first means that only this frame's UI is added to stats_.
    batch_.resetStats();
    ui_.draw(e, {width_, height_, layoutWidth, layoutHeight}, batch_, {});
    stats_ += batch_.stats();
    frame_.showOnWindow();
  }

  // The calls and triangles of the last frame's main pass and UI.
  const desktop::DrawStats& stats() const { return stats_; }

 private:
  // Subtracting the transformed origin cancels the translation: under a pure move by (5, 0, 0),
  // direction (0, 1, 0) becomes (5, 1, 0) - (5, 0, 0) and comes out unchanged. Scale stays in the
  // length, so the fragment shader normalises.
  static engine::Vec3 direction(const engine::Mat4& m, engine::Vec3 d) {
    return m.transformPoint(d) - m.transformPoint({0, 0, 0});
  }
  // The triangles in `calls` equal runs.
  void drawInCalls(int calls) {
    GLsizei triangles = vertices_ / 3, runs = std::max(1, calls);
    for (GLsizei i = 0; i < runs; ++i) {
      // Computing both ends from i makes each run start where the last ended, so no triangle is
      // lost or repeated: 10 triangles in 3 runs give 0-3, 3-6 and 6-10. The product of triangles
      // and runs must fit in a GLsizei.
      GLsizei from = triangles * i / runs, to = triangles * (i + 1) / runs;
      // With more runs than triangles some runs are empty, and no draw is issued for them.
      if (to > from) glDrawArrays(GL_TRIANGLES, from * 3, (to - from) * 3);
      stats_.add(to - from);
    }
  }

  // Positions and normals are already in world space, so there is no model matrix to apply.
  static constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vNormal = aNormal;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
  // uSun points the way the light travels, hence the minus sign. Light runs from 0.3 on faces
  // turned away to 1.0 on faces square to the sun; at 60 degrees it is 0.3 + 0.7 * 0.5 = 0.65.
  static constexpr const char* kFragment = R"(
precision highp float;
uniform sampler2D uMap;
uniform vec3 uSun;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 base = texture(uMap, vUv);
  float lit = 0.3 + 0.7 * max(dot(normalize(vNormal), -uSun), 0.0);
  fragColor = vec4(base.rgb * lit, 1.0);
}
)";
  // Reads attribute 0 alone, so the depth pass can share the main pass's vertex array.
  static constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
  static constexpr const char* kDepthFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

  desktop::GlProgram program_, depth_;
  desktop::UiDrawer ui_;
  desktop::QuadBatch batch_;
  int width_, height_;
  desktop::FrameTarget frame_;
  GLuint shadowFbo_ = 0, shadowMap_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0;
  // GL ignores a uniform set at location -1, so a location not yet looked up does nothing.
  GLint viewProjAt_ = -1, sunAt_ = -1, mapAt_ = -1, depthViewProjAt_ = -1;
  GLsizei vertices_ = 0;
  // Borrowed from the scene by gather(), not owned; null means no shadow-casting sun.
  const engine::Light* sun_ = nullptr;
  desktop::DrawStats stats_;
};

}  // namespace bench
