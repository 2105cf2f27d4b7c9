// Hashing the state at the kept frames.
#include "platform/replay/FrameHashes.h"

#include "platform/engine/Engine.h"
#include "platform/replay/StateHash.h"

namespace replay {

// Hands each kept hash to the subclass before any printing, and tests for printing only behind the
// keep test, so kPrintEvery must stay a multiple of kKeepEvery.
void FrameHashes::endFrame(engine::Engine& engine) {
  std::int64_t frame = engine.time().frameCount;
  if (frame % kKeepEvery != 0) return;
  std::uint64_t hash = stateHash(engine);
  kept(frame, hash);
  if (frame % kPrintEvery == 0) print(frame, hash);
}

std::uint64_t FrameHashes::printFinal(const engine::Engine& engine) {
  std::uint64_t hash = stateHash(engine);
  print(engine.time().frameCount, hash);
  return hash;
}

void FrameHashes::print(std::int64_t frame, std::uint64_t hash) {
  // Flushed so that the line is out even if the run stops abruptly.
  out_ << "state hash " << frame << ' ' << hashText(hash) << '\n' << std::flush;
}

}  // namespace replay
