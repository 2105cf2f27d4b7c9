// Loading scenes by name through the content index: names and aliases, a failed load that changes
// nothing, background loading with its progress, and objects that survive loads.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/engine/content/ContentSceneSource.h"
#include "support/DeepJson.h"

using namespace contenttest;

namespace {

// Points the engine's scene source at a small content folder written for each test, requests loads
// by name and runs frames until they take effect. Two registered components raise this shared
// counter when their objects are created, so a total shows how many objects really came to life,
// including from loads that failed or were repeated. The index test at the end needs no engine and
// reads malformed index files directly.
int created = 0;

struct Counted : Component {
  void onCreate() override { ++created; }
};

struct Keeper : Component {
  void onCreate() override {
    ++created;
    object().dontDestroyOnLoad();
  }
};

// Counts the scene changes the engine reports to its services. The first scene counts too, so a
// test starts from 1 once Menu is up.
struct SwitchCounter : EngineService {
  int switches = 0;
  void sceneChanged(Engine&) override { ++switches; }
};

// A comma goes before each object but the first, so 2 gives two entries with one comma between
// them and 0 gives an empty list.
std::string manyObjects(int n) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < n; ++i)
    text += std::string(i ? "," : "") + R"({"name": "O", "components": [{"type": "Counted"}]})";
  return text + "]}";
}

// As the game starts: scenes from the content folder, the first one loading at the end of the frame.
void startContent(Engine& e, const std::filesystem::path& contentDir) {
  // The source has to be in place first, because the next line asks it which scene opens.
  e.setSceneSource(std::make_unique<ContentSceneSource>(contentDir));
  e.loadScene(e.sceneSource()->firstScene());
}

class SceneLoading : public ContentFixture {
 protected:
  SceneLoading() {
    // The global outlives each test's fixture, so counts from an earlier test would otherwise
    // carry over.
    created = 0;
    h.engine().registry().add<Counted>("Counted");
    h.engine().registry().add<Keeper>("Keeper");
    write("scenes/index.json", R"({"build": ["Menu", "Big", "Broken", "Keep"],
      "scenes": {"Menu": "scenes/Menu.json", "Big": "scenes/Big.json", "Broken": "scenes/Broken.json",
                 "Keep": "scenes/Keep.json"},
      "aliases": {"LEVEL": "Menu"}})");
    write("scenes/Menu.json", R"({"objects": [{"name": "Title", "components": [{"type": "Counted"}]}]})");
    write("scenes/Big.json", manyObjects(1000));
    // The valid object A stands before the faulty B, so a loader that created objects while still
    // reading would raise the counter and be caught.
    write("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Counted"}]},
                                               {"name": "B", "components": [{"type": "Mover", "fields": {"x": 1}}]}]})");
    write("scenes/Keep.json", R"({"objects": [{"name": "Sound", "components": [{"type": "Keeper"}]}]})");
    startContent(h.engine(), dir.path());
  }
  Engine& e = h.engine();
};

}  // namespace

TEST_F(SceneLoading, NamesResolveThroughTheIndexOnly) {
  const SceneSource& source = *e.sceneSource();
  EXPECT_EQ(source.firstScene(), "Menu");
  EXPECT_EQ(source.resolve("Menu"), "Menu");
  EXPECT_EQ(source.resolve("LEVEL"), "Menu");
  for (const char* stranger : {"scenes/Menu.json", "../scenes/Menu", "Menu.json", "menu", ""})
    EXPECT_EQ(source.resolve(stranger), "") << stranger;

  h.frames(1);
  ASSERT_EQ(e.scene().name(), "Menu");
  // The file really exists where scenes/../secret.json would lead, so the refusal comes from the
  // index and not from a missing file.
  write("secret.json", R"({"objects": [{"name": "Secret"}]})");
  e.loadScene("../secret");
  h.frames(1);
  EXPECT_EQ(e.scene().name(), "Menu");
  EXPECT_TRUE(h.logged("Scene '../secret' couldn't be loaded because it is not in the build list"));
  e.loadScene("LEVEL");
  h.frames(1);
  EXPECT_EQ(e.scene().name(), "Menu");
  EXPECT_EQ(created, 2);  // loaded again under its alias
}

