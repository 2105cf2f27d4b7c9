// The 3D pass: the sky's gradient, the scene from its main camera with its shapes drawn in batches
// (one instanced call per shape and pass), lit by the scene's lights, the sun's shadow map and the
// ambient of sky and ground, faded into distance fog; then sprites and particles as soft glows.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DrawStats.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Matrix.h"
#include "platform/desktop/ModelMeshes.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/SceneryCells.h"
#include "platform/desktop/ShapeMeshes.h"
#include "platform/engine/Component.h"

namespace engine {
class Camera;
class Environment;
class Light;
class MeshRenderer;
class ShapeRenderer;
}  // namespace engine

namespace desktop {

class SceneDrawer {
 public:
  static constexpr int kMaxLights = 8;      // the strongest near the eye when a scene has more
  static constexpr int kObjectLights = 4;   // of those, the most that light one copy
  static constexpr int kShadowSize = 2048;  // texels across the sun's shadow map
  static constexpr int kMaxJoints = 32;     // a skinned mesh's joints past these stay in rest pose
  // A joint's matrix goes up as its top three rows; a window of the joint buffer is at most 16 KiB.
  static constexpr int kJointFloats = 12, kJointBytes = kJointFloats * 4, kJointBlockBytes = 16384;

  SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;
  ~SceneDrawer();

  // What a frame may spend: the sun's shadows (their filter taps, 4 or 1, and texels across the map,
  // at most kShadowSize) and the lights one copy is lit by (1 to kObjectLights).
  struct Budget {
    bool shadows = true;
    int shadowTaps = 4;
    int objectLights = kObjectLights;
    int shadowSize = kShadowSize;
  };
  void setBudget(const Budget& budget) { budget_ = budget; }

  // Clears to the sky (the camera's colour without an environment, black without a camera) and draws
  // into the bound framebuffer. `sprites` is the shared quad batch; its draws are counted by it.
  void draw(const engine::Engine& engine, int width, int height, QuadBatch& sprites);
  // The calls and triangles of the last draw, sprites and particles not included.
  const DrawStats& stats() const { return stats_; }

 private:
  struct LightData {
    float position[4];   // xyz; w: 0 point, 1 spot, 2 directional
    float direction[4];  // xyz forward; w: cosine of half the spot angle
    float color[4];      // rgb × intensity; w: range
    const engine::Light* source;
    float weight;  // how much it counts when only the strongest are kept
  };
  // One drawn copy of a shape, as the instanced attributes read it.
  struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float lights[4];  // indices into the frame's lights, -1 past the last
  };
  struct Sprite {
    engine::Vec3 position;
    float size;
    engine::Color color;
    float depth;  // along the view, for drawing back to front
  };
  // A see-through copy of a shape or of a model part, drawn back to front among all the others.
  struct Translucent {
    float depth;
    std::size_t order;  // as gathered: keeps equal depths in one order from frame to frame
    std::size_t shape = 0;  // the shape, for a shape's copy
    int part = -1;          // the model part (an index into ModelMeshes::parts()), for a part's copy
    bool skinned = false;
    Instance instance;
    bool drawnWith(const Translucent& o) const { return shape == o.shape && part == o.part && skinned == o.skinned; }
  };
  static constexpr std::size_t kShapes = engine::kShapeNames.size();
  using ShapeLists = std::array<std::vector<Instance>, kShapes>;

