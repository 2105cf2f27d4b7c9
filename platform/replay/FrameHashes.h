// The state hash at the points a recording and its replay compare: every 60 frames, in the engine's
// end-of-frame phase, and printed as "state hash FRAME HEX" every 600 frames.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"

namespace replay {

class FrameHashes : public engine::EngineService {
 public:
  static constexpr std::int64_t kKeepEvery = 60;
  static constexpr std::int64_t kPrintEvery = 600;

  explicit FrameHashes(std::ostream& out) : out_(out) {}
  void endFrame(engine::Engine& engine) override;
  // Prints the line of the state as it is now, after the last frame, and answers its hash.
  std::uint64_t printFinal(const engine::Engine& engine);

 protected:
  virtual void kept(std::int64_t frame, std::uint64_t hash) = 0;

 private:
  void print(std::int64_t frame, std::uint64_t hash);
  std::ostream& out_;
};

}  // namespace replay
