// Small particles thrown from an object (sparks, smoke, blood): data that the presenter draws as quads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
  };

  float emissionRate = 10;  // particles a second while playing
  int maxParticles = 1000;  // alive at once; emission past it is dropped
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 0.1f;
  Color startColor;
  float spreadAngle = 25;  // degrees off the object's forward a particle may leave at
  float gravityModifier = 0;
  bool loop = true;
  float duration = 5;  // seconds a play emits for when it does not loop
  bool playOnAwake = true;

  static void describe(Describe<ParticleSystem>& d);

  void play();
  // Stops emitting; particles in the air live out their lifetime.
  void stop();
  void clear() { run_.particles.clear(); }
  // Throws `count` particles at once, playing or not.
  void emit(int count);

  bool isPlaying() const { return run_.playing; }
  std::int64_t emittedCount() const { return run_.emitted; }
  const std::vector<Particle>& particles() const { return run_.particles; }

  // Room for the most particles (up to kRoomKept), so the bursts of a fight allocate nothing.
  void onCreate() override;
  static constexpr std::size_t kRoomKept = 4096;
  void onEnable() override;
  void onUpdate() override;

 private:
  void makeRoom();
  // Play-time state; a copy starts with no particles.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    std::vector<Particle> particles;
    std::int64_t emitted = 0;
    float playedFor = 0;
    float owed = 0;  // the fraction of a particle emission has built up
    bool playing = false;
  };
  Run run_;
};

}  // namespace engine