  // The lights of the frame that reach the ball into `copy`'s list, strongest first.
  void chooseLights(engine::Vec3 centre, float radius, Instance& copy) const;
  // Back faces skipped or drawn, switched only when it changes.
  void cullBackFaces(bool cull);
  // The sun's box: what of the view (as far as the shadows reach, farther when zoomed in) the sun
  // sees, and everything between it and the sun that can cast a shadow into it.
  // Also how far its texels stay larger than the view's pixels (width × height).
  void fitShadow(const engine::Environment* env, const engine::Light& sun, const engine::Camera& camera, int width,
                 int height);
  // Something solid there casts a shadow that may be seen: it lies in the sun's box and its shadow,
  // thrown along the sun's light through the box, reaches into the view.
  bool castsInto(engine::Vec3 centre, float radius) const;
  // The shadow map's storage, `size` texels across (made again only when that changes).
  void sizeShadowMap(int size);
  void gather(const engine::Engine& engine, engine::Vec3 eye, engine::Vec3 forward);
  void gatherMeshes(const engine::Engine& engine, engine::Vec3 eye, engine::Vec3 forward);
  void addMesh(const engine::Engine& engine, engine::MeshRenderer& renderer, engine::Vec3 eye, engine::Vec3 forward);
  // Sets the per-instance attributes up on the bound vertex array (without colour and emission for a
  // cell's mesh, whose vertices carry their own).
  void enableInstanceAttributes(bool colours) const;
  // The frame's lights, strongest first (a light over the eye's shoulder where the scene has none).
  void gatherLights(const engine::Engine& engine, engine::Vec3 eye, engine::Quat eyeRotation);
  // Room in every list for all the copies the scene could list there, culling aside (counted while
  // gathering), so that what the view lets through never grows a list once the scene is drawn.
  void keepRoom();
  // Lays the shape lists end to end in the instance buffer; `first` gets where each list starts.
  void upload();
  // The frame's joint matrices into the joint buffer.
  void uploadJoints();
  void pointInstances(std::size_t first, bool colours) const;
  struct CellCopy {
    const SceneryCells::Batch* batch;
    Instance instance;  // the identity and the cell's lights
  };
  // One call a cell's mesh.
  void drawCells(const std::vector<CellCopy>& cells, std::size_t first);
  void drawLists(const ShapeLists& lists, const std::array<std::size_t, kShapes>& first);
  // The see-through shapes and model parts in their sorted order, a call per run of one kind.
  void drawTranslucent();
  // `count` uploaded copies of a model part from `first` on; skinned ones in runs whose joints fit
  // one window of the joint buffer.
  void drawPart(const ModelMeshes::Part& part, std::size_t first, std::size_t count, bool skinned, bool coarse);
  // Copies the depth of the framebuffer `target` (width × height) for the soft sprites to read.
  void copyDepth(GLint target, int width, int height);
  // The solid model parts of the pass: the shadow pass draws those that cast shadows.
  void drawMeshes();
  // What is drawn: shapes and rigid parts, skinned parts, or merged cells.
  enum class Kind { Rigid, Skinned, Cells };
  // Binds the pass's program for `kind` (in the eye's pass the variant for this frame's shadow taps,
  // one unless `fineShadow`, and lights, built on first use, its uniforms set once a frame); returns
  // where its joint offset is.
  GLint useProgram(Kind kind, bool fineShadow = true);
  void shadowPass();
  // The nearest cells' depth alone (positions computed as the lit programs do, invariant), before
  // they are shaded under it; at most kDepthFirstCells, so the calls stay within the frame's budget.
  void depthFirst(const Mat4& viewProj);
  static constexpr std::size_t kDepthFirstCells = 16;
  void skyPass(const engine::Environment& env, const Mat4& viewProjection, engine::Vec3 eyeForward,
               engine::Vec3 eyeRight, engine::Vec3 eyeUp);
  // The particles into the puffs.
  void gatherParticles(const engine::Engine& engine, engine::Vec3 eye, engine::Vec3 forward);
  void spritePass(const engine::Engine& engine, const Mat4& viewProj, const Mat4& projection, engine::Vec3 right,
                  engine::Vec3 up, QuadBatch& batch);
  // The particles' puff texture (textures/smoke.png), uploaded on first use; 0 where it can't load.
  GLuint smokeTexture(const engine::Engine& engine);

