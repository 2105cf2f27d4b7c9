// The memory a model file costs while it is read, against its size: the most the heap holds during the
// read, the file's own bytes included, over the file's size. The goal for hostile files, refused or read:
// at most 4. Shipped models are shown beside them; their pictures' pixels (held to their own cap) come on
// top.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "platform/engine/content/ContentError.h"
#include "platform/engine/render/GltfScan.h"
#include "platform/engine/render/ModelLoader.h"
#include "tests/support/GlbFile.h"

namespace {
std::atomic<long long> heldBytes{0}, peakBytes{0};
}  // namespace

// Every C++ allocation of the program passes here, counted by the block's real size.
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  long long now = heldBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                  static_cast<long long>(malloc_usable_size(p));
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p) heldBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

// A list of `n` copies of `entry` under `key`, in a file padded with a binary chunk of `padding` bytes.
std::string list(const std::string& key, std::size_t n, const std::string& entry, std::size_t padding) {
  std::string json = R"({"asset":{"version":"2.0"},")" + key + "\":[";
  json.reserve(json.size() + n * (entry.size() + 1) + 2);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) json += ',';
    json += entry;
  }
  json += "]}";
  return harness::glb(std::move(json), std::string(padding, '\0'));
}

// The most entries the scan lets through for a file padded with `padding` bytes, found by halving.
std::size_t mostAccepted(const std::string& key, const std::string& entry, std::size_t padding) {
  std::size_t lo = 1, hi = 1u << 24;
  while (lo + 1 < hi) {
    std::size_t mid = (lo + hi) / 2;
    std::string bytes = list(key, mid, entry, padding);
    std::uint32_t jsonBytes = 0;
    std::memcpy(&jsonBytes, bytes.data() + 12, 4);
    try {
      engine::scanModelJson(std::string_view(bytes).substr(20, jsonBytes), padding, bytes.size(), "probe");
      lo = mid;
    } catch (const engine::ContentError&) {
      hi = mid;
    }
  }
  return lo;
}

void Read(benchmark::State& state, const std::function<std::string()>& make) {
  double ratio = 0;
  std::size_t size = 0;
  bool refused = false;
  for (auto _ : state) {
    std::string bytes = make();
    size = bytes.size();
    long long before = heldBytes.load();
    peakBytes.store(before);
    try {
      auto model = engine::parseModel(bytes, "models/bench.glb");
      benchmark::DoNotOptimize(model);
    } catch (const engine::ContentError&) {
      refused = true;
    }
    ratio = static_cast<double>(peakBytes.load() - before + static_cast<long long>(size)) / static_cast<double>(size);
  }
  state.counters["peak_vs_size (<=4 hostile)"] = ratio;
  state.counters["MiB"] = static_cast<double>(size) / (1 << 20);
  state.counters["refused"] = refused ? 1 : 0;
}

std::string shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_SOURCE_DIR) / "content" / rel, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

constexpr std::size_t kPadding = 8u << 20;

}  // namespace

BENCHMARK_CAPTURE(Read, ShippedSoldier, [] { return shipped("models/soldier.glb"); })->Iterations(1);
BENCHMARK_CAPTURE(Read, ShippedCrate, [] { return shipped("models/crate.glb"); })->Iterations(1);
// 4 million empty nodes in 12 MB.
BENCHMARK_CAPTURE(Read, FourMillionEmptyNodes, [] { return list("nodes", 4'000'000, "{}", 0); })->Iterations(1);
// The largest lists the scan lets through, in a file padded to 8 MiB.
BENCHMARK_CAPTURE(Read, MostEmptyNodesAccepted, [] {
  static std::size_t n = mostAccepted("nodes", "{}", kPadding);
  return list("nodes", n, "{}", kPadding);
})->Iterations(1);
BENCHMARK_CAPTURE(Read, MostExtrasNumbersAccepted, [] {
  static std::size_t n = mostAccepted("extras", "0", kPadding);
  return list("extras", n, "0", kPadding);
})->Iterations(1);
BENCHMARK_CAPTURE(Read, MostEmptyMaterialsAccepted, [] {
  static std::size_t n = mostAccepted("materials", "{}", kPadding);
  return list("materials", n, "{}", kPadding);
})->Iterations(1);
BENCHMARK_CAPTURE(Read, MostNodesWithChildrenAccepted, [] {
  const std::string node = R"({"children":[1,1,1,1,1,1,1,1],"name":"a name long enough for the heap"})";
  static std::size_t n = mostAccepted("nodes", node, kPadding);
  return list("nodes", n, node, kPadding);
})->Iterations(1);
BENCHMARK_CAPTURE(Read, MostAccessorsWithBoundsAccepted, [] {
  const std::string accessor = R"({"min":[0,0,0],"max":[0,0,0],"count":1,"extras":{"a":[0,0],"b":{}}})";
  static std::size_t n = mostAccepted("accessors", accessor, kPadding);
  return list("accessors", n, accessor, kPadding);
})->Iterations(1);

BENCHMARK_MAIN();
