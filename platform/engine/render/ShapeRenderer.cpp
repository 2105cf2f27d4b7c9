// Shape renderer fields and the colour it is drawn with.
#include "platform/engine/render/ShapeRenderer.h"

#include "platform/engine/Registry.h"

namespace engine {

void ShapeRenderer::describe(Describe<ShapeRenderer>& d) {
  d.field("shape", &ShapeRenderer::shape)
      .field("color", &ShapeRenderer::color)
      .field("materials", &ShapeRenderer::materials);
}

// An empty list gains a default material first, so there is something to refer to; growing
// `materials` later can leave the reference dangling.
Material& ShapeRenderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

Color ShapeRenderer::drawColor() const {
  if (materials.empty()) return color;
  const Material& m = materials.front();
  // The first material's _Color replaces the component's colour; the two are not multiplied.
  Color base = m.hasColor("_Color") ? m.getColor("_Color") : color;
  if (!m.hasColor("_TintColor")) return base;
  Color tint = m.getColor("_TintColor");
  // Alpha multiplies too: 0.5 under a tint of 0.5 gives 0.25.
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

Color ShapeRenderer::emission() const {
  if (materials.empty() || !materials.front().hasColor("_EmissionColor")) return {0, 0, 0, 0};
  Color e = materials.front().getColor("_EmissionColor");
  // Glow fades with the drawn alpha: red 0.8 at alpha 0.5 gives 0.4.
  float a = drawColor().a;
  return {e.r * a, e.g * a, e.b * a, 1};
}

}  // namespace engine
