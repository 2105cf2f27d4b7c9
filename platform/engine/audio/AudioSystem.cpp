// The audio clock, the master volume and the mixing of every source's voices.
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Keeps the audio clock and moves the tracked sources' voices along it. Each frame beginFrame
// calls the mixer, which comes back through advance, or through mix when samples are wanted; both
// hand run a block that begins at the present clock. Sources join the list when they play and
// leave it in prune once silent.
void SilentMixer::frame(AudioSystem& audio, float unscaledDeltaTime) { audio.advance(unscaledDeltaTime); }

AudioSystem::AudioSystem(AudioLibrary library)
    : library_(std::move(library)), mixer_(std::make_unique<SilentMixer>()) {
  plays_.reserve();  // a shot's sound allocates nothing
}

std::shared_ptr<const AudioClip> AudioSystem::resolve(const AudioClipRef& ref, Log& log) {
  if (!ref) return nullptr;
  auto clip = library_.clip(ref.name);
  // The name is inserted only when the clip is missing, and only the first insert succeeds, which
  // keeps a sound played every frame from filling the log.
  if (!clip && unknownClips_.insert(ref.name).second)
    log.info("Sound \"" + ref.name + "\" is not in the sound library");
  return clip;
}

void AudioSystem::setMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSystem::setPlayerVolume(float volume) {
  // A level that isn't finite counts as full volume; clamp alone would let NaN through into every
  // gain.
  player_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::note(const AudioSource& source, const AudioClipRef& clip, PlayKind kind, double at,
                       float volume) {
  PlayRecord& r = plays_.next();
  r.object.assign(source.object().name);
  r.clip.assign(clip.name);
  r.kind = kind;
  r.at = at;
  r.volume = volume;
  r.frame = source.engine().time().frameCount;
}

void AudioSystem::run(const MixBlock& block) {
  // A source may be destroyed between blocks; its voices go with it.
  for (const auto& ref : sources_)
    if (AudioSource* s = ref.get()) s->run(block, master_ * player_);
  // Set after the sources have run, since a play takes its start from the clock, and taken
  // straight from the block so that advanceTo lands on its exact value.
  clock_ = block.to;
  prune();
}

void AudioSystem::prune() {
  std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
    AudioSource* s = ref.get();
    if (s && !s->silent()) return false;
    // Without this, ready would take the source for listed and its next play would never be run.
    if (s) s->run_.tracked = false;
    return true;
  });
}

void AudioSystem::advance(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (held_ || !(seconds > 0)) return;
  run({clock_, clock_ + seconds, nullptr, 0, 0});
}

void AudioSystem::advanceTo(double clock) {
  if (held_ || !(clock > clock_)) return;
  run({clock_, clock, nullptr, 0, 0});
}

std::unique_ptr<Mixer> AudioSystem::releaseMixer() {
  return std::exchange(mixer_, std::make_unique<SilentMixer>());
}

void AudioSystem::mix(float* out, int frames, int sampleRate) {
  if (frames <= 0) return;
  // Cleared before the held check, so a stalled clock still gives the device silence, and because
  // voices add to what is there.
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  if (held_ || sampleRate <= 0) return;
  // 441 frames at 44100 move the clock on by 0.01 seconds.
  run({clock_, clock_ + static_cast<double>(frames) / sampleRate, out, frames, sampleRate});
  for (float* s = out; s != out + 2 * static_cast<std::size_t>(frames); ++s) *s = std::clamp(*s, -1.0f, 1.0f);
}

void AudioSystem::beginFrame(Engine& engine) { mixer_->frame(*this, engine.time().unscaledDeltaTime); }

void AudioSystem::sceneChanged(Engine&) { prune(); }

AudioSystem& addAudio(Engine& engine, AudioLibrary library) {
  return engine.addService(std::make_unique<AudioSystem>(std::move(library)));
}

AudioSystem& addAudio(Engine& engine, const std::filesystem::path& contentDir) {
  return addAudio(engine, AudioLibrary::load(contentDir / "sounds.json"));
}

}  // namespace engine
