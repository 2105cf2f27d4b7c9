// Drawing the scene's sky, shapes, lights, shadows, fog, sprites and particles.
#include "platform/desktop/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <numeric>
#include <string>

#include "platform/desktop/GlTexture.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Environment.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace desktop {

namespace {

using engine::Vec3;

// Per copy: the model matrix's four columns, the colour and the emission (attributes 2 to 7) and the
// frame's lights that reach it (11: up to four indices, -1 past the last); per vertex of a model also
// its uv, joints and weights (8 to 10). A skinned copy's model matrix is the identity and its vertices
// follow the joints' world matrices (SKINNED programs): those of every skinned copy of the frame lie
// one after another in a uniform buffer, as the three top rows of each (a mat3x4, 48 bytes), a window
// of JOINT_BLOCK of them bound at a time from uJointOffset on, and a copy's first one is at the index in
// its emission's w.
constexpr const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
layout(location = 8) in vec2 aUv;
layout(location = 9) in uvec4 aJoints;
layout(location = 10) in vec4 aWeights;
layout(location = 11) in vec4 aLights;
layout(location = 12) in float aLayer;
#if SKINNED
uniform int uJointOffset;
layout(std140) uniform JointBlock {
  mat3x4 uJointBlock[JOINT_BLOCK];
};
mat3x4 joint(uint j) { return uJointBlock[clamp(int(aEmission.w) - uJointOffset + int(j), 0, JOINT_BLOCK - 1)]; }
mat4 placement() {
  uvec4 j = min(aJoints, uvec4(31u));
  mat3x4 rows = joint(j.x) * aWeights.x + joint(j.y) * aWeights.y + joint(j.z) * aWeights.z +
                joint(j.w) * aWeights.w;
  return mat4(transpose(rows));
}
#else
mat4 placement() { return mat4(aModel0, aModel1, aModel2, aModel3); }
#endif
)";

constexpr const char* kVertexBody = R"(
invariant gl_Position;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec2 vUv;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif
#if LIGHTS > 0
flat out ivec4 vLights;
#endif
#if LAYERED
flat out float vLayer;
#endif
void main() {
  mat4 model = placement();
  vec4 world = model * vec4(aPos, 1.0);
  // The inverse transpose of rotation × scale, column by column: each axis over its length squared.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
            c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
  vWorld = world.xyz;
  vColor = aColor;
  vEmission = aEmission.rgb;
  vUv = aUv;
#if SHADOW_TAPS > 0
  vShadow = uShadowMatrix * world;
#endif
#if LIGHTS > 0
  vLights = ivec4(aLights);
#endif
#if LAYERED
  vLayer = aLayer;
#endif
  gl_Position = uViewProj * world;
}
)";

// Diffuse light from the sun (through its shadow map, filtered over SHADOW_TAPS taps) and from up to
// LIGHTS more lights that reach the copy, over the ambient of sky above and ground below, plus what
// the surface emits, faded into the fog. A face seen from behind (of a plane, a quad or a
// double-sided material) is lit as its front, so it reads the same from either side. Each variant
// holds only the work it needs: a software rasteriser runs every branch of a shader, taken or not.
constexpr const char* kFragment = R"(
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uHorizon;
uniform float uAmbient;
uniform vec2 uFog;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec2 vUv;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
out vec4 fragColor;
#if SHADOW_TAPS > 0
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
in vec4 vShadow;
float sunlit(float facing) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Steeper faces need more bias against their own shadow.
  p.z -= 0.0008 + 0.002 * (1.0 - facing);
#if SHADOW_TAPS < 4
  return texture(uShadowMap, p);
#else
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
  return lit * 0.25;
#endif
}
#endif
#if LIGHTS > 0
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
flat in ivec4 vLights;
#endif
#if LAYERED
uniform highp sampler2DArray uLayers;
flat in float vLayer;
#else
uniform sampler2D uBaseMap;
#endif
void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  vec3 light = mix(uGround, uSky, 0.5 + 0.5 * n.y) * uAmbient;
  float sun = max(dot(n, -uSunDir), 0.0);
#if SHADOW_TAPS > 0
  sun *= sunlit(sun);
#endif
  light += uSunColor * sun;
#if LIGHTS > 0
  for (int k = 0; k < LIGHTS; ++k) {
    int i = vLights[k];
    if (i < 0) break;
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
    light += uLightColor[i].rgb * (fade * max(dot(n, toLight), 0.0));
  }
#endif
  // Merged scenery names its picture's layer; everything else reads its own texture.
#if LAYERED
  vec4 base = vColor * texture(uLayers, vec3(vUv, vLayer));
#else
  vec4 base = vColor * texture(uBaseMap, vUv);
#endif
  vec3 colour = base.rgb * light + vEmission;
  if (uFog.y > 0.0) {
    float fog = clamp((length(uEye - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    colour = mix(colour, uHorizon, fog);
  }
  fragColor = vec4(colour, base.a);
}
)";

constexpr const char* kDepthVertexBody = R"(
invariant gl_Position;
uniform mat4 uViewProj;
void main() {
  mat4 model = placement();
  vec4 world = model * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
}
)";

// The colour goes nowhere, since the shadow framebuffer has no draw buffer; depth is what this
// pass leaves behind.
constexpr const char* kDepthFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the screen; each pixel looks along its own ray into the sky.
constexpr const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vRay = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// At or below the horizon d.y clamps to 0 and gives the plain horizon colour; the square root
// makes the top colour come in quickly, half mixed already at d.y = 0.25. uSunDir is the way the
// light travels, so it is negated to look towards the sun. The power of 900 draws a small disc,
// the power of 12 a wide faint glow.
constexpr const char* kSkyFragment = R"(
precision highp float;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  vec3 colour = mix(uHorizon, uTop, sqrt(clamp(d.y, 0.0, 1.0)));
  float toSun = max(dot(d, -uSunDir), 0.0);
  colour += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 12.0) * 0.18);
  fragColor = vec4(colour, 1.0);
}
)";

constexpr float kFlatAmbient = 0.35f;  // a scene without an environment
constexpr int kGlowSize = 64;          // texels across the soft sprite
constexpr float kSoftFade = 0.6f;      // metres over which a sprite fades into what stands behind it

// A plain sum of the channels, used to rank lights against each other: white at intensity 1 gives
// 3.
float brightness(const engine::Light& l) { return l.intensity * (l.color.r + l.color.g + l.color.b); }

