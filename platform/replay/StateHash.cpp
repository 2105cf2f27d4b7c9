// The state and content hashes of recordings and replays.
#include "platform/replay/StateHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"

namespace replay {

namespace {

// The registry's look-up hashes the type's name; a map's thousands of components share a hundred types.
class TypesSeen {
 public:
  explicit TypesSeen(const engine::Registry& registry) : registry_(registry) {}
  const engine::TypeInfo* of(const engine::Component& c) {
    // The address of the dynamic type's type_info is the key. A second type_info object for the
    // same type would only cost another look-up.
    const std::type_info* type = &typeid(c);
    auto [it, fresh] = seen_.try_emplace(type, nullptr);
    // A type the registry does not know stays in the map as null, so it too is looked up once.
    if (fresh) it->second = registry_.typeOf(c);
    return it->second;
  }

 private:
  const engine::Registry& registry_;
  std::unordered_map<const std::type_info*, const engine::TypeInfo*> seen_;
};

void hashComponent(TypesSeen& types, const engine::Component& c, engine::Fnv& h) {
  h.value(c.enabled());
  const engine::TypeInfo* type = types.of(c);
  if (!type) {
    h.text(typeid(c).name());  // a type no scene names (tests): its kind alone
    return;
  }
  h.text(type->name);
  for (const engine::FieldInfo& f : type->fields) {
    // The two ways need not feed the same bytes, so giving a field its own hash function can
    // change the hash of an unchanged state.
    if (f.hash)
      f.hash(c, h);
    else
      h.text(f.text(c));
  }
}

}  // namespace

// The order of the values is part of the result: moving a line here changes the hash and makes
// kept recordings differ.
std::uint64_t stateHash(const engine::Engine& engine) {
  engine::Fnv h;
  h.text(engine.scene().name());
  const engine::Time& time = engine.time();
  h.values(time.frameCount, time.time, time.unscaledTime, time.timeScale, time.fixedDeltaTime, time.sceneLoadedAt,
           engine.random().peek());

  TypesSeen types(engine.registry());
  for (const engine::SceneObject* o : engine.allObjects()) {
    h.value(o->creationIndex());
    h.text(o->name);
    h.text(o->tag);
    h.values(o->layer, o->activeSelf());
    engine::detail::hashRef(o->parent(), true, h);
    const engine::Transform& t = o->transform;
    // The component count goes in ahead of the components, marking where this object's part ends
    // and the next begins.
    h.values(t.localPosition(), t.localRotation(), t.localScale(), o->components().size());
    for (const auto& c : o->components()) hashComponent(types, *c, h);
  }
  engine.hashTimers(h);
  engine.forEachService([&h](const engine::EngineService& s) { s.hashState(h); });

  const engine::SettingsSnapshot& stored = engine.settings().values();
  for (const auto& [key, v] : stored.ints) {
    // A presenter's setting may differ between the two runs without counting as a difference.
    if (engine::isPresenterKey(key)) continue;
    h.text(key);
    h.value(v);
  }
  for (const auto& [key, v] : stored.strings) {
    if (engine::isPresenterKey(key)) continue;
    h.text(key);
    h.text(v);
  }
  return h.digest();
}

std::uint64_t contentHash(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, fs::path>> files;
  // is_regular_file() follows links, so links need their own test. Paths relative to the folder,
  // with forward slashes, give the same hash wherever the folder lies.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && !entry.is_symlink())
      files.emplace_back(fs::relative(entry.path(), dir).generic_string(), entry.path());
  // Directory iteration has no fixed order, and the digest depends on order.
  std::sort(files.begin(), files.end());
  engine::Fnv h;
  std::vector<char> buffer(1 << 16);
  for (const auto& [name, path] : files) {
    h.text(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("content file " + path.string() + " cannot be read");
    // The last short read fails but still delivers bytes: a file of 100000 gives 65536, then 34464
    // by way of gcount(), then 0, which ends the loop.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      h.bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  return h.digest();
}

std::string hashText(std::uint64_t hash) {
  // Sixteen digits and the closing null; 255 becomes 00000000000000ff.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

}  // namespace replay
