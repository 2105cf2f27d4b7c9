// The streaming pass over a model's JSON: events in, budgets and ranges checked as they come, no
// document built.
#include "platform/engine/render/GltfScan.h"

#include <tiny_gltf.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentLimits.h"

namespace engine {

namespace {

namespace gl = tinygltf;
using nlohmann::json;

// The lists at the top of the document whose entries the reader turns into structures of its own.
struct ListKind {
  std::string_view key;
  std::size_t bytes;  // of the reader's structure for one entry
  std::size_t cap;    // 0: held by the shared piece budget only
  const char* what;
  bool piece;  // counts against the shared piece budget
};
constexpr ListKind kLists[] = {
    {"nodes", sizeof(gl::Node), kMaxModelNodes, "nodes", true},
    {"meshes", sizeof(gl::Mesh), kMaxModelMeshes, "meshes", true},
    {"accessors", sizeof(gl::Accessor), kMaxModelAccessors, "accessors", false},
    {"bufferViews", sizeof(gl::BufferView), kMaxModelAccessors, "buffer views", false},
    {"buffers", sizeof(gl::Buffer), 1, "buffers (a binary glTF keeps its data in one)", false},
    {"materials", sizeof(gl::Material), 0, "materials", true},
    {"images", sizeof(gl::Image), 0, "images", true},
    {"textures", sizeof(gl::Texture), kMaxModelAccessors, "textures", false},
    {"samplers", sizeof(gl::Sampler), kMaxModelAccessors, "samplers", false},
    {"skins", sizeof(gl::Skin), 0, "skins", true},
    {"animations", sizeof(gl::Animation), 0, "animations", true},
    {"scenes", sizeof(gl::Scene), kMaxModelNodes, "scenes", false},
    {"cameras", sizeof(gl::Camera), kMaxModelNodes, "cameras", false},
};

// What the JSON document takes per value, as the library lays it out: the value itself, its slot in
// an array (with the slack a growing vector keeps) or its node in an object's map, and the heap blocks
// of containers and long texts.
constexpr std::size_t kArraySlot = 32, kMapNode = 112, kContainer = 64, kHeapText = 48;
constexpr std::size_t kShortText = 15;  // kept inside the string itself
constexpr std::size_t kNestedValue = 16;  // what the reader's structures keep of a value inside an entry
// The reader appends each entry to a vector of its structures, which holds three entries' worth for each
// at the moment it grows (the old block and the new one of twice the size).
constexpr std::size_t kGrowth = 3;
// Extras and extensions are kept by the reader as trees of its own values, a map node each in objects.
constexpr std::size_t kTreeValue = sizeof(gl::Value) + 64;
bool isTree(std::string_view key) { return key == "extras" || key == "extensions"; }

struct Range {
  std::optional<std::uint64_t> buffer, byteOffset, byteLength;
};

class Scan final : public nlohmann::json_sax<json> {
 public:
  Scan(std::size_t fileBytes, const std::string& display)
      : display_(display), limit_(kModelParseFactor * fileBytes + kModelParseAllowance) {}

  bool null() override { return value(nullptr); }
  bool boolean(bool) override { return value(nullptr); }
  bool number_integer(number_integer_t v) override {
    if (v >= 0) return number_unsigned(static_cast<std::uint64_t>(v));
    return value(nullptr);
  }
  bool number_unsigned(number_unsigned_t v) override {
    std::uint64_t whole = v;
    return value(&whole);
  }
  bool number_float(number_float_t, const string_t&) override { return value(nullptr); }
  bool string(string_t& s) override {
    text(s);
    spend(s.size() > kShortText ? kHeapText + s.size() : 0);
    return value(nullptr);
  }
  bool binary(binary_t&) override { return value(nullptr); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& k) override {
    text(k);
    spend(k.size() > kShortText ? k.size() + 1 : 0);
    frames_.back().key = k;
    if (depth() == 3 && (list() == "buffers" || list() == "images") && k == "uri")
      fail(std::string("refused: ") + std::string(list()) + " may not name a URI; embed them in the file");
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    fail("its JSON chunk is not valid JSON (at byte " + std::to_string(position) + ")");
  }

  const std::vector<Range>& views() const { return views_; }
  const std::vector<Range>& buffers() const { return buffers_; }

 private:
  struct Frame {
    bool array;
    bool tree;              // inside extras or extensions
    std::size_t count = 0;  // values so far
    std::string key;        // the member being read, in an object
  };
  // Whether a value put in the innermost container now is part of an extras or extensions tree.
  bool inTree() const {
    const Frame& f = frames_.back();
    return f.tree || (!f.array && isTree(f.key));
  }

  [[noreturn]] void fail(const std::string& message) const { throw ContentError({display_, {}, {}, {}}, message); }
  std::size_t depth() const { return frames_.size(); }
  // The top-level list being read, when there is one.
  std::string_view list() const { return depth() >= 2 && frames_[1].array ? std::string_view(frames_[0].key) : ""; }

