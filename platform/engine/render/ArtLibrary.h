// The models and textures of the content folder, each loaded once on first use and shared by every
// renderer that names it, headless too.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/content/ContentError.h"
#include "platform/engine/render/Model.h"
#include "platform/engine/render/ModelLoader.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class ArtLibrary : public EngineService {
 public:
  explicit ArtLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  // The engine's art, or null when the engine has none.
  static ArtLibrary* of(const Engine& engine) { return engine.service<ArtLibrary>(); }

  // "models/NAME.glb" and "textures/NAME.png". Throws ContentError for a path outside those folders
  // or a file that doesn't load, whatever the readers threw; a failed file is remembered, and the next
  // call throws its error again without reading it.
  std::shared_ptr<const Model> model(const std::string& path);
  std::shared_ptr<const Texture> texture(const std::string& path);
  // The same, for per-frame callers: a failure is logged once and gives null.
  std::shared_ptr<const Model> model(const std::string& path, Log& log);
  std::shared_ptr<const Texture> texture(const std::string& path, Log& log);

  // Makes `picture` the one the sprite `name` draws, unless one is there already, and answers the
  // one it draws (a picture made at run time, the mini map's; a file of that name is never read).
  std::shared_ptr<const Texture> addPicture(std::string_view name, std::shared_ptr<const Texture> picture);

  // The picture an Image's sprite names: "textures/ui/NAME.png".
  static std::string spritePath(std::string_view sprite);

 private:
  template <class T, class Load>
  std::shared_ptr<const T> once(std::map<std::string, std::shared_ptr<const T>>& loaded, const std::string& path,
                                Load&& load);
  template <class T>
  std::shared_ptr<const T> orLog(const std::string& path, Log& log,
                                 std::shared_ptr<const T> (ArtLibrary::*load)(const std::string&));

  std::filesystem::path contentDir_;
  std::map<std::string, std::shared_ptr<const Model>> models_;
  std::map<std::string, std::shared_ptr<const Texture>> textures_;
  DecodedImages images_;                // the pictures embedded in the models, decoded once
  std::map<std::string, ContentError> failures_;  // by path
};

// Adds the art of `contentDir`.
ArtLibrary& addArt(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace engine