GLsizei instanceStride() { return static_cast<GLsizei>(sizeof(float) * 28); }

// How far a shape's corners reach from its middle, at scale 1.
float shapeReach(engine::Shape shape) {
  switch (shape) {
    case engine::Shape::Box:
      return 0.867f;
    case engine::Shape::Capsule:
      return 1.0f;
    case engine::Shape::Cylinder:
      return 1.119f;
    case engine::Shape::Plane:
    case engine::Shape::Quad:
      return 0.708f;
    case engine::Shape::Sphere:
    case engine::Shape::Sprite:
      break;
  }
  return 0.5f;
}

// Flat shapes are seen from both sides; the closed ones only from outside.
bool oneSided(engine::Shape shape) { return shape != engine::Shape::Plane && shape != engine::Shape::Quad; }

float largest(Vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

// The longest of a matrix's three axes: how much it scales a ball.
float largestAxis(const Mat4& m) {
  float most = 0;
  for (int c = 0; c < 3; ++c)
    most = std::max(most, m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]);
  return std::sqrt(most);
}

// Metres behind the sun's box (towards the sun) whose objects still cast shadows into it.
constexpr float kCasterReach = 80;
constexpr float kUnzoomedTan = 0.57735f;  // tan 30°: half a 60° view, which sees shadows as far as they reach

void copyColor(float* out, engine::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Joint matrices one uniform block holds: 16 KiB of them (what every WebGL 2 and GLES 3.0 driver
// allows), or what the driver allows when that is less.
int jointBlockSize() {
  GLint bytes = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &bytes);
  return std::max(std::min(bytes, SceneDrawer::kJointBlockBytes) / SceneDrawer::kJointBytes, SceneDrawer::kMaxJoints);
}

std::string define(const char* name, int value) { return std::string("#define ") + name + " " + std::to_string(value) + "\n"; }

// A variant of a program: its switches, then the instance inputs (for a vertex stage) and its body.
std::string variant(const std::string& defines, const char* body, bool inputs) {
  return defines + define("JOINT_BLOCK", jointBlockSize()) + (inputs ? kInstanceInputs : "") + body;
}

}  // namespace

SceneDrawer::SceneDrawer()
    : depthPrograms_{GlProgram(variant(define("SKINNED", 0), kDepthVertexBody, true).c_str(), kDepthFragment),
                     GlProgram(variant(define("SKINNED", 1), kDepthVertexBody, true).c_str(), kDepthFragment)},
      skyProgram_(kSkyVertex, kSkyFragment),
      skyForwardAt_(skyProgram_.uniform("uForward")),
      skyRightAt_(skyProgram_.uniform("uRight")),
      skyUpAt_(skyProgram_.uniform("uUp")),
      skyTopAt_(skyProgram_.uniform("uTop")),
      skyHorizonAt_(skyProgram_.uniform("uHorizon")),
      skySunDirAt_(skyProgram_.uniform("uSunDir")),
      skySunColorAt_(skyProgram_.uniform("uSunColor")) {
  for (auto& list : opaque_) list.reserve(256);
  translucent_.reserve(256);
  uploaded_.reserve(2048);
  // Shapes have no joints: their aJoints reads the generic value, which must be unsigned like the
  // input (WebGL refuses the draw otherwise).
  glVertexAttribI4ui(9, 0, 0, 0, 0);
  jointBlock_ = jointBlockSize();
  GLint align = 0;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  // A window starts where whole matrices meet the alignment.
  jointAlign_ = std::max(1, align) / std::gcd(std::max(1, align), kJointBytes);
  jointData_.reserve(static_cast<std::size_t>(jointBlock_) * kJointFloats * 4);
  for (std::size_t at = 0; at < depthPrograms_.size(); ++at) {
    depthPrograms_[at].bindBlock("JointBlock", 0);
    depthViewProjAt_[at] = depthPrograms_[at].uniform("uViewProj");
    depthJointsAt_[at] = depthPrograms_[at].uniform("uJointOffset");
  }
  glows_.reserve(64);
  puffs_.reserve(1024);
  lights_.reserve(64);

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &jointBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  meshes_.bind();
  enableInstanceAttributes(true);
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The sun's depth, compared as it is sampled.
  glGenTextures(1, &shadowMap_);
  sizeShadowMap(kShadowSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // A soft round spot, bright in the middle and gone at the rim: sprites and particles.
  std::vector<unsigned char> spot(kGlowSize * kGlowSize);
  for (int y = 0; y < kGlowSize; ++y)
    for (int x = 0; x < kGlowSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kGlowSize * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / kGlowSize * 2 - 1;
      float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      spot[static_cast<std::size_t>(y * kGlowSize + x)] = static_cast<unsigned char>(255 * t * t * (3 - 2 * t));
    }
  glGenTextures(1, &glow_);
  glBindTexture(GL_TEXTURE_2D, glow_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kGlowSize, kGlowSize, 0, GL_RED, GL_UNSIGNED_BYTE, spot.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneDrawer::sizeShadowMap(int size) {
  if (size == shadowSize_) return;
  shadowSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

// The GL context must still be current. The smoke picture and the depth copy are made on first
// need, so their names can still be 0 here.
SceneDrawer::~SceneDrawer() {
  glDeleteBuffers(1, &jointBuffer_);
  if (smoke_) glDeleteTextures(1, &smoke_);
  if (depthCopyFbo_) glDeleteFramebuffers(1, &depthCopyFbo_);
  if (depthCopy_) glDeleteTextures(1, &depthCopy_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &glow_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceBuffer_);
}

void SceneDrawer::enableInstanceAttributes(bool colours) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint a : {2u, 3u, 4u, 5u, 6u, 7u, 11u}) {
    if (!colours && (a == 6 || a == 7)) continue;
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  pointInstances(0, colours);
}

void SceneDrawer::pointInstances(std::size_t first, bool colours) const {
  const GLsizei stride = instanceStride();
  std::size_t base = first * static_cast<std::size_t>(stride);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
  if (colours) {
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 20 * sizeof(float)));
  }
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 24 * sizeof(float)));
}

