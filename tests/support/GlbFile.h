// Binary glTF files made by tests: a JSON chunk and, when given, a binary chunk.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace harness {

inline std::string glb(std::string json, std::string bin = "") {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin += '\0';
  std::string out(20, '\0');
  auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  put(0, 0x46546C67u);
  put(4, 2);
  put(8, static_cast<std::uint32_t>(20 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  put(12, static_cast<std::uint32_t>(json.size()));
  put(16, 0x4E4F534Au);
  out += json;
  if (bin.empty()) return out;
  std::string header(8, '\0');
  std::uint32_t length = static_cast<std::uint32_t>(bin.size()), type = 0x004E4942u;
  std::memcpy(header.data(), &length, 4);
  std::memcpy(header.data() + 4, &type, 4);
  return out + header + bin;
}

}  // namespace harness
