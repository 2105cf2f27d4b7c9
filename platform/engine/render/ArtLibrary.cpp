// Loading art by content path, once.
#include "platform/engine/render/ArtLibrary.h"

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/content/ContentPaths.h"
#include "platform/engine/render/ModelLoader.h"
#include "platform/engine/render/PngDecode.h"

namespace engine {

// Serves models and textures from maps keyed by content path and reads a file only when its path
// isn't there yet. The throwing overloads check, load and store; those taking a log go through
// orLog, which turns a ContentError into null.
std::shared_ptr<const Model> ArtLibrary::model(const std::string& path) {
  if (auto it = models_.find(path); it != models_.end()) return it->second;
  if (!isModelPath(path)) throw ContentError({path, {}, {}, {}}, "not a model path (models/NAME.glb)");
  auto m = loadModel(contentDir_ / path, path, &images_);
  models_.emplace(path, m);
  return m;
}

template <class T>
std::shared_ptr<const T> ArtLibrary::orLog(const std::string& path, Log& log,
                                           std::shared_ptr<const T> (ArtLibrary::*load)(const std::string&)) {
  // Looked up before the cache, so a path that failed here gives null on later logged calls
  // without another read or log line.
  if (failed_.contains(path)) return nullptr;
  try {
    return (this->*load)(path);
  } catch (const ContentError& e) {
    failed_.emplace(path, true);
    log.info(std::string("Art not loaded: ") + e.what());
    return nullptr;
  }
}

// orLog's parameter type picks the overload without a log, so this doesn't call itself.
std::shared_ptr<const Model> ArtLibrary::model(const std::string& path, Log& log) {
  return orLog<Model>(path, log, &ArtLibrary::model);
}

std::shared_ptr<const Texture> ArtLibrary::texture(const std::string& path, Log& log) {
  return orLog<Texture>(path, log, &ArtLibrary::texture);
}

std::shared_ptr<const Texture> ArtLibrary::texture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  if (!isTexturePath(path)) throw ContentError({path, {}, {}, {}}, "not a texture path (textures/NAME.png)");
  std::string bytes = readContentBytes(contentDir_ / path, path);
  DecodedImage image;
  std::string error;
  if (!decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error))
    throw ContentError({path, {}, {}, {}}, error);
  auto t =
      std::make_shared<const Texture>(Texture::withMips(image.width, image.height, std::move(image.rgba)));
  // Stored only after decoding succeeds, so a throw above leaves no entry and the next throwing
  // call reads the file again.
  textures_.emplace(path, t);
  return t;
}

// "heart" becomes "textures/ui/heart.png"; the name isn't checked here, as texture() checks the
// whole path.
std::string ArtLibrary::spritePath(std::string_view sprite) {
  std::string path = "textures/ui/";
  path.append(sprite);
  path.append(".png");
  return path;
}

// The engine takes ownership of the library; the caller only borrows the reference.
ArtLibrary& addArt(Engine& engine, const std::filesystem::path& contentDir) {
  return engine.addService(std::make_unique<ArtLibrary>(contentDir));
}

}  // namespace engine
