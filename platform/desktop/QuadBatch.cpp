// Streaming quads to the GPU in one buffer.
#include "platform/desktop/QuadBatch.h"

#include <algorithm>

namespace desktop {

namespace {

// Each quad becomes six vertices on the CPU, and they wait in one vector until flush uploads and
// draws them in a single call. begin binds the program and sets its uniforms, soften may then add
// the depth fade, and add and rect only append. The uniforms go to whichever program is current
// and flush does not bind one, so no other program may be bound between begin and flush. Blending,
// depth testing and the framebuffer are left to the caller.
constexpr int kFloatsPerVertex = 9;  // position 3, uv 2, colour 4

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
  vDepth = gl_Position.w;
}
)";

// Soft quads fade out where they come near what is already drawn behind them: the scene's depth at
// the pixel, turned back into a view depth by the projection's (A, B) (ndc z = A + B / depth).
constexpr const char* kFragment = R"(
precision highp float;
uniform sampler2D uAtlas;
uniform int uPicture;
uniform int uSoft;
uniform sampler2D uDepth;
uniform vec3 uDepthRange;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() {
  vec4 t = texture(uAtlas, vUv);
  fragColor = uPicture == 1 ? vColor * t : vec4(vColor.rgb, vColor.a * t.r);
  if (uSoft == 1) {
    float ndc = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r * 2.0 - 1.0;
    float behind = uDepthRange.y / min(ndc - uDepthRange.x, -1e-6);
    fragColor.a *= clamp((behind - vDepth) * uDepthRange.z, 0.0, 1.0);
  }
}
)";

}  // namespace

QuadBatch::QuadBatch()
    : program_(kVertex, kFragment),
      matrixAt_(program_.uniform("uMatrix")),
      atlasAt_(program_.uniform("uAtlas")),
      pictureAt_(program_.uniform("uPicture")),
      softAt_(program_.uniform("uSoft")),
      depthAt_(program_.uniform("uDepth")),
      depthRangeAt_(program_.uniform("uDepthRange")) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // 9 floats make 36 bytes a vertex: the position at byte 0, the uv at 12, the colour at 20.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  // Solid quads sample this one full texel as coverage, so they need no shader variant of their
  // own.
  const unsigned char full = 255;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
  // The default minifying filter expects mipmaps; without them the texture would be incomplete and
  // not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  vertices_.reserve(6 * kFloatsPerVertex * 4096);
}

QuadBatch::~QuadBatch() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::begin(const Mat4& matrix, GLuint texture, bool picture) {
  vertices_.clear();
  texture_ = texture ? texture : white_;
  program_.use();
  glUniformMatrix4fv(matrixAt_, 1, GL_FALSE, matrix.data());
  glUniform1i(atlasAt_, 0);
  // A picture needs a real texture: the white texel has only a red channel and would tint solid
  // quads red if read as a picture.
  glUniform1i(pictureAt_, picture && texture ? 1 : 0);
  glUniform1i(softAt_, 0);
  // An unused sampler still has to match what its unit holds (WebGL checks every draw): without a
  // depth to soften against it reads the atlas's unit, not the shadow map another pass left on 1.
  glUniform1i(depthAt_, 0);
  depth_ = 0;
}

void QuadBatch::soften(GLuint depth, const Mat4& projection, float fadeDistance) {
  depth_ = depth;
  glUniform1i(softAt_, depth ? 1 : 0);
  glUniform1i(depthAt_, 1);
  // Elements 10 and 14 are the projection's A and B; the lower bound keeps a zero distance from
  // dividing by zero.
  glUniform3f(depthRangeAt_, projection.m[10], projection.m[14], 1.0f / std::max(fadeDistance, 1e-4f));
}

void QuadBatch::add(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Color color,
                    UvRect uv) {
  auto put = [&](engine::Vec3 p, float u, float v) {
    vertices_.insert(vertices_.end(), {p.x, p.y, p.z, u, v, color.r, color.g, color.b, color.a});
  };
  // Two triangles, a b c and a c d, share the diagonal from a to c and wind the same way.
  put(a, uv.u0, uv.v1);
  put(b, uv.u1, uv.v1);
  put(c, uv.u1, uv.v0);
  put(a, uv.u0, uv.v1);
  put(c, uv.u1, uv.v0);
  put(d, uv.u0, uv.v0);
}

void QuadBatch::rect(float x0, float y0, float x1, float y1, engine::Color color, UvRect uv) {
  add({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, color, uv);
}

void QuadBatch::flush() {
  if (vertices_.empty()) return;
  std::size_t bytes = vertices_.size() * sizeof(float);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Growing to twice the need spares reallocation on small increases: 10,000 bytes reserve 20,000.
  // The buffer never shrinks.
  if (bytes > gpuCapacity_) {
    gpuCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  if (depth_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  auto count = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
  // Triangles are drawn in the order they were added, so blended quads must be added back to
  // front.
  glDrawArrays(GL_TRIANGLES, 0, count);
  stats_.add(count / 3);
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace desktop
