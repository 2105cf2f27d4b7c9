// Loading art by content path, once.
#include "platform/engine/render/ArtLibrary.h"

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/content/ContentPaths.h"
#include "platform/engine/render/ModelLoader.h"
#include "platform/engine/render/PngDecode.h"

namespace engine {

// Reads models and textures by content path and keeps the outcome, good or bad, so a file is not
// read again. The one-argument loaders check the path, then go through once(), which shares the
// loaded art or throws the remembered error. The overloads with a log wrap them in orLog(), which
// turns a ContentError into null.
template <class T, class Load>
std::shared_ptr<const T> ArtLibrary::once(std::map<std::string, std::shared_ptr<const T>>& loaded,
                                          const std::string& path, Load&& load) {
  // Looked up before failures_, so a picture added after its path failed to load is still found.
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  if (auto it = failures_.find(path); it != failures_.end()) throw it->second;
  // Whatever a damaged file makes the readers throw is this file's error, not the level's.
  auto failed = [&](const std::string& why) -> ContentError {
    return failures_.emplace(path, ContentError({path, {}, {}, {}}, why)).first->second;
  };
  try {
    std::shared_ptr<const T> art = load();
    loaded.emplace(path, art);
    return art;
  } catch (const ContentError& e) {
    // Kept as thrown, without the "cannot be read" prefix the next handler adds.
    throw failures_.emplace(path, e).first->second;
  } catch (const std::exception& e) {
    throw failed(std::string("cannot be read: ") + e.what());
  } catch (...) {
    throw failed("cannot be read");
  }
}

std::shared_ptr<const Model> ArtLibrary::model(const std::string& path) {
  if (!isModelPath(path)) throw ContentError({path, {}, {}, {}}, "not a model path (models/NAME.glb)");
  return once(models_, path, [&] { return loadModel(contentDir_ / path, path, &images_); });
}

template <class T>
std::shared_ptr<const T> ArtLibrary::orLog(const std::string& path, Log& log,
                                           std::shared_ptr<const T> (ArtLibrary::*load)(const std::string&)) {
  // Read before the load, which itself records a new failure; afterwards each failure would look
  // known and none would be logged. A path refused before once() is not recorded, so it is logged
  // on each call.
  bool known = failures_.contains(path);
  try {
    return (this->*load)(path);
  } catch (const ContentError& e) {
    if (!known) log.info(std::string("Art not loaded: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<const Model> ArtLibrary::model(const std::string& path, Log& log) {
  // The parameter type of orLog picks the one-argument overload, so this does not call itself.
  return orLog<Model>(path, log, &ArtLibrary::model);
}

std::shared_ptr<const Texture> ArtLibrary::texture(const std::string& path, Log& log) {
  return orLog<Texture>(path, log, &ArtLibrary::texture);
}

std::shared_ptr<const Texture> ArtLibrary::texture(const std::string& path) {
  if (!isTexturePath(path)) throw ContentError({path, {}, {}, {}}, "not a texture path (textures/NAME.png)");
  return once(textures_, path, [&] {
    std::string bytes = readContentBytes(contentDir_ / path, path);
    DecodedImage image;
    std::string error;
    // The decoder's message becomes a ContentError, which once() remembers for the path.
    if (!decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error))
      throw ContentError({path, {}, {}, {}}, error);
    return std::make_shared<const Texture>(Texture::withMips(image.width, image.height, std::move(image.rgba)));
  });
}

std::shared_ptr<const Texture> ArtLibrary::addPicture(std::string_view name, std::shared_ptr<const Texture> picture) {
  // The first picture under a name stays: a later one is ignored and the caller gets the earlier
  // one back.
  auto [at, added] = textures_.try_emplace(spritePath(name), std::move(picture));
  return at->second;
}

// The key under which addPicture stores, so "heart" becomes "textures/ui/heart.png" and texture()
// finds it without reading a file.
std::string ArtLibrary::spritePath(std::string_view sprite) {
  std::string path = "textures/ui/";
  path.append(sprite);
  path.append(".png");
  return path;
}

ArtLibrary& addArt(Engine& engine, const std::filesystem::path& contentDir) {
  return engine.addService(std::make_unique<ArtLibrary>(contentDir));
}

}  // namespace engine
