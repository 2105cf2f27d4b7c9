// The state and content hashes of recordings and replays.
#include "platform/replay/StateHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace replay {

// Folds bytes into a running 64-bit value, XOR first and then multiply, so their order counts.
// `stateHash` feeds it scene objects and stored settings, `contentHash` the names and bytes of
// files; both must visit their items in the same order each time to give equal results.
void Fnv::bytes(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h_ ^= p[i];
    h_ *= 1099511628211ull;
  }
}

void Fnv::text(std::string_view s) {
  // The length goes in first, so "ab" then "c" differs from "a" then "bc".
  value(static_cast<std::uint64_t>(s.size()));
  bytes(s.data(), s.size());
}

std::uint64_t stateHash(const engine::Engine& engine) {
  Fnv h;
  for (const engine::SceneObject* o : engine.allObjects()) {
    h.text(o->name);
    h.value(o->activeSelf());
    const engine::Transform& t = o->transform;
    engine::Vec3 p = t.localPosition(), s = t.localScale();
    engine::Quat q = t.localRotation();
    // Changing this list or its order changes every state hash, and existing recordings would no
    // longer match.
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h.value(f);
  }
  const engine::SettingsSnapshot& stored = engine.settings().values();
  for (const auto& [key, v] : stored.ints) {
    h.text(key);
    h.value(v);
  }
  for (const auto& [key, v] : stored.strings) {
    h.text(key);
    h.text(v);
  }
  return h.digest();
}

std::uint64_t contentHash(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, fs::path>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && !entry.is_symlink())
      files.emplace_back(fs::relative(entry.path(), dir).generic_string(), entry.path());
  // Directory iteration has no fixed order, so the files are sorted by relative path, written with
  // forward slashes on every platform.
  std::sort(files.begin(), files.end());
  Fnv h;
  std::vector<char> buffer(1 << 16);
  for (const auto& [name, path] : files) {
    h.text(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("content file " + path.string() + " cannot be read");
    // The last read usually falls short and fails, yet `gcount` still holds its bytes: a file of
    // 70000 bytes gives 65536, then 4464.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      h.bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  return h.digest();
}

std::string hashText(std::uint64_t hash) {
  // Room for 16 digits and the closing null; 255 becomes 00000000000000ff.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

}  // namespace replay
