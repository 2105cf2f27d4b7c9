// Emitting and moving particles.
#include "platform/engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Saturate.h"

namespace engine {

namespace {

// Directions come from a hash of the particle's number rather than the engine's random source, so
// adding an effect to a scene never shifts the random draws that gameplay sees, and runs repeat.
float spread(std::uint64_t n, std::uint64_t salt) {
  std::uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull ^ salt;
  h ^= h >> 31, h *= 0xBF58476D1CE4E5B9ull, h ^= h >> 27;
  return static_cast<float>(h >> 40) / static_cast<float>(1 << 23) - 1.0f;  // -1 to 1
}

}  // namespace

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
  d.field("emissionRate", &ParticleSystem::emissionRate)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("spreadAngle", &ParticleSystem::spreadAngle)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .op("play", &ParticleSystem::play)
      .op("stop", &ParticleSystem::stop);
}

void ParticleSystem::play() {
  run_.playing = true;
  run_.playedFor = 0;
  run_.owed = 0;
}

void ParticleSystem::stop() { run_.playing = false; }

void ParticleSystem::emit(int count) {
  const auto cap = static_cast<std::size_t>(std::max(0, maxParticles));
  const std::size_t room = cap > run_.particles.size() ? cap - run_.particles.size() : 0;
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(0, count)), room);
  if (n > 0) makeRoom();  // once: bursts then reuse it
  const Transform& t = transform();
  const Vec3 origin = t.position(), forward = t.forward(), right = t.right(), up = t.up();
  const float reach = std::tan(std::clamp(spreadAngle, 0.0f, 89.0f) * kDeg2Rad);
  for (std::size_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::uint64_t>(run_.emitted++);
    const Vec3 dir = (forward + right * (spread(k, 1) * reach) + up * (spread(k, 2) * reach)).normalized();
    run_.particles.push_back({origin, dir * startSpeed, 0, startLifetime, startSize, startColor});
  }
}

// Room for the most particles, up to a bound: a system asking for millions grows as it emits them
// instead of taking it all at once.
void ParticleSystem::makeRoom() {
  const std::size_t most = std::min(static_cast<std::size_t>(std::max(0, maxParticles)), kRoomKept);
  if (run_.particles.capacity() < most) run_.particles.reserve(most);
}

void ParticleSystem::onCreate() { makeRoom(); }

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onUpdate() {
  const float dt = time().deltaTime;
  std::erase_if(run_.particles, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  const Vec3 fall = Vec3{0, -9.81f, 0} * (gravityModifier * dt);
  for (Particle& p : run_.particles) {
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  if (!run_.playing) return;
  // A still frame owes nothing: an endless rate times no time would be not a number, owed forever.
  if (dt > 0) run_.owed += std::max(0.0f, emissionRate) * dt;
  // What the cap turns away is not owed later.
  const int due = toInt(std::min(run_.owed, static_cast<float>(std::max(0, maxParticles))));
  run_.owed = std::min(run_.owed - static_cast<float>(due), 1.0f);
  emit(due);
  run_.playedFor += dt;
  if (!loop && run_.playedFor >= duration) run_.playing = false;
}

}  // namespace engine
