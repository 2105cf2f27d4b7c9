// Hashes that tell two runs apart: the game state after a frame, and the content a run reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/engine/Component.h"

namespace replay {

// Goes up whenever the state hash takes in something new, so that a recording kept from before is
// refused by its version instead of parting from the replay at its first hash.
constexpr int kStateHashVersion = 2;

// What a replay must reproduce: the scene's name, the clock and time scale, the random source; every
// object the engine runs, active or not, in creation order (name, tag, layer, own active flag,
// parent, local transform) with each component's type, enabled flag and every field its type
// describes (a reference by its target's creation index); the routines, delayed calls and tweens
// waiting to run; and the stored settings but the presenter's own.
std::uint64_t stateHash(const engine::Engine& engine);
// Every regular file below the folder, by relative path in sorted order, with its bytes.
std::uint64_t contentHash(const std::filesystem::path& dir);
// Sixteen lower-case hex digits.
std::string hashText(std::uint64_t hash);

}  // namespace replay