  void text(const string_t& s) const {
    if (s.size() > kMaxTextBytes) fail("a text longer than " + std::to_string(kMaxTextBytes) + " bytes");
  }
  void spend(std::size_t bytes) {
    reckoned_ += bytes;
    if (reckoned_ > limit_)
      fail("it would take more than " + std::to_string(limit_ >> 20) + " MiB to read (" +
           std::to_string(kModelParseFactor) + " times its size, and " +
           std::to_string(kModelParseAllowance >> 20) + " MiB more)");
  }

  // A value in the innermost container; `whole` when it is a whole number from 0.
  bool value(const std::uint64_t* whole) {
    if (frames_.empty()) return true;
    Frame& parent = frames_.back();
    ++parent.count;
    spend(parent.array ? kArraySlot : kMapNode);
    if (inTree()) spend(kTreeValue);
    if (depth() == 2) entry(parent.count);
    if (depth() >= 3) spend(kNestedValue);
    if (depth() == 4 && frames_[3].array) nested();
    if (depth() == 3) member(frames_[1].count - 1, frames_[2].key, whole);
    return true;
  }

  // Entry `count` of a top-level list.
  void entry(std::size_t count) {
    std::string_view key = list();
    for (const ListKind& k : kLists) {
      if (k.key != key) continue;
      if (k.cap && count > k.cap) fail("more than " + std::to_string(k.cap) + " " + k.what);
      if (k.piece) pieces_.spend(1, {display_, {}, {}, {}}, "nodes, meshes, materials, images, skins and clips");
      spend(kGrowth * k.bytes);
      if (key == "bufferViews") views_.emplace_back();
      if (key == "buffers") buffers_.emplace_back();
      return;
    }
  }

  // An element of a list inside a mesh or a clip.
  void nested() {
    std::string_view inside = frames_[2].key;
    if (list() == "meshes" && inside == "primitives") spend(kGrowth * sizeof(gl::Primitive));
    if (list() == "animations" && inside == "samplers") spend(kGrowth * sizeof(gl::AnimationSampler));
    if (list() == "animations" && inside == "channels") {
      pieces_.spend(1, {display_, {}, {}, {}}, "clip channels");
      spend(kGrowth * sizeof(gl::AnimationChannel));
    }
  }

  // Member `key` of entry `index` of a top-level list: the numbers that place the buffers' views.
  void member(std::size_t index, const std::string& key, const std::uint64_t* whole) {
    std::vector<Range>* ranges = list() == "bufferViews" ? &views_ : list() == "buffers" ? &buffers_ : nullptr;
    if (!ranges || index >= ranges->size()) return;
    Range& r = (*ranges)[index];
    std::optional<std::uint64_t>* field = key == "buffer"       ? &r.buffer
                                          : key == "byteOffset" ? &r.byteOffset
                                          : key == "byteLength" ? &r.byteLength
                                                                : nullptr;
    if (!field) return;
    if (!whole)
      fail(std::string(list() == "buffers" ? "buffer " : "buffer view ") + std::to_string(index) + ": " + key +
           " is not a whole number from 0");
    *field = *whole;  // a repeated key keeps its last value, as the reader's document does
  }

  bool open(bool array) {
    if (!value(nullptr)) return false;
    spend(kContainer);
    if (depth() + 1 > kMaxJsonDepth) fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    frames_.push_back({array, !frames_.empty() && inTree(), 0, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }

  const std::string& display_;
  std::size_t limit_;
  std::size_t reckoned_ = 0;
  BuildBudget pieces_;
  std::vector<Frame> frames_;
  std::vector<Range> views_, buffers_;
};

}  // namespace

void scanModelJson(std::string_view text, std::size_t binBytes, std::size_t fileBytes, const std::string& display) {
  Scan scan(fileBytes, display);
  json::sax_parse(text.begin(), text.end(), &scan);
  auto fail = [&display](const std::string& message) { throw ContentError({display, {}, {}, {}}, message); };

  const std::vector<Range>& buffers = scan.buffers();
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    std::uint64_t length = buffers[i].byteLength.value_or(0);
    if (length == 0) fail("buffer " + std::to_string(i) + " has no bytes (its byteLength is 0 or missing)");
    if (length > binBytes)
      fail("buffer " + std::to_string(i) + " holds " + std::to_string(length) + " bytes; the file's binary chunk " +
           std::to_string(binBytes));
  }
  const std::vector<Range>& views = scan.views();
  for (std::size_t i = 0; i < views.size(); ++i) {
    const Range& v = views[i];
    std::string name = "buffer view " + std::to_string(i);
    if (!v.buffer || *v.buffer >= buffers.size()) fail(name + " names a missing buffer");
    std::uint64_t offset = v.byteOffset.value_or(0), length = v.byteLength.value_or(0);
    if (length == 0) fail(name + " has no bytes (its byteLength is 0 or missing)");
    std::uint64_t bufferLength = *buffers[*v.buffer].byteLength;
    if (offset > bufferLength || length > bufferLength - offset)
      fail(name + " reaches past its buffer (" + std::to_string(length) + " bytes from byte " +
           std::to_string(offset) + " of " + std::to_string(bufferLength) + ")");
  }
}

}  // namespace engine
