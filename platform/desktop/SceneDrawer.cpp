// Drawing the scene's shapes, lights and particles.
#include "platform/desktop/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/Matrix.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace desktop {

namespace {

using engine::Vec3;

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProj * world;
}
)";

// Diffuse light from up to eight lights over an ambient floor; a face seen from behind is lit as its
// front, so planes and quads read the same from either side.
constexpr const char* kFragment = R"(
precision mediump float;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float fade = 1.0;
    if (uLightPos[i].w > 1.5) {
      toLight = -uLightDir[i].xyz;
    } else {
      vec3 d = uLightPos[i].xyz - vWorld;
      float dist = length(d);
      toLight = d / max(dist, 0.0001);
      fade = clamp(1.0 - dist / max(uLightColor[i].w, 0.0001), 0.0, 1.0);
      fade *= fade;
      if (uLightPos[i].w > 0.5) {
        float edge = uLightDir[i].w;
        fade *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-toLight, uLightDir[i].xyz));
      }
    }
    light += uLightColor[i].rgb * fade * max(dot(n, toLight), 0.0);
  }
  fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

constexpr float kAmbient = 0.35f;

float brightness(const engine::Light& l) { return l.intensity * (l.color.r + l.color.g + l.color.b); }

}  // namespace

SceneDrawer::SceneDrawer()
    : program_(kVertex, kFragment),
      viewProjAt_(program_.uniform("uViewProj")),
      modelAt_(program_.uniform("uModel")),
      normalAt_(program_.uniform("uNormal")),
      colorAt_(program_.uniform("uColor")),
      eyeAt_(program_.uniform("uEye")),
      ambientAt_(program_.uniform("uAmbient")),
      lightCountAt_(program_.uniform("uLightCount")),
      lightPosAt_(program_.uniform("uLightPos")),
      lightDirAt_(program_.uniform("uLightDir")),
      lightColorAt_(program_.uniform("uLightColor")) {
  shapes_.reserve(1024);
  lights_.reserve(64);
}

void SceneDrawer::gatherLights(const engine::Engine& engine) {
  lights_.clear();
  engine.forEach<engine::Light>([&](const engine::Light& l) {
    if (!l.enabled() || l.intensity <= 0) return;
    const engine::Transform& t = l.object().transform;
    Vec3 p = t.position(), f = t.forward();
    float kind = l.type == engine::LightType::Point ? 0.0f : l.type == engine::LightType::Spot ? 1.0f : 2.0f;
    float halfAngle = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
    LightData d{{p.x, p.y, p.z, kind},
                {f.x, f.y, f.z, std::cos(halfAngle)},
                {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, l.range}};
    if (lights_.size() < static_cast<std::size_t>(kMaxLights)) {
      lights_.push_back(d);
      return;
    }
    // Full: the new light replaces the dimmest kept one if it is brighter.
    auto dimmest =
        std::min_element(lights_.begin(), lights_.end(), [](const LightData& a, const LightData& b) {
          return a.color[0] + a.color[1] + a.color[2] < b.color[0] + b.color[1] + b.color[2];
        });
    if (brightness(l) > dimmest->color[0] + dimmest->color[1] + dimmest->color[2]) *dimmest = d;
  });
}

void SceneDrawer::drawShapes(bool transparent) {
  for (const engine::ShapeRenderer* r : shapes_) {
    engine::Color c = r->drawColor();
    if ((c.a < 0.999f) != transparent || c.a <= 0) continue;
    const engine::Transform& t = r->object().transform;
    engine::Quat q = t.rotation();
    Vec3 s = t.lossyScale();
    Mat4 model = modelMatrix(t.position(), q, s);
    std::array<float, 9> normal = normalMatrix(q, s);
    glUniformMatrix4fv(modelAt_, 1, GL_FALSE, model.data());
    glUniformMatrix3fv(normalAt_, 1, GL_FALSE, normal.data());
    glUniform4f(colorAt_, c.r, c.g, c.b, c.a);
    meshes_.draw(r->shape);
  }
}

void SceneDrawer::draw(const engine::Engine& engine, int width, int height, QuadBatch& particles) {
  glViewport(0, 0, width, height);
  const engine::Camera* camera = engine::Camera::main(engine);
  engine::Color clear = camera ? camera->clearColor : engine::Color{0, 0, 0, 1};
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  const engine::Transform& eye = camera->object().transform;
  Vec3 eyePos = eye.position();
  engine::Quat eyeRot = eye.rotation();
  Mat4 viewProj = perspective(camera->fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                              camera->nearClipPlane, camera->farClipPlane) *
                  viewMatrix(eyePos, eyeRot);

  shapes_.clear();
  engine.forEach<engine::ShapeRenderer>([&](const engine::ShapeRenderer& r) {
    if (r.enabled()) shapes_.push_back(&r);
  });
  gatherLights(engine);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  program_.use();
  glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, viewProj.data());
  glUniform3f(eyeAt_, eyePos.x, eyePos.y, eyePos.z);
  // A scene without lights still shows its shapes: a light from over the camera's shoulder.
  LightData headlight{{0, 0, 0, 2}, {0, 0, 0, 0}, {0.65f, 0.65f, 0.65f, 0}};
  if (lights_.empty()) {
    Vec3 d = (eyeRot * Vec3{0.3f, -0.6f, 1}).normalized();
    headlight.direction[0] = d.x;
    headlight.direction[1] = d.y;
    headlight.direction[2] = d.z;
  }
  if (lights_.empty()) lights_.push_back(headlight);
  // Uploaded as three arrays, one call each.
  for (std::size_t i = 0; i < lights_.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      lightPacked_[0][i * 4 + k] = lights_[i].position[k];
      lightPacked_[1][i * 4 + k] = lights_[i].direction[k];
      lightPacked_[2][i * 4 + k] = lights_[i].color[k];
    }
  auto count = static_cast<GLsizei>(lights_.size());
  glUniform3f(ambientAt_, kAmbient, kAmbient, kAmbient);
  glUniform1i(lightCountAt_, count);
  glUniform4fv(lightPosAt_, count, lightPacked_[0].data());
  glUniform4fv(lightDirAt_, count, lightPacked_[1].data());
  glUniform4fv(lightColorAt_, count, lightPacked_[2].data());
  meshes_.bind();
  drawShapes(false);
  glDepthMask(GL_FALSE);
  drawShapes(true);
  glBindVertexArray(0);

  // Particles: squares of their size facing the camera, over the shapes, never hiding each other.
  Vec3 right = eyeRot * Vec3::right(), up = eyeRot * Vec3::up();
  particles.begin(viewProj, 0);
  engine.forEach<engine::ParticleSystem>([&](const engine::ParticleSystem& system) {
    if (!system.enabled()) return;
    for (const auto& p : system.particles()) {
      Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      particles.add(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, p.color);
    }
  });
  particles.flush();
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace desktop
