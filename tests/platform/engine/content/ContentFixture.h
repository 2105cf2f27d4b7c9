// A content folder in a temporary directory, a few component types to put in it, and short loaders.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/content/SceneBuilder.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace contenttest {

using namespace engine;

// Has one field each of float, int and string. A test that sets a field should use a value other
// than the default here, or it can't tell a field that was read from one that was skipped.
struct Mover : Component {
  float speed = 1;
  int count = 0;
  std::string label;
  static void describe(Describe<Mover>& d) {
    d.field("speed", &Mover::speed).field("count", &Mover::count).field("label", &Mover::label);
  }
};

// Covers the kinds of reference a field can hold: an object, a component of a given type, a list
// of objects, and a template to copy from.
struct Link : Component {
  Ref<SceneObject> target;
  Ref<Mover> mover;
  std::vector<Ref<SceneObject>> list;
  TemplateRef spawn;
  static void describe(Describe<Link>& d) {
    d.field("target", &Link::target)
        .field("mover", &Link::mover)
        .field("list", &Link::list)
        .field("spawn", &Link::spawn);
  }
};

// The one type here with a required reference; a file that leaves `must` empty is an error.
struct Needs : Component {
  Ref<SceneObject> must;
  static void describe(Describe<Needs>& d) { d.field("must", &Needs::must).required(); }
};

class ContentFixture : public ::testing::Test {
 protected:
  // Files name component types by these strings, so the types are registered before a test can
  // load anything. RectTransform is left out on purpose of the tests: one case expects it to be
  // unknown, and another adds its own.
  ContentFixture() {
    Registry& r = h.engine().registry();
    r.add<Mover>("Mover");
    r.add<Link>("Link");
    r.add<Needs>("Needs");
  }

  // Replaces the file if it exists, and makes its folders first. Binary mode keeps line ends as
  // given, so the lines and columns in expected errors hold on every platform.
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << text;
  }

  // Builds scenes/Test.json from `text`; throws its first ContentError.
  std::unique_ptr<Scene> load(const std::string& text) {
    write("scenes/Test.json", text);
    SceneBuilder b(h.engine(), dir.path(), "Test", "scenes/Test.json");
    b.complete();
    return b.take();
  }

  // The error a broken scene file gives, with file names relative to the content folder.
  std::string error(const std::string& text) {
    // Catches ContentError alone: another exception goes through and fails the test. A scene that
    // does load is dropped, and the text returned below then shows up in the failed comparison.
    try {
      load(text);
    } catch (const ContentError& e) {
      return relative(e.what());
    }
    return "(no error)";
  }

  std::string relative(std::string text) const {
    std::string prefix = dir.path().string() + "/";
    // Each erase shortens the text, so the search ends; it takes out every mention of the folder,
    // since one message can name more than one file.
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix))
      text.erase(at, prefix.size());
    return text;
  }

  // Declared before the harness so that it is destroyed after it: the folder still exists while
  // the engine shuts down.
  harness::TempDir dir;
  harness::Harness h;
};

// Finds an object by a path such as "Menu/Coins" in a scene that no engine has loaded. The first
// part is looked for among objects without a parent, then among templates, and the first match
// wins; later parts go down through findChild. Null if a part is missing.
inline SceneObject* named(const Scene& scene, const std::string& path) {
  SceneObject* at = nullptr;
  std::size_t start = 0;
  // For "Menu/Coins" the parts are 0 to 4 and 5 to 10; the next start, 11, is past the size of 10
  // and ends the loop.
  for (std::size_t end; start <= path.size(); start = end + 1) {
    end = std::min(path.find('/', start), path.size());
    std::string part = path.substr(start, end - start);
    if (!at) {
      for (auto* list : {&scene.objects(), &scene.templates()})
        for (auto& o : *list)
          if (!at && !o->parent() && o->name == part) at = o.get();
    } else {
      at = at->findChild(part);
    }
    if (!at) return nullptr;
  }
  return at;
}

}  // namespace contenttest
