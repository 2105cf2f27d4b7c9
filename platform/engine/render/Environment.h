// The air of a scene: the sky's gradient, the ambient light from sky and ground, distance fog that
// fades into the sky's horizon, and how far the sun's shadows reach. One per scene; a scene without
// one is drawn under a flat grey ambient with its camera's clear colour behind.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Environment : public Component {
 public:
  Color skyColor{0.3f, 0.5f, 0.8f, 1};       // straight overhead
  Color horizonColor{0.7f, 0.78f, 0.86f, 1};  // the sky low down, and the colour of the fog
  Color groundColor{0.32f, 0.3f, 0.27f, 1};  // the light thrown up from below
  float ambientIntensity = 0.6f;              // how strongly sky and ground light what the sun misses
  float fogStart = 40;                        // metres from the eye where fog begins
  float fogEnd = 300;                         // metres where everything is fog; 0 or less: no fog
  float shadowDistance = 60;                  // metres ahead of the eye that the sun's shadows cover

  static void describe(Describe<Environment>& d);

  // The first enabled environment on an active object, in creation order; null when there is none.
  static const Environment* of(const Engine& engine);
};

}  // namespace engine
