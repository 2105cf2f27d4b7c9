// The limits every file of the content is held to (scenes, templates, app, ads, sounds, models,
// textures), so no file can crash the game or eat the machine, and the checks that apply them. A
// loader counts what it builds as it goes and stops at the first limit passed, before memory is spent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/content/ContentError.h"

namespace engine {

constexpr std::uintmax_t kMaxContentFileBytes = 8u << 20;     // a JSON file
constexpr std::uintmax_t kMaxBinaryContentBytes = 64u << 20;  // a model or a texture
constexpr std::size_t kMaxJsonDepth = 160;                    // deep enough for 64 object levels
constexpr std::size_t kMaxBuiltPieces = 200'000;              // objects + components of a scene, or
                                                              // nodes + meshes + ... of a model
constexpr std::size_t kMaxComponentsPerObject = 64;
constexpr std::size_t kMaxTextBytes = 4096;          // a name, a text, a key
constexpr double kMaxMagnitude = 1e9;                // any number a float field takes
constexpr std::uint32_t kMaxTextureSide = 8192;      // pixels, either way
constexpr std::uint64_t kMaxImagePixels = 1u << 26;  // of a texture, or of a model's images together
constexpr std::size_t kMaxQuotedChars = 200;         // of a value quoted in an error

// A file that builds more than the budget allows: the build stops at once, whatever the error mode.
struct BuildLimitError : ContentError {
  using ContentError::ContentError;
};

// Counts what a file builds; `spend` throws BuildLimitError once the total passes the limit.
class BuildBudget {
 public:
  explicit BuildBudget(std::size_t limit = kMaxBuiltPieces) : limit_(limit) {}
  // Throws at `at`: "builds more than 200000 objects and components" (`what` names them).
  void spend(std::size_t pieces, const ContentPlace& at, std::string_view what = "objects and components");
  std::size_t spent() const { return spent_; }

 private:
  std::size_t limit_;
  std::size_t spent_ = 0;
};

// Throws ContentError at `at` when the text is longer than kMaxTextBytes.
void checkTextLength(std::string_view text, const ContentPlace& at);
// The number, when finite and at most kMaxMagnitude either way; else throws ContentError at `at`.
double checkMagnitude(double value, const ContentPlace& at);

// A value from the content as an error shows it: in single quotes, control characters, quotes and
// backslashes escaped, cut to kMaxQuotedChars characters ("…" marks the cut).
std::string quote(std::string_view text);
// The same without the quotes, for the parts of a place (file, object path, field).
std::string escapedForError(std::string_view text);

// A model's or a texture's bytes (any content file that isn't JSON): a regular file of at most
// `cap` bytes, else ContentError naming `display`.
std::string readContentBytes(const std::filesystem::path& path, const std::string& display,
                             std::uintmax_t cap = kMaxBinaryContentBytes);

}  // namespace engine