void SceneDrawer::gatherLights(const engine::Engine& engine, Vec3 eye, engine::Quat eyeRotation) {
  Vec3 forward = eyeRotation * Vec3::forward();
  lights_.clear();
  sun_ = nullptr;
  engine.forEach<engine::Light>([&](const engine::Light& l) {
    if (!l.enabled() || l.intensity <= 0) return;
    if (l.shadows && l.type == engine::LightType::Directional && (!sun_ || brightness(l) > brightness(*sun_)))
      sun_ = &l;
    const engine::Transform& t = l.object().transform;
    Vec3 p = t.position(), f = t.forward();
    float kind = l.type == engine::LightType::Point ? 0.0f : l.type == engine::LightType::Spot ? 1.0f : 2.0f;
    float halfAngle = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
    // What counts when there are too many: the light it throws near the eye; the sun always wins.
    float weight = brightness(l);
    if (l.type == engine::LightType::Directional) {
      weight *= 1e6f;
    } else {
      float r2 = l.range * l.range, d2 = engine::dot(p - eye, p - eye);
      weight *= r2 / (r2 + d2);
      // One whose reach lies wholly behind the eye lights nothing on screen.
      if (engine::dot(p - eye, forward) < -l.range) weight *= 0.01f;
    }
    LightData d{{p.x, p.y, p.z, kind},
                {f.x, f.y, f.z, std::cos(halfAngle)},
                {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, l.range},
                &l,
                weight};
    if (lights_.size() < static_cast<std::size_t>(kMaxLights)) {
      lights_.push_back(d);
      return;
    }
    // Full: the new light replaces the weakest kept one if it counts for more.
    auto weakest = std::min_element(lights_.begin(), lights_.end(),
                                    [](const LightData& a, const LightData& b) { return a.weight < b.weight; });
    if (weight > weakest->weight) *weakest = d;
  });
  // A scene without lights still shows its shapes: a light from over the camera's shoulder.
  if (lights_.empty()) {
    Vec3 d = eyeRotation * Vec3{0.3f, -0.6f, 1};
    d = d.normalized();
    lights_.push_back({{0, 0, 0, 2}, {d.x, d.y, d.z, 0}, {0.65f, 0.65f, 0.65f, 0}, nullptr, 1});
  }
  // The sun that casts the shadows comes first.
  for (LightData& d : lights_)
    if (sun_ && d.source == sun_) d.weight = std::numeric_limits<float>::max();
  // Strongest first, the gathering order breaking ties (an insertion sort: a handful, in place):
  // each copy takes the first that reach it.
  for (std::size_t i = 1; i < lights_.size(); ++i)
    for (std::size_t j = i; j > 0 && lights_[j - 1].weight < lights_[j].weight; --j)
      std::swap(lights_[j - 1], lights_[j]);
  // The first, when it is a directional light, lights every pixel by uniforms of its own (with the
  // shadow map when it casts); the rest go by each copy's list.
  sunTerm_ = {};
  firstListed_ = 0;
  if (lights_[0].position[3] > 1.5f) {
    std::copy_n(lights_[0].direction, 3, sunTerm_.direction);
    std::copy_n(lights_[0].color, 3, sunTerm_.color);
    firstListed_ = 1;
  }
  int others = static_cast<int>(lights_.size()) - firstListed_;
  otherLights_ = std::clamp(std::min(budget_.objectLights - firstListed_, others), 0, 4);
}

void SceneDrawer::keepRoom() {
  std::size_t total = 0;
  auto keep = [&](std::vector<Instance>& list, std::size_t room) {
    if (list.capacity() < room) list.reserve(room);
    total += room;
  };
  for (std::size_t s = 0; s < kShapes; ++s) {
    keep(opaque_[s], shapeRoom_[s]);
    keep(casting_[s], shapeRoom_[s]);
    shapeRoom_[s] = 0;
  }
  for (auto [lists, room] : {std::pair{&partInstances_, &partRoom_}, std::pair{&skinnedInstances_, &skinnedRoom_}}) {
    room->resize(lists->size() / kPartLists);
    for (std::size_t p = 0; p < room->size(); ++p) {
      for (std::size_t l = 0; l < kPartLists; ++l) keep((*lists)[p * kPartLists + l], (*room)[p]);
      (*room)[p] = 0;
    }
  }
  if (translucent_.capacity() < translucentRoom_) translucent_.reserve(translucentRoom_);
  total += translucentRoom_;
  translucentRoom_ = 0;
  std::size_t cells = scenery_.batchCount();
  for (auto* list : {&cellsSeen_, &cellsCasting_})
    if (list->capacity() < cells) list->reserve(cells);
  total += 2 * cells;
  if (uploaded_.capacity() < total) uploaded_.reserve(total);
}

void SceneDrawer::chooseLights(Vec3 centre, float radius, Instance& copy) const {
  int n = 0;
  for (std::size_t i = static_cast<std::size_t>(firstListed_); i < lights_.size() && n < otherLights_; ++i) {
    const LightData& l = lights_[i];
    if (l.position[3] < 1.5f) {
      Vec3 d{l.position[0] - centre.x, l.position[1] - centre.y, l.position[2] - centre.z};
      float reach = l.color[3] + radius;
      if (engine::dot(d, d) >= reach * reach) continue;
    }
    copy.lights[n++] = static_cast<float>(i);
  }
  for (; n < 4; ++n) copy.lights[n] = -1;
}

void SceneDrawer::cullBackFaces(bool cull) {
  // The sun sees every face: a single-sided panel facing away from it still casts its shadow.
  if (inShadowPass_) cull = false;
  if (culling_ == (cull ? 1 : 0)) return;
  culling_ = cull ? 1 : 0;
  if (cull)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
}

