// A one-scene content folder around the shipped templates, to play a template as a map places it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/content/ContentSceneSource.h"
#include "support/TempDir.h"

namespace ambienttest {

class TemplateScene {
 public:
  // Scene "Map" with the given root objects, written as in a scene file; `uses` names the shared
  // template files the objects place.
  TemplateScene(const std::string& uses, const std::string& objects) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "scenes");
    fs::copy(fs::path(GAME_SOURCE_DIR) / "content" / "templates", dir_ / "templates");
    std::ofstream(dir_ / "scenes/index.json")
        << R"({ "build": ["Map"], "scenes": { "Map": "scenes/Map.json" } })";
    std::ofstream(dir_ / "scenes/Map.json")
        << R"({ "scene": "Map", "uses": [)" << uses << R"(], "objects": [)" << objects << "] }";
  }

  // Makes it the engine's content and switches to the scene at the end of the next frame.
  void load(engine::Engine& engine) const {
    engine.setSceneSource(std::make_unique<engine::ContentSceneSource>(dir_.path()));
    engine.loadScene("Map");
  }

 private:
  harness::TempDir dir_;
};

}  // namespace ambienttest