  // One variant of the lit program, and where its uniforms are.
  struct LitProgram {
    explicit LitProgram(const std::string& defines);
    GlProgram program;
    GLint viewProj, eye, sky, ground, horizon, ambient, fog, sunDir, sunColor, lightPos, lightDir, lightColor,
        shadowMatrix, shadowMap, shadowTexel, joints, baseMap, layers;
    long long frame = -1;  // the frame its uniforms were last set for
  };
  // By shadow taps (none, 1, 4), kind and the lights a copy lists (0 to 4).
  std::array<std::unique_ptr<LitProgram>, 3 * 3 * 5> lit_;
  std::array<GlProgram, 2> depthPrograms_;  // rigid, skinned
  std::array<GLint, 2> depthViewProjAt_{}, depthJointsAt_{};
  GlProgram skyProgram_;
  GLint skyForwardAt_, skyRightAt_, skyUpAt_, skyTopAt_, skyHorizonAt_, skySunDirAt_, skySunColorAt_;
  const GlProgram* bound_ = nullptr;  // the program in use, while this draw binds them
  long long frameNumber_ = 0;
  // What every lit program of the frame is given.
  struct FrameUniforms {
    Mat4 viewProj;
    engine::Vec3 eye;
    engine::Color sky, ground, horizon;
    float ambient = 0, fogStart = 0, fogEnd = 0;
    GLsizei lights = 0;
  } frame_;
  // The first light when it is directional, lighting every pixel: its direction and colour.
  struct SunTerm {
    float direction[3] = {0, -1, 0};
    float color[3] = {0, 0, 0};
  } sunTerm_;
  int firstListed_ = 0;  // the first of the frame's lights a copy's list may name (1 past the sun)
  int otherLights_ = 0;  // the most a copy's list names this frame
  ShapeMeshes meshes_;
  ModelMeshes models_;
  SceneryCells scenery_;
  std::vector<CellCopy> cellsSeen_, cellsCasting_;
  std::size_t cellsSeenFirst_ = 0, cellsCastingFirst_ = 0;
  GLuint instanceBuffer_ = 0, emptyVao_ = 0, shadowFbo_ = 0, shadowMap_ = 0, glow_ = 0, white_ = 0;
  GLuint depthCopy_ = 0, depthCopyFbo_ = 0, smoke_ = 0;
  int depthWidth_ = 0, depthHeight_ = 0;
  bool smokeTried_ = false;
  std::size_t instanceCapacity_ = 0;  // bytes
  DrawStats stats_;

  // Kept between frames, so a warm frame allocates nothing. What the eye sees, and what casts a
  // shadow into the sun's box, are listed apart.
  ShapeLists opaque_, casting_;
  std::array<std::size_t, kShapes> opaqueFirst_{}, castingFirst_{};
  std::vector<Translucent> translucent_;
  std::size_t translucentFirst_ = 0;
  // Copies of rigid model parts: list 4 × part for the shadow pass, 4 × part + 1 for the eye's, + 2
  // and + 3 the same for the copies drawn at the part's lower detail.
  static constexpr std::size_t kPartLists = 4;
  // A copy (or shape) whose bounding ball's radius is under this many pixels is not drawn; one under
  // kCoarsePixels is drawn at lower detail (errors of at most 2 × kCoarsePixels / kCoarseGrid pixels).
  static constexpr float kSmallestPixels = 0.5f, kCoarsePixels = 6;
  float pixelsPerRadian_ = 1;
  std::vector<std::vector<Instance>> partInstances_;
  std::vector<std::size_t> partFirst_;
  // Skinned copies, listed as the rigid ones; their joints' matrices one after another.
  std::vector<std::vector<Instance>> skinnedInstances_;
  std::vector<std::size_t> skinnedFirst_;
  std::vector<float> jointData_;
  GLuint jointBuffer_ = 0;
  std::size_t jointCapacity_ = 0;  // bytes
  int jointBlock_ = kMaxJoints;    // matrices a window of the joint buffer holds
  int jointAlign_ = 1;             // matrices a window's start is a multiple of
  std::vector<Instance> uploaded_;
  std::array<std::size_t, kShapes> shapeRoom_{};
  std::vector<std::size_t> partRoom_, skinnedRoom_;  // by part
  std::size_t translucentRoom_ = 0;
  std::vector<Sprite> glows_, puffs_;  // emissive sprites add light; plain ones and particles blend
  std::vector<LightData> lights_;
  const engine::Light* sun_ = nullptr;  // the brightest directional light that casts shadows
  bool shadowed_ = false;               // it does this frame (the budget may leave shadows out)
  std::array<std::array<float, kMaxLights * 4>, 3> lightPacked_{};  // positions, directions, colours
  Mat4 shadowMatrix_;
  Frustum view_, shadowView_;
  engine::Vec3 sunAlong_;   // the way the sun's light goes
  float shadowDepth_ = 0;   // how deep the sun's box is along it
  int shadowSize_ = 0;      // texels across the shadow map
  float fineShadowReach_ = 0;  // metres from the eye within which a shadow texel outgrows a pixel
  Budget budget_;
  int culling_ = -1;  // back faces: 1 skipped, 0 drawn, -1 not set yet this frame
  bool inShadowPass_ = false;  // every face is drawn into the shadow map
};

}  // namespace desktop