void SceneDrawer::gather(const engine::Engine& engine, Vec3 eye, Vec3 forward) {
  for (auto& list : opaque_) list.clear();
  for (auto& list : casting_) list.clear();
  translucent_.clear();
  glows_.clear();
  puffs_.clear();
  engine.forEach<engine::ShapeRenderer>([&](const engine::ShapeRenderer& r) {
    if (!r.enabled()) return;
    engine::Color c = r.drawColor();
    if (c.a <= 0) return;
    const engine::Transform& t = r.object().transform;
    Vec3 s = t.lossyScale();
    engine::Color glow = r.emission();
    if (r.shape == engine::Shape::Sprite) {
      bool emits = glow.a > 0;
      Sprite sprite{t.position(), std::max(std::abs(s.x), std::abs(s.y)),
                    emits ? engine::Color{glow.r, glow.g, glow.b, 1} : c,
                    engine::dot(t.position() - eye, forward)};
      (emits ? glows_ : puffs_).push_back(sprite);
      return;
    }
    auto shape = static_cast<std::size_t>(r.shape);
    ++(c.a < 0.999f ? translucentRoom_ : shapeRoom_[shape]);
    Vec3 centre = t.position();
    float radius = shapeReach(r.shape) * largest(s);
    if (radius * pixelsPerRadian_ < kSmallestPixels * std::max(engine::dot(centre - eye, forward), 1e-3f)) return;
    bool seen = view_.sees(centre, radius);
    // See-through shapes cast no shadow.
    bool casts = c.a >= 0.999f && castsInto(centre, radius);
    if (!seen && !casts) return;
    Instance i;
    Mat4 model = modelMatrix(centre, t.rotation(), s);
    std::memcpy(i.model, model.data(), sizeof i.model);
    copyColor(i.color, c);
    copyColor(i.emission, glow);
    chooseLights(centre, radius, i);
    if (casts) casting_[shape].push_back(i);
    if (!seen) return;
    if (c.a < 0.999f) {
      // By the depth of the shape's middle: right for shapes that don't cut through each other.
      Translucent& see = translucent_.emplace_back();
      see.depth = engine::dot(centre - eye, forward);
      see.order = translucent_.size();
      see.shape = shape;
      see.instance = i;
    } else {
      opaque_[shape].push_back(i);
    }
  });
}

void SceneDrawer::addMesh(const engine::Engine& engine, engine::MeshRenderer& r, Vec3 eye, Vec3 forward) {
  const engine::Model* model = r.loaded();
  if (!model) return;
  const ModelMeshes::Uploaded* u = models_.find(model);
  if (!u) {
    // Loaded already, so the library hands out its shared copy without reading again.
    engine::ArtLibrary* art = engine::ArtLibrary::of(engine);
    if (!art) return;
    u = &models_.upload(art->model(r.model), [this] { enableInstanceAttributes(true); });
    for (auto* lists : {&partInstances_, &skinnedInstances_}) lists->resize(models_.parts().size() * kPartLists);
    partRoom_.resize(models_.parts().size());
    skinnedRoom_.resize(models_.parts().size());
  }
  const bool merged = scenery_.take(r, *u, models_);
  const engine::Transform& t = r.object().transform;
  const Mat4 body = modelMatrix(t.position(), t.rotation(), t.lossyScale());
  for (std::size_t n = 0; n < model->nodes.size(); ++n) {
    const engine::ModelNode& node = model->nodes[n];
    if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= u->meshParts.size()) continue;
    const std::vector<Mat4>* joints = node.skin >= 0 ? &r.jointMatrices(node.skin) : nullptr;
    Mat4 place = joints ? Mat4::identity() : r.nodeMatrix(static_cast<int>(n));
    float jointBase = 0;
    if (joints) {
      // The node's joints once for all its parts.
      std::size_t first = jointData_.size() / kJointFloats;
      std::size_t count = std::min<std::size_t>(joints->size(), kMaxJoints);
      // The top three rows of each (the bottom one of a placement is 0 0 0 1).
      for (std::size_t j = 0; j < count; ++j)
        for (int row = 0; row < 3; ++row)
          for (int column = 0; column < 4; ++column) jointData_.push_back((*joints)[j].m[column * 4 + row]);
      jointBase = static_cast<float>(first);
    }
    for (int part : u->meshParts[static_cast<std::size_t>(node.mesh)]) {
      const ModelMeshes::Part& p = models_.parts()[static_cast<std::size_t>(part)];
      // A skinned part moves with its joints: its bounds follow the renderer, with room to bend.
      Vec3 centre = joints ? body.transformPoint(p.centre) : place.transformPoint(p.centre);
      float radius = joints ? p.radius * largestAxis(body) * 1.5f + 0.5f : p.radius * largestAxis(place);
      engine::Color colour = r.baseColor(p.material);
      bool clear = p.seeThrough || colour.a < 0.999f;
      if (merged && !clear) continue;  // in its cell's mesh
      if (clear)
        ++translucentRoom_;
      else if (auto& room = joints ? skinnedRoom_ : partRoom_; static_cast<std::size_t>(part) < room.size())
        ++room[static_cast<std::size_t>(part)];
      // Too small to show (under a pixel's width across): neither drawn nor casting.
      float pixels = radius * pixelsPerRadian_ / std::max(engine::dot(centre - eye, forward), 1e-3f);
      if (pixels < kSmallestPixels) continue;
      bool seen = view_.sees(centre, radius);
      bool casts = !clear && r.castShadows && castsInto(centre, radius);
      if (!seen && !casts) continue;
      Instance i;
      std::memcpy(i.model, place.data(), sizeof i.model);
      copyColor(i.color, colour);
      engine::Color glow = r.emissive(p.material);
      copyColor(i.emission, {glow.r, glow.g, glow.b, jointBase});
      chooseLights(centre, radius, i);
      if (clear) {
        // Sorted among the see-through shapes by its middle (a skinned part's: its renderer's place).
        Vec3 at = joints ? r.object().transform.position() : centre;
        Translucent& see = translucent_.emplace_back();
        see.depth = engine::dot(at - eye, forward);
        see.order = translucent_.size();
        see.part = part;
        see.skinned = joints != nullptr;
        see.instance = i;
        continue;
      }
      auto& lists = joints ? skinnedInstances_ : partInstances_;
      // A few pixels across: the part's lower detail, where it has one.
      std::size_t at = static_cast<std::size_t>(part) * kPartLists + (pixels < kCoarsePixels && p.coarseIndices ? 2 : 0);
      if (casts) lists[at].push_back(i);
      if (seen) lists[at + 1].push_back(i);
    }
  }
}