TEST_F(SceneLoading, AFailedLoadLeavesTheRunningSceneAsItWas) {
  h.frames(1);
  SceneObject* title = e.find("Title");
  ASSERT_TRUE(title);
  for (bool async : {false, true}) {
    if (async)
      e.loadSceneAsync("Broken");
    else
      e.loadScene("Broken");
    h.frames(3);
    EXPECT_EQ(e.scene().name(), "Menu");
    // Compares the pointer, not the name: a Menu torn down and built afresh would have a Title
    // too.
    EXPECT_EQ(e.find("Title"), title);
    EXPECT_EQ(e.find("A"), nullptr);
    EXPECT_EQ(created, 1);  // nothing of the broken scene ran
  }
  EXPECT_TRUE(h.logged("Scene 'Broken' could not be loaded: " + (dir / "scenes/Broken.json").string() +
                       ": object 'B', component 'Mover', field 'x': unknown field"));
}

TEST_F(SceneLoading, BackgroundProgressRisesToOneAndTheSceneSwitchesOnce) {
  auto& counter = e.addService(std::make_unique<SwitchCounter>());
  h.frames(1);
  ASSERT_EQ(counter.switches, 1);
  auto load = e.loadSceneAsync("Big");
  std::vector<float> progress;
  // The limit of 100 frames ends the loop if the load never finishes.
  while (!load->isDone() && progress.size() < 100) {
    EXPECT_EQ(e.scene().name(), "Menu");
    h.frames(1);
    progress.push_back(load->progress());
  }
  EXPECT_GT(progress.size(), 3u);  // built over several frames
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_LT(progress[progress.size() - 2], 1.0f);
  // The switch came in the frame the build completed, and only once.
  EXPECT_EQ(e.scene().name(), "Big");
  EXPECT_EQ(counter.switches, 2);
  EXPECT_EQ(created, 1 + 1000);
  h.frames(3);
  EXPECT_EQ(counter.switches, 2);
}

TEST_F(SceneLoading, SurvivorsAreNotDuplicatedByLaterLoads) {
  // No frame has run yet, so this request takes the place of the fixture's pending Menu load; the
  // total of 1003 below leaves no room for an extra Menu.
  e.loadScene("Keep");
  h.frames(1);
  SceneObject* sound = e.find("Sound");
  ASSERT_TRUE(sound);
  for (const char* next : {"Menu", "Big", "Menu"}) {
    e.loadScene(next);
    h.frames(1);
    ASSERT_EQ(e.scene().name(), next);
  }
  auto all = e.allObjects();
  // find returns one object, so only a count over all of them reveals a second Sound.
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](SceneObject* o) { return o->name == "Sound"; }), 1);
  EXPECT_EQ(e.find("Sound"), sound);
  EXPECT_EQ(created, 1 + 1 + 1000 + 1);  // the keeper once, then Menu, Big, Menu
}

TEST(SceneIndexFile, EachBrokenIndexGivesItsError) {
  struct Case {
    std::string index, expected;
  };
  const Case cases[] = {
      {R"({"build": []})", "field 'build': expected the list of scenes, the first scene first"},
      {R"({"build": ["A"], "scenes": {"A": "scenes/A.json", "B": "scenes/B.json"}})",
       "field 'scenes': 'B' is not in the build list"},
      {R"({"build": ["A", "B"], "scenes": {"A": "scenes/A.json"}})",
       "field 'build': 'B' has no file in \"scenes\""},
      {R"({"build": ["A"], "scenes": {"A": "scenes/../../A.json"}})",
       "field 'scenes': the file of 'A' must be a path like \"scenes/NAME.json\""},
      {R"({"build": ["A"], "scenes": {"A": "/etc/A.json"}})",
       "field 'scenes': the file of 'A' must be a path like \"scenes/NAME.json\""},
      {R"({"build": ["A"], "scenes": {"A": "scenes/A.json"}, "aliases": {"L": "Nope"}})",
       "field 'aliases': 'L' must name a scene of the build list"},
      {R"({"build": ["A"], "scenes": {"A": "scenes/A.json"}, "first": "A"})", "unknown key 'first'"},
      {harness::deepJson(R"({"build": )", 100000), "line 1, column 170: nested deeper than 160 levels"},
  };
  harness::TempDir dir;
  std::filesystem::create_directories(dir / "scenes");
  for (const Case& c : cases) {
    // Cut short because the last case is nested 100000 deep and would flood the output.
    SCOPED_TRACE(c.index.substr(0, 200));
    // The unnamed stream closes at the end of the statement, so the text is written before the
    // read; opening the file again empties it of the previous case.
    std::ofstream(dir / "scenes/index.json") << c.index;
    try {
      SceneIndex::read(dir.path());
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.what(), (dir / "scenes/index.json").string() + ": " + c.expected);
    }
  }
}
