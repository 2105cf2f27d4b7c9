// Playing, scheduling and stopping clips on a source.
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine {

// Turns play requests into voices held in run_: one main voice, one pending and a capped list of
// one-shots. Each request goes through ready, which finds the audio system and the clip and gets
// the source tracked; when either is missing, no voice is touched. The audio system then calls run
// for each stretch of its clock, which mixes the voices and drops those that ended. Volume, pitch,
// pan and loop are read there, so a change is heard from the next block.
void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("panStereo", &AudioSource::panStereo)
      .field("velocityUpdateMode", &AudioSource::velocityUpdateMode)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop);
}

AudioSystem* AudioSource::ready(const AudioClipRef& c, std::shared_ptr<const AudioClip>& out) {
  if (!isActiveAndEnabled()) return nullptr;
  AudioSystem* audio = AudioSystem::of(engine());
  if (!audio) {
    if (!run_.warnedNoSystem)
      engine().log().info("AudioSource on " + object().name + ": no audio system, nothing plays");
    run_.warnedNoSystem = true;
    return nullptr;
  }
  out = audio->resolve(c, engine().log());
  if (!out) return nullptr;
  // A source listed twice would have its voices run twice in each block. prune clears the flag
  // when it drops the source.
  if (!run_.tracked) audio->track(*this);
  run_.tracked = true;
  return audio;
}

void AudioSource::play() {
  std::shared_ptr<const AudioClip> c;
  AudioSystem* audio = ready(clip, c);
  if (!audio) return;
  run_.pending.reset();
  // Started at position 0, the voice is anchored to the start of the next block, which is where
  // the clock stands now.
  run_.main = AudioVoice{c, 0, audio->dspTime(), true, 1};
  audio->note(*this, clip, AudioSystem::PlayKind::Play, audio->dspTime(), volume);
}

void AudioSource::playOneShot(const AudioClipRef& c, float volumeScale) {
  std::shared_ptr<const AudioClip> resolved;
  AudioSystem* audio = ready(c, resolved);
  if (!audio) return;
  if (run_.oneShots.size() >= kMaxOneShots) run_.oneShots.erase(run_.oneShots.begin());
  run_.oneShots.push_back(AudioVoice{resolved, 0, audio->dspTime(), true, std::max(0.0f, volumeScale)});
  audio->note(*this, c, AudioSystem::PlayKind::OneShot, audio->dspTime(), volume * volumeScale);
}

void AudioSource::playScheduled(double dspTime) {
  std::shared_ptr<const AudioClip> c;
  AudioSystem* audio = ready(clip, c);
  if (!audio) return;
  audio->note(*this, clip, AudioSystem::PlayKind::Scheduled, dspTime, volume);
  if (dspTime <= audio->dspTime()) {
    run_.pending.reset();
    run_.main = AudioVoice{c, 0, audio->dspTime(), true, 1};
  } else {
    // The main voice is left alone here; run cuts it off when the clock gets to this start time.
    run_.pending = AudioVoice{c, 0, dspTime, false, 1};
  }
}

void AudioSource::stop() {
  run_.main.reset();
  run_.pending.reset();
  run_.oneShots.clear();
}

void AudioSource::setTime(double seconds) {
  // Set to the full length, a voice that doesn't loop ends in the next block, while a looping one
  // wraps to its start.
  if (run_.main) run_.main->position = std::clamp(seconds, 0.0, run_.main->clip->length());
}

void AudioSource::onCreate() {
  run_.oneShots.reserve(kMaxOneShots);
  // Its own clip is made as the level starts rather than at its first sound.
  if (AudioSystem* audio = AudioSystem::of(engine())) audio->resolve(clip, engine().log());
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::run(const MixBlock& block, float masterVolume) {
  const float level = std::clamp(volume, 0.0f, 1.0f) * masterVolume;
  const float pan = std::clamp(panStereo, -1.0f, 1.0f);
  // Pan only turns down the far side: at 0.5 the left gain is half of level and the right stays at
  // level.
  const VoiceGains gains{level * std::min(1.0f, 1.0f - pan), level * std::min(1.0f, 1.0f + pan)};

  // The main voice ends at the very clock time the pending one starts, even in mid-block, so they
  // neither overlap nor leave a gap. The main voice goes first because the pending one, once
  // started, moves into its place and would otherwise play the block twice.
  const double mainEnds = run_.pending ? run_.pending->startAt : kNever;
  if (run_.main && !playThrough(*run_.main, block, gains, pitch, loop, mainEnds)) run_.main.reset();
  if (run_.pending) {
    if (!playThrough(*run_.pending, block, gains, pitch, loop)) {
      run_.pending.reset();
    } else if (run_.pending->started) {
      run_.main = std::move(run_.pending);
      run_.pending.reset();
    }
  }
  std::erase_if(run_.oneShots, [&](AudioVoice& v) {
    return !playThrough(v, block, {gains.left * v.volumeScale, gains.right * v.volumeScale}, pitch, false);
  });
}

}  // namespace engine