void SceneDrawer::gatherMeshes(const engine::Engine& engine, Vec3 eye, Vec3 forward) {
  for (auto& list : partInstances_) list.clear();
  for (auto& list : skinnedInstances_) list.clear();
  jointData_.clear();
  engine.forEach<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
    if (r.enabled()) addMesh(engine, r, eye, forward);
  });
  scenery_.settle([this] { enableInstanceAttributes(false); });
  cellsSeen_.clear();
  cellsCasting_.clear();
  scenery_.forEachBatch([&](const SceneryCells::Batch& b) {
    bool seen = view_.sees(b.centre, b.radius);
    bool casts = b.casts && castsInto(b.centre, b.radius);
    if (!seen && !casts) return;
    CellCopy copy{&b, {}};
    std::memcpy(copy.instance.model, Mat4::identity().data(), sizeof copy.instance.model);
    chooseLights(b.centre, b.radius, copy.instance);
    if (seen) cellsSeen_.push_back(copy);
    if (casts) cellsCasting_.push_back(copy);
  });
  // Near ones first: what they hide behind them is never shaded.
  std::sort(cellsSeen_.begin(), cellsSeen_.end(), [&](const CellCopy& a, const CellCopy& b) {
    return (a.batch->centre - eye).length() - a.batch->radius < (b.batch->centre - eye).length() - b.batch->radius;
  });
}

void SceneDrawer::drawCells(const std::vector<CellCopy>& cells, std::size_t first) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const SceneryCells::Batch& b = *cells[i].batch;
    // Four shadow taps only where a shadow texel may cover more than a pixel (a bound program is
    // bound again for nothing).
    useProgram(Kind::Cells, (b.centre - frame_.eye).length() - b.radius < fineShadowReach_);
    glBindVertexArray(b.vao);
    cullBackFaces(!b.doubleSided);
    pointInstances(first + i, false);
    glDrawElementsInstanced(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr, 1);
    stats_.add(b.indices / 3);
  }
  glBindVertexArray(0);
}

void SceneDrawer::upload() {
  uploaded_.clear();
  for (std::size_t s = 0; s < kShapes; ++s) {
    opaqueFirst_[s] = uploaded_.size();
    uploaded_.insert(uploaded_.end(), opaque_[s].begin(), opaque_[s].end());
    castingFirst_[s] = uploaded_.size();
    uploaded_.insert(uploaded_.end(), casting_[s].begin(), casting_[s].end());
  }
  // Far to near; the gathering order breaks ties, so the sort gives one order every frame.
  std::sort(translucent_.begin(), translucent_.end(), [](const Translucent& a, const Translucent& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  translucentFirst_ = uploaded_.size();
  for (const Translucent& see : translucent_) uploaded_.push_back(see.instance);
  partFirst_.resize(partInstances_.size());
  for (std::size_t p = 0; p < partInstances_.size(); ++p) {
    partFirst_[p] = uploaded_.size();
    uploaded_.insert(uploaded_.end(), partInstances_[p].begin(), partInstances_[p].end());
  }
  skinnedFirst_.resize(skinnedInstances_.size());
  for (std::size_t p = 0; p < skinnedInstances_.size(); ++p) {
    skinnedFirst_[p] = uploaded_.size();
    uploaded_.insert(uploaded_.end(), skinnedInstances_[p].begin(), skinnedInstances_[p].end());
  }
  cellsSeenFirst_ = uploaded_.size();
  for (const CellCopy& c : cellsSeen_) uploaded_.push_back(c.instance);
  cellsCastingFirst_ = uploaded_.size();
  for (const CellCopy& c : cellsCasting_) uploaded_.push_back(c.instance);
  uploadJoints();
  std::size_t bytes = uploaded_.size() * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uploaded_.data());
}

void SceneDrawer::drawLists(const ShapeLists& lists, const std::array<std::size_t, kShapes>& first) {
  for (std::size_t s = 0; s < kShapes; ++s) {
    auto shape = static_cast<engine::Shape>(s);
    int count = static_cast<int>(lists[s].size());
    if (count == 0 || meshes_.triangles(shape) == 0) continue;
    useProgram(Kind::Rigid);
    cullBackFaces(oneSided(shape));
    pointInstances(first[s], true);
    meshes_.drawInstanced(shape, count);
    stats_.add(static_cast<long long>(meshes_.triangles(shape)) * count);
  }
}

void SceneDrawer::uploadJoints() {
  if (jointData_.empty()) return;
  // A whole window past the last matrix, so a window bound near the end stays inside the buffer.
  std::size_t bytes = (jointData_.size() + static_cast<std::size_t>(jointBlock_) * kJointFloats) * sizeof(float);
  glBindBuffer(GL_UNIFORM_BUFFER, jointBuffer_);
  if (bytes > jointCapacity_) {
    jointCapacity_ = bytes * 2;
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(jointCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(jointData_.size() * sizeof(float)), jointData_.data());
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

SceneDrawer::LitProgram::LitProgram(const std::string& defines)
    : program(variant(defines, kVertexBody, true).c_str(), variant(defines, kFragment, false).c_str()),
      viewProj(program.uniform("uViewProj")),
      eye(program.uniform("uEye")),
      sky(program.uniform("uSky")),
      ground(program.uniform("uGround")),
      horizon(program.uniform("uHorizon")),
      ambient(program.uniform("uAmbient")),
      fog(program.uniform("uFog")),
      sunDir(program.uniform("uSunDir")),
      sunColor(program.uniform("uSunColor")),
      lightPos(program.uniform("uLightPos")),
      lightDir(program.uniform("uLightDir")),
      lightColor(program.uniform("uLightColor")),
      shadowMatrix(program.uniform("uShadowMatrix")),
      shadowMap(program.uniform("uShadowMap")),
      shadowTexel(program.uniform("uShadowTexel")),
      joints(program.uniform("uJointOffset")),
      baseMap(program.uniform("uBaseMap")),
      layers(program.uniform("uLayers")) {
  program.bindBlock("JointBlock", 0);
}

GLint SceneDrawer::useProgram(Kind kind, bool fineShadow) {
  if (inShadowPass_) {
    std::size_t at = kind == Kind::Skinned ? 1 : 0;
    if (bound_ != &depthPrograms_[at]) {
      depthPrograms_[at].use();
      bound_ = &depthPrograms_[at];
    }
    return depthJointsAt_[at];
  }
  // By the sun's taps (0, 1, 4), the kind, and the other lights a copy may have (0 to 4).
  int taps = shadowed_ ? std::clamp(budget_.shadowTaps, 1, fineShadow ? 4 : 1) : 0;
  std::size_t at = (static_cast<std::size_t>(taps == 4 ? 2 : taps) * 3 + static_cast<std::size_t>(kind)) * 5 +
                   static_cast<std::size_t>(otherLights_);
  std::unique_ptr<LitProgram>& slot = lit_[at];
  if (!slot)
    slot = std::make_unique<LitProgram>(define("SHADOW_TAPS", taps == 4 ? 4 : taps) +
                                        define("SKINNED", kind == Kind::Skinned) +
                                        define("LAYERED", kind == Kind::Cells) + define("LIGHTS", otherLights_));
  LitProgram& p = *slot;
  if (bound_ != &p.program) {
    p.program.use();
    bound_ = &p.program;
  }
  if (p.frame != frameNumber_) {
    p.frame = frameNumber_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, frame_.viewProj.data());
    glUniform3f(p.eye, frame_.eye.x, frame_.eye.y, frame_.eye.z);
    glUniform3f(p.sky, frame_.sky.r, frame_.sky.g, frame_.sky.b);
    glUniform3f(p.ground, frame_.ground.r, frame_.ground.g, frame_.ground.b);
    glUniform3f(p.horizon, frame_.horizon.r, frame_.horizon.g, frame_.horizon.b);
    glUniform1f(p.ambient, frame_.ambient);
    glUniform2f(p.fog, frame_.fogStart, frame_.fogEnd);
    glUniform3fv(p.sunDir, 1, sunTerm_.direction);
    glUniform3fv(p.sunColor, 1, sunTerm_.color);
    glUniform4fv(p.lightPos, frame_.lights, lightPacked_[0].data());
    glUniform4fv(p.lightDir, frame_.lights, lightPacked_[1].data());
    glUniform4fv(p.lightColor, frame_.lights, lightPacked_[2].data());
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadowMatrix_.data());
    glUniform1i(p.shadowMap, 1);
    glUniform2f(p.shadowTexel, 1.0f / static_cast<float>(shadowSize_), 1.0f / static_cast<float>(shadowSize_));
    glUniform1i(p.baseMap, 0);
    glUniform1i(p.layers, 2);
  }
  return p.joints;
}

void SceneDrawer::drawTranslucent() {
  glActiveTexture(GL_TEXTURE0);
  for (std::size_t i = 0; i < translucent_.size();) {
    const Translucent& run = translucent_[i];
    std::size_t end = i + 1;
    while (end < translucent_.size() && translucent_[end].drawnWith(run)) ++end;
    std::size_t count = end - i;
    if (run.part >= 0) {
      const ModelMeshes::Part& p = models_.parts()[static_cast<std::size_t>(run.part)];
      glBindVertexArray(p.vao);
      glBindTexture(GL_TEXTURE_2D, p.texture ? p.texture : white_);
      drawPart(p, translucentFirst_ + i, count, run.skinned, false);
    } else if (auto shape = static_cast<engine::Shape>(run.shape); meshes_.triangles(shape) > 0) {
      useProgram(Kind::Rigid);
      cullBackFaces(oneSided(shape));
      meshes_.bind();
      glBindTexture(GL_TEXTURE_2D, white_);
      pointInstances(translucentFirst_ + i, true);
      meshes_.drawInstanced(shape, static_cast<int>(count));
      stats_.add(static_cast<long long>(meshes_.triangles(shape)) * static_cast<long long>(count));
    }
    i = end;
  }
}

void SceneDrawer::drawPart(const ModelMeshes::Part& p, std::size_t first, std::size_t count, bool skinned,
                           bool coarse) {
  // The lower detail's indices follow the full ones.
  GLsizei indices = coarse ? p.coarseIndices : p.indices;
  const void* from = coarse ? reinterpret_cast<const void*>(static_cast<std::size_t>(p.indices) * sizeof(std::uint32_t))
                            : nullptr;
  // Copies from..to of the part, as one call.
  auto drawRun = [&](std::size_t at, std::size_t copies) {
    pointInstances(at, true);
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, from, static_cast<GLsizei>(copies));
    stats_.add(static_cast<long long>(indices / 3) * static_cast<long long>(copies));
  };
  GLint jointsAt = useProgram(skinned ? Kind::Skinned : Kind::Rigid);
  cullBackFaces(!p.doubleSided);
  if (!skinned) {
    drawRun(first, count);
    return;
  }
  auto jointBase = [&](std::size_t at) { return static_cast<int>(uploaded_[first + at].emission[3]); };
  for (std::size_t at = 0; at < count;) {
    int window = jointBase(at) / jointAlign_ * jointAlign_;
    std::size_t end = at + 1;
    while (end < count && jointBase(end) + kMaxJoints <= window + jointBlock_) ++end;
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, jointBuffer_, static_cast<GLintptr>(window) * kJointBytes,
                      static_cast<GLsizeiptr>(jointBlock_) * kJointBytes);
    glUniform1i(jointsAt, window);
    drawRun(first + at, end - at);
    at = end;
  }
}

// Sampling the depth texture of the framebuffer being drawn into is undefined, so the sprites read
// a copy. It is remade when the frame's size changes and refilled on each call.
void SceneDrawer::copyDepth(GLint target, int width, int height) {
  if (!depthCopy_ || width != depthWidth_ || height != depthHeight_) {
    if (!depthCopy_) glGenTextures(1, &depthCopy_);
    glBindTexture(GL_TEXTURE_2D, depthCopy_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!depthCopyFbo_) glGenFramebuffers(1, &depthCopyFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFbo_);
    // New storage of another size needs attaching again before the framebuffer is used.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthCopy_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    depthWidth_ = width;
    depthHeight_ = height;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFbo_);
  // Depth can be copied with GL_NEAREST alone, and source and target must have the same depth
  // format.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  // Binds the frame for both reading and drawing again, so the sprites land in it.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

GLuint SceneDrawer::smokeTexture(const engine::Engine& engine) {
  if (smokeTried_) return smoke_;
  // Set before anything can fail, so a missing library or picture is not looked for again in every
  // frame. The answer then stays 0 and the sprites use the round spot.
  smokeTried_ = true;
  engine::ArtLibrary* art = engine::ArtLibrary::of(engine);
  if (!art) return 0;
  try {
    smoke_ = uploadTexture(*art->texture("textures/smoke.png"), false);
  } catch (const std::exception&) {
    // Without the picture the puffs are the round soft spot.
    smoke_ = 0;
  }
  return smoke_;
}

void SceneDrawer::drawMeshes() {
  const std::vector<ModelMeshes::Part>& parts = models_.parts();
  glActiveTexture(GL_TEXTURE0);
  // One instanced call per part and pass (see-through parts are not in them: they are drawn with
  // the see-through shapes), rigid copies first; skinned copies in runs whose joints fit one window
  // of the joint buffer (all of them, unless the frame has more than a window holds).
  auto drawAll = [&](const std::vector<std::vector<Instance>>& lists, const std::vector<std::size_t>& first,
                     bool skinned) {
    for (std::size_t list = 0; list < lists.size(); ++list) {
      const std::vector<Instance>& copies = lists[list];
      if (copies.empty() || (list % 2 == 0) != inShadowPass_) continue;
      const ModelMeshes::Part& p = parts[list / kPartLists];
      glBindVertexArray(p.vao);
      if (!inShadowPass_) glBindTexture(GL_TEXTURE_2D, p.texture ? p.texture : white_);
      drawPart(p, first[list], copies.size(), skinned, list % kPartLists >= 2);
    }
  };
  drawAll(partInstances_, partFirst_, false);
  drawAll(skinnedInstances_, skinnedFirst_, true);
  glBindVertexArray(0);
}

void SceneDrawer::fitShadow(const engine::Environment* env, const engine::Light& sun, const engine::Camera& camera,
                            int width, int height) {
  float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const engine::Transform& eye = camera.object().transform;
  Vec3 at = eye.position();
  engine::Quat view = eye.rotation();
  float tanY = std::tan(std::clamp(camera.fieldOfView, 0.1f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
  float tanX = tanY * std::max(aspect, 1e-4f);
  // A view zoomed in sees its shadows as far again as it magnifies.
  float zoom = std::max(1.0f, kUnzoomedTan / tanY);
  // No farther than the view, nor than where the fog hides everything.
  float seen = std::max(camera.farClipPlane, camera.nearClipPlane + 1);
  if (env && env->fogEnd > env->fogStart && env->fogEnd > 0) seen = std::min(seen, std::max(env->fogEnd, 1.0f));
  float reach = std::min(std::max(env ? env->shadowDistance : 60.0f, 1.0f) * zoom, seen);
  float nearest = std::max(camera.nearClipPlane, 0.0f);
  engine::Quat q = sun.object().transform.rotation();
  Vec3 right = q * Vec3::right(), up = q * Vec3::up(), along = q * Vec3::forward();
  // The corners of the view from its near plane to `reach`, in the sun's axes.
  Vec3 low{1e30f, 1e30f, 1e30f}, high = -low;
  for (float depth : {nearest, reach})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vec3 corner = at + view * Vec3{sx * tanX * depth, sy * tanY * depth, depth};
        Vec3 p{engine::dot(corner, right), engine::dot(corner, up), engine::dot(corner, along)};
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
  // At most 0.6 of the reach each way from its middle, so the texels stay fine: where the view's
  // bounds are wider the box keeps the eye's surroundings (a few metres round it at least) and as
  // much of the view ahead as it holds. It grows in whole steps and its middle moves in whole
  // texels, so that shadow edges hold still while the eye moves and turns.
  constexpr float kStep = 2, kAroundEye = 4;
  float most = reach * 0.6f;
  auto side = [&](float from, float to, float eyeAt, float& half, float& middle) {
    half = std::ceil(std::min((to - from) * 0.5f, most) / kStep) * kStep;
    middle = std::clamp((from + to) * 0.5f, eyeAt - half + kAroundEye, eyeAt + half - kAroundEye);
  };
  float halfX = 0, halfY = 0, x = 0, y = 0;
  side(low.x, high.x, engine::dot(at, right), halfX, x);
  side(low.y, high.y, engine::dot(at, up), halfY, y);
  float texelX = 2 * halfX / static_cast<float>(shadowSize_), texelY = 2 * halfY / static_cast<float>(shadowSize_);
  // Farther than this a shadow texel covers less than a pixel of the view.
  fineShadowReach_ = std::max(texelX, texelY) * static_cast<float>(height) / (2 * tanY);
  x = std::round(x / texelX) * texelX;
  y = std::round(y / texelY) * texelY;
  Vec3 from = right * x + up * y + along * (low.z - kCasterReach);
  shadowDepth_ = high.z - low.z + kCasterReach;
  shadowMatrix_ = orthographic(halfX, halfY, 0, shadowDepth_) * viewMatrix(from, q);
  shadowView_ = Frustum(shadowMatrix_);
  sunAlong_ = along;
}

bool SceneDrawer::castsInto(Vec3 centre, float radius) const {
  return shadowed_ && shadowView_.sees(centre, radius) && view_.seesSwept(centre, radius, sunAlong_, shadowDepth_);
}

void SceneDrawer::shadowPass() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  inShadowPass_ = true;
  bound_ = nullptr;
  for (std::size_t at = 0; at < depthPrograms_.size(); ++at) {
    depthPrograms_[at].use();
    glUniformMatrix4fv(depthViewProjAt_[at], 1, GL_FALSE, shadowMatrix_.data());
  }
  meshes_.bind();
  drawLists(casting_, castingFirst_);
  drawMeshes();
  drawCells(cellsCasting_, cellsCastingFirst_);
  inShadowPass_ = false;
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneDrawer::depthFirst(const Mat4& viewProj) {
  if (cellsSeen_.empty()) return;
  depthPrograms_[0].use();
  bound_ = &depthPrograms_[0];
  glUniformMatrix4fv(depthViewProjAt_[0], 1, GL_FALSE, viewProj.data());
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // The nearest, which hide the most: a call each.
  for (std::size_t i = 0; i < std::min(cellsSeen_.size(), kDepthFirstCells); ++i) {
    const SceneryCells::Batch& b = *cellsSeen_[i].batch;
    glBindVertexArray(b.vao);
    cullBackFaces(!b.doubleSided);
    pointInstances(cellsSeenFirst_ + i, false);
    glDrawElementsInstanced(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr, 1);
    stats_.add(b.indices / 3);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
}

void SceneDrawer::skyPass(const engine::Environment& env, const Mat4& projection, Vec3 forward, Vec3 right,
                          Vec3 up) {
  // The projection's focal lengths give the rays at the screen's edges.
  float sx = 1 / projection.m[0], sy = 1 / projection.m[5];
  skyProgram_.use();
  glUniform3f(skyForwardAt_, forward.x, forward.y, forward.z);
  glUniform3f(skyRightAt_, right.x * sx, right.y * sx, right.z * sx);
  glUniform3f(skyUpAt_, up.x * sy, up.y * sy, up.z * sy);
  glUniform3f(skyTopAt_, env.skyColor.r, env.skyColor.g, env.skyColor.b);
  glUniform3f(skyHorizonAt_, env.horizonColor.r, env.horizonColor.g, env.horizonColor.b);
  Vec3 sunDir = sun_ ? sun_->object().transform.forward() : Vec3{0, -1, 0};
  engine::Color sunColor = sun_ ? sun_->color : engine::Color{0, 0, 0, 0};
  float strength = sun_ ? std::min(sun_->intensity, 1.5f) : 0;
  glUniform3f(skySunDirAt_, sunDir.x, sunDir.y, sunDir.z);
  glUniform3f(skySunColorAt_, sunColor.r * strength, sunColor.g * strength, sunColor.b * strength);
  // At the far depth, under the depth test and without writing it: only where nothing was drawn.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.add(1);
}

void SceneDrawer::gatherParticles(const engine::Engine& engine, Vec3 eye, Vec3 forward) {
  engine.forEach<engine::ParticleSystem>([&](const engine::ParticleSystem& system) {
    if (!system.enabled()) return;
    for (const auto& p : system.particles())
      puffs_.push_back({p.position, p.size * 1.6f, p.color, engine::dot(p.position - eye, forward)});
  });
}

void SceneDrawer::spritePass(const engine::Engine& engine, const Mat4& viewProj, const Mat4& projection, Vec3 right,
                             Vec3 up, QuadBatch& batch) {
  auto add = [&](Vec3 at, float size, engine::Color colour) {
    Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    batch.add(at - r - u, at + r - u, at + r + u, at - r + u, colour);
  };
  // Smoke, sparks and dust: puffs over the shapes, blended back to front, fading out where they
  // meet a wall or the ground instead of cutting a hard line through it.
  std::sort(puffs_.begin(), puffs_.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  GLuint smoke = smokeTexture(engine);
  batch.begin(viewProj, smoke ? smoke : glow_, smoke != 0);
  if (depthCopy_) batch.soften(depthCopy_, projection, kSoftFade);
  for (const Sprite& s : puffs_) add(s.position, s.size, s.color);
  batch.flush();
  // Flashes and halos add their light, in any order.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  batch.begin(viewProj, glow_);
  if (depthCopy_) batch.soften(depthCopy_, projection, kSoftFade);
  for (const Sprite& s : glows_) add(s.position, s.size, s.color);
  batch.flush();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneDrawer::draw(const engine::Engine& engine, int width, int height, QuadBatch& sprites) {
  stats_ = {};
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  const engine::Camera* camera = engine::Camera::main(engine);
  const engine::Environment* env = camera ? engine::Environment::of(engine) : nullptr;
  if (!camera) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  const engine::Transform& eye = camera->object().transform;
  Vec3 eyePos = eye.position();
  engine::Quat eyeRot = eye.rotation();
  Vec3 forward = eyeRot * Vec3::forward(), right = eyeRot * Vec3::right(), up = eyeRot * Vec3::up();
  Mat4 projection = perspective(camera->fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                                camera->nearClipPlane, camera->farClipPlane);
  Mat4 viewProj = projection * viewMatrix(eyePos, eyeRot);
  view_ = Frustum(viewProj);
  // A ball of radius r at depth d along the view is r / d × this many pixels across half its width.
  pixelsPerRadian_ = projection.m[5] * 0.5f * static_cast<float>(height);

  gatherLights(engine, eyePos, eyeRot);
  shadowed_ = sun_ && budget_.shadows && lights_[0].source == sun_;
  if (shadowed_) sizeShadowMap(std::clamp(budget_.shadowSize, 256, kShadowSize));
  if (shadowed_) fitShadow(env, *sun_, *camera, width, height);
  gather(engine, eyePos, forward);
  gatherMeshes(engine, eyePos, forward);
  keepRoom();
  upload();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise on screen (the engine's space is left-handed).
  glFrontFace(GL_CW);
  culling_ = -1;
  cullBackFaces(true);
  glDisable(GL_BLEND);
  if (shadowed_) shadowPass();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);

  engine::Color clear = camera->clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The frame's uniforms, set on each program the frame binds.
  frame_.viewProj = viewProj;
  frame_.eye = eyePos;
  frame_.sky = env ? env->skyColor : engine::Color{1, 1, 1, 1};
  frame_.ground = env ? env->groundColor : engine::Color{1, 1, 1, 1};
  frame_.horizon = env ? env->horizonColor : clear;
  frame_.ambient = env ? env->ambientIntensity : kFlatAmbient;
  frame_.fogStart = env ? env->fogStart : 0;
  frame_.fogEnd = env ? env->fogEnd : 0;
  frame_.lights = static_cast<GLsizei>(lights_.size());
  // Uploaded as three arrays, one call each.
  for (std::size_t i = 0; i < lights_.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      lightPacked_[0][i * 4 + k] = lights_[i].position[k];
      lightPacked_[1][i * 4 + k] = lights_[i].direction[k];
      lightPacked_[2][i * 4 + k] = lights_[i].color[k];
    }
  ++frameNumber_;
  bound_ = nullptr;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D_ARRAY, scenery_.layers());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_);

  // Solid things unblended, the nearest cells' depth first: each of their pixels is shaded once
  // (from the night city's rooftop that took the frame from 1.5–1.7× the reference's to 1.4×), and
  // what the parts hide of the cells behind them is never shaded.
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  depthFirst(viewProj);
  meshes_.bind();
  drawLists(opaque_, opaqueFirst_);
  drawMeshes();
  drawCells(cellsSeen_, cellsSeenFirst_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (env) {
    // After the solid things, so only the pixels they left bare (still at the far depth) are shaded.
    cullBackFaces(false);
    skyPass(*env, projection, forward, right, up);
    bound_ = nullptr;
  }
  drawTranslucent();
  glBindVertexArray(0);

  cullBackFaces(false);
  gatherParticles(engine, eyePos, forward);
  // The depth that soft sprites fade into, copied only when there are some.
  if (target != 0 && !(puffs_.empty() && glows_.empty())) copyDepth(target, width, height);
  spritePass(engine, viewProj, projection, right, up, sprites);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace desktop
