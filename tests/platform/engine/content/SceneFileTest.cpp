// Scene files: the exact error of each kind of broken file, every error at once when checking, and
// references that survive templates, placements and overrides.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/engine/content/ContentSceneSource.h"

using namespace contenttest;

namespace {

// One broken scene and the exact message it must give. `what` labels the case in a failure, and
// cases that place no shared template leave out `rig`.
struct Broken {
  const char* what;
  std::string scene;
  std::string expected;
  std::string rig = {};  // templates/rig.json, when the case places it
};

// Makes a chain of `depth` objects, each the only child of the one before, with an empty list of
// children in the last. A level costs two levels of JSON, so 65 objects need 2 + 2 * 65 = 132,
// which stays under the JSON limit of 160 and lets the limit on objects be the one that is hit.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return R"({"objects": [)" + text + "]}";
}

// Adds no separators. Callers that build a list put a comma at the end of `part` and write the
// last element by hand, because JSON allows no comma after it.
std::string repeat(const std::string& part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

// The Mover is on the child and not on the root. The override cases rest on this:
// "Cam/Mover.speed" reaches a component, while "Mover.speed" finds none.
const std::string kRig = R"({"templates": [{"name": "Rig", "children": [
  {"name": "Cam", "components": [{"type": "Mover"}]}]}]})";

std::vector<Broken> brokenFiles() {
  // Six levels down to the field's value; the 161st level is the value's 155th bracket.
  std::string deepValue =
      R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"label": )" +
      repeat("[", 100000) + repeat("]", 100000) + "}}]}]}";
  // Starts with one name and adds 64, which gives the path of the object at level 65, the first
  // that is too deep.
  std::string deepPath = "L";
  for (int i = 1; i < 65; ++i) deepPath += "/L";
  // Some columns are worked out from the text. find("[[") gives the index of the first deep
  // bracket, counted from 0, so its column is that index + 1 and the 155th bracket's is the index
  // + 155. The text that is too long is reported at its opening quote, column 23. The oversized
  // file has a label of exactly 8 MiB, and the JSON around it takes it over; that label also
  // breaks the limit on texts, so the expected error shows that size is checked first.
  return {
      {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
       "scenes/Test.json: line 3, column 18: expected a key in quotes, found '}'"},
      {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/Test.json: object 'A': unknown component type 'Nope'"},
      {"unknown field",
       R"({"objects": [{"name": "Canvas", "children": [
           {"name": "Play", "components": [{"type": "Mover", "fields": {"sped": 2}}]}]}]})",
       "scenes/Test.json: object 'Canvas/Play', component 'Mover', field 'sped': unknown field"},
      {"wrong kind",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})",
       "scenes/Test.json: object 'A', component 'Mover', field 'speed': expected a number, got string"},
      {"dangling reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Link", "fields": {"target": "#menu"}}]}]})",
       "scenes/Test.json: object 'A', component 'Link', field 'target': dangling reference '#menu'"},
      {"component missing on the target",
       R"({"objects": [{"name": "A", "components": [{"type": "Link", "fields": {"target": "#b:Mover"}}]},
                       {"name": "B", "id": "b"}]})",
       "scenes/Test.json: object 'A', component 'Link', field 'target': dangling reference '#b:Mover': "
       "object 'B' "
       "has no 'Mover' component"},
      {"no component of the field's type",
       R"({"objects": [{"name": "A", "components": [{"type": "Link", "fields": {"mover": "#b"}}]},
                       {"name": "B", "id": "b", "components": [{"type": "Needs", "fields": {"must": "#b"}}]}]})",
       "scenes/Test.json: object 'A', component 'Link', field 'mover': '#b': object 'B' has no component of "
       "'Mover'"},
      {"dangling template reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Link", "fields": {"spawn": "#nope"}}]}]})",
       "scenes/Test.json: object 'A', component 'Link', field 'spawn': dangling template reference '#nope'"},
      {"duplicate id", R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "id": "a"}]})",
       "scenes/Test.json: object 'B': duplicate id 'a' (also on 'A')"},
      {"required reference left empty", R"({"objects": [{"name": "A", "components": [{"type": "Needs"}]}]})",
       "scenes/Test.json: object 'A', component 'Needs', field 'must': required reference left empty"},
      {"unknown key on an object", R"({"objects": [{"name": "A", "colour": [1, 0, 0]}]})",
       "scenes/Test.json: object 'A': unknown key 'colour'"},
      {"unknown key at the top", R"({"objets": []})", "scenes/Test.json: unknown key 'objets'"},
      {"object without a name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
       "scenes/Test.json: object 'A/[0]': an object needs a name"},
      {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})",
       "scenes/Test.json: object 'A', field 'layer': layers are 0 to 31"},
      {"position of the wrong kind", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "scenes/Test.json: object 'A', field 'position': expected a list of 3 numbers"},
      {"rect with no RectTransform type", R"({"objects": [{"name": "A", "rect": {"size": [1, 2]}}]})",
       "scenes/Test.json: object 'A', field 'rect': unknown component type 'RectTransform'"},
      {"objects nested deeper than 64 levels", nested(65),
       "scenes/Test.json: object '" + deepPath + "': objects nested deeper than 64 levels"},
      {"JSON nested deeper than its limit", deepValue,
       "scenes/Test.json: line 1, column " + std::to_string(deepValue.find("[[") + 155) +
           ": nested deeper than 160 levels"},
      {"file over the size limit",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"label": ")" +
           std::string(8u << 20, 'x') + R"("}}]}]})",
       "scenes/Test.json: is larger than 8 MiB"},
      {"unknown template", R"({"objects": [{"use": "Nope", "name": "P"}]})",
       "scenes/Test.json: object 'P', field 'use': unknown template 'Nope'"},
      {"template file outside the templates folder",
       R"({"objects": [{"use": "templates/../secret.json#X"}]})",
       "scenes/Test.json: object '[0]', field 'use': 'templates/../secret.json' is not a template file "
       "(templates/NAME.json)"},
      {"missing template file", R"({"objects": [{"use": "templates/none.json#X", "name": "P"}]})",
       "scenes/Test.json: object 'P', field 'use': no file 'templates/none.json'"},
      {"template that places itself", R"({"templates": [{"name": "T", "children": [{"use": "T"}]}]})",
       "scenes/Test.json: object 'T/[0]', field 'use': the template 'T' places itself"},
      {"override of a child the template lacks",
       R"({"objects": [{"use": "templates/rig.json#Rig", "name": "Player", "overrides": {"Gun/Mover.speed": 2}}]})",
       "scenes/Test.json: object 'Player', field 'Gun/Mover.speed': no object 'Gun' in the template", kRig},
      {"override of the wrong kind",
       R"({"objects": [{"use": "templates/rig.json#Rig", "name": "Player", "overrides": {"Cam/Mover.speed": "x"}}]})",
       "scenes/Test.json: object 'Player/Cam', component 'Mover', field 'speed': expected a number, got "
       "string",
       kRig},
      {"override of a component the template's root lacks",
       R"({"objects": [{"use": "templates/rig.json#Rig", "name": "Player", "overrides": {"Mover.speed": 2}}]})",
       "scenes/Test.json: object 'Player', component 'Mover', field 'speed': the object has no 'Mover' "
       "component",
       kRig},
      {"error inside a placed template",
       R"({"objects": [{"use": "templates/rig.json#Rig", "name": "Player"}]})",
       "templates/rig.json: object 'Rig/Cam', component 'Mover', field 'sped': unknown field",
       R"({"templates": [{"name": "Rig", "children": [
           {"name": "Cam", "components": [{"type": "Mover", "fields": {"sped": 1}}]}]}]})"},
      {"a number past the limit", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speed": 1e300}}]}]})",
       "scenes/Test.json: object 'A', component 'Mover', field 'speed': the number 1e+300 is out of range (at most "
       "1e9 either way)"},
      {"a position past the limit", R"({"objects": [{"name": "A", "position": [0, -2e9, 0]}]})",
       "scenes/Test.json: object 'A', field 'position': the number -2e+09 is out of range (at most 1e9 either way)"},
      {"a text past the limit", R"({"objects": [{"name": ")" + std::string(5000, 'x') + R"("}]})",
       "scenes/Test.json: line 1, column 23: a text longer than 4096 bytes"},
      {"an object with too many components",
       R"({"objects": [{"name": "A", "components": [)" + repeat(R"({"type": "Mover"},)", 64) + R"({"type": "Mover"}]}]})",
       "scenes/Test.json: object 'A', field 'components': 65 components; an object has at most 64"},
      {"a key that would forge a line", R"({"objects": [{"name": "A", "x\ngame-check: content: 0 errors": 1}]})",
       "scenes/Test.json: object 'A': unknown key 'x\\ngame-check: content: 0 errors'"},
      {"a name with a quote, a backslash and a NUL", R"({"objects": [{"name": "it's \\ a\u0000b", "tag": 1}]})",
       "scenes/Test.json: object 'it\\'s \\\\ a\\x00b', field 'tag': expected a string, got number"},
      {"a long value, cut", R"({"objects": [{"name": "A", "components": [{"type": ")" + std::string(1000, 'y') + R"("}]}]})",
       "scenes/Test.json: object 'A': unknown component type '" + std::string(200, 'y') + "…'"},
      {"required reference of a placement left empty",
       R"({"objects": [{"use": "templates/rig.json#Rig", "name": "Player"}]})",
       "templates/rig.json: object 'Rig/Cam', component 'Needs', field 'must': required reference left empty "
       "(placed as 'Player/Cam')",
       R"({"templates": [{"name": "Rig", "children": [{"name": "Cam", "components": [{"type": "Needs"}]}]}]})"},
  };
}

}  // namespace

TEST_F(ContentFixture, EachBrokenFileGivesItsError) {
  // The cases share one folder and run in order. Each writes its own scene over the last one, but
  // a rig.json stays until another case replaces it, so a case that places the rig must bring its
  // own.
  for (const Broken& b : brokenFiles()) {
    // Adds the case's label to a failure, since all cases fail at the same line.
    SCOPED_TRACE(b.what);
    if (!b.rig.empty()) write("templates/rig.json", b.rig);
    EXPECT_EQ(error(b.scene), b.expected);
  }
}

TEST_F(ContentFixture, CheckingCollectsEveryError) {
  // The valid count beside the wrong speed matters: one bad field must not give an error for its
  // neighbour, nor may the unknown type before it stop the Mover from being read.
  write("scenes/Test.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Nope"}, {"type": "Mover", "fields": {"speed": true, "count": 2}}]},
    {"name": "B", "id": "b", "components": [{"type": "Link", "fields": {"target": "#gone"}}]},
    {"name": "C", "id": "b"}]})");
  // In this mode complete() records errors and returns, where the builder in load() throws at the
  // first.
  SceneBuilder b(h.engine(), dir.path(), "Test", "scenes/Test.json", OnContentError::Collect);
  b.complete();
  std::vector<std::string> got;
  for (const ContentError& e : b.errors()) got.push_back(relative(e.what()));
  // The order is part of the check. The duplicate id comes first although 'C' is last in the file,
  // so ids are gathered before components are read. The list is in parentheses because the macro
  // would otherwise take its commas as separators of arguments.
  EXPECT_EQ(
      got,
      (std::vector<std::string>{
          "scenes/Test.json: object 'C': duplicate id 'b' (also on 'B')",
          "scenes/Test.json: object 'A': unknown component type 'Nope'",
          "scenes/Test.json: object 'A', component 'Mover', field 'speed': expected a number, got boolean",
          "scenes/Test.json: object 'B', component 'Link', field 'target': dangling reference '#gone'",
      }));
  // A scene with errors is never handed over, even when they were collected and not thrown.
  EXPECT_THROW(b.take(), ContentError);
}

// Twenty templates, each placing the one before twice: a million objects, refused while planning.
TEST_F(ContentFixture, ASceneThatWouldBuildTooMuchIsRefusedBeforeItIsBuilt) {
  std::string templates = R"({"name": "T0", "components": [{"type": "Mover"}]})";
  // The number of copies of T0 doubles at each step: two in T1, four in T2 and 2^20 = 1048576 in
  // T20. The file itself stays tiny, so neither its size nor its depth would stop it, and the
  // limit has to be on what it would build.
  for (int i = 1; i <= 20; ++i)
    templates += R"(, {"name": "T)" + std::to_string(i) + R"(", "children": [{"use": "T)" + std::to_string(i - 1) +
                 R"("}, {"use": "T)" + std::to_string(i - 1) + R"("}]})";
  std::string scene = R"({"templates": [)" + templates + R"(], "objects": [{"use": "T20"}]})";
  std::string message = error(scene);
  // Only the end is compared; which object the message names at its start is left open.
  EXPECT_TRUE(message.ends_with(": builds more than 200000 objects and components")) << message;
}

// A broken shared template is one error, however often it is placed.
TEST_F(ContentFixture, ABrokenSharedTemplateIsReportedOnce) {
  write("templates/rig.json", R"({"templates": [{"name": "Rig", "components": [{"type": "Mover", "fields": {"sped": 1}}]}]})");
  // 99 placements that end in a comma and one without make 100.
  write("scenes/Test.json", R"({"objects": [)" + repeat(R"({"use": "templates/rig.json#Rig"},)", 99) +
                                R"({"use": "templates/rig.json#Rig"}]})");
  SceneBuilder b(h.engine(), dir.path(), "Test", "scenes/Test.json", OnContentError::Collect);
  b.complete();
  // Stops here on any other count, since the next line reads the first element.
  ASSERT_EQ(b.errors().size(), 1u);
  // The error names the template's own file and object and no placement, so it reads the same for
  // all hundred.
  EXPECT_EQ(relative(b.errors()[0].what()), "templates/rig.json: object 'Rig', component 'Mover', field 'sped': unknown field");
}

TEST_F(ContentFixture, ObjectsTakeTheirPropertiesFieldsAndReferences) {
  // The values differ from the defaults, so that a property left unread would show. 'Menu' refers
  // to "#coins" before that object appears in the file, and to itself, so references can't be
  // settled in one pass from top to bottom.
  auto scene = load(R"({"scene": "Test", "objects": [
    {"name": "Menu", "id": "menu", "tag": "Menu", "layer": 5, "active": false, "position": [1, 2, 3],
     "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [
       {"type": "Mover", "enabled": false, "fields": {"speed": 4.5, "count": 3, "label": "go"}},
       {"type": "Link", "fields": {"target": "#coins", "mover": "#menu", "list": ["#coins", null, "#menu"]}}],
     "children": [{"name": "Coins", "id": "coins"}]}]})");
  SceneObject* menu = named(*scene, "Menu");
  SceneObject* coins = named(*scene, "Menu/Coins");
  // The pointers are used without further checks below, so a missing object must end the test
  // here. They stay valid as long as `scene` owns the objects.
  ASSERT_TRUE(menu && coins);
  EXPECT_EQ(menu->tag, "Menu");
  EXPECT_EQ(menu->layer, 5);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(menu->transform.localPosition(), (Vec3{1, 2, 3}));
  // The angle is compared with a tolerance, while position and scale must come back exactly.
  EXPECT_NEAR(menu->transform.localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(menu->transform.localScale(), (Vec3{2, 2, 2}));
  auto* mover = menu->get<Mover>();
  // `enabled` stands beside the fields in the file and belongs to the component, not to what Mover
  // describes.
  EXPECT_FALSE(mover->enabled());
  EXPECT_EQ(mover->speed, 4.5f);
  EXPECT_EQ(mover->count, 3);
  EXPECT_EQ(mover->label, "go");
  auto* link = menu->get<Link>();
  EXPECT_EQ(link->target.get(), coins);
  EXPECT_EQ(link->mover.get(), mover);  // "#id" on a component field: the first component that fits
  ASSERT_EQ(link->list.size(), 3u);
  EXPECT_EQ(link->list[0].get(), coins);
  // A null in a list keeps its place as an empty reference, which leaves "#menu" at index 2 and
  // not at 1.
  EXPECT_FALSE(link->list[1]);
  EXPECT_EQ(link->list[2].get(), menu);
}

TEST_F(ContentFixture, RectIsARectTransformComponentFirstOnTheObject) {
  // Has the fields that the "rect" key writes to, under the names they are looked up by. It is
  // local to this test so that the fixture stays without such a type, as the case 'rect with no
  // RectTransform type' needs.
  struct Rect : Component {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    static void describe(Describe<Rect>& d) {
      d.field("anchorMin", &Rect::anchorMin)
          .field("anchorMax", &Rect::anchorMax)
          .field("pivot", &Rect::pivot)
          .field("anchoredPosition", &Rect::anchoredPosition)
          .field("sizeDelta", &Rect::sizeDelta);
    }
  };
  // Must come before the load: "rect" finds its component by this name, whatever the C++ type is
  // called. The registry belongs to this test's own engine, so other tests don't see it.
  h.engine().registry().add<Rect>("RectTransform");
  // The keys of "rect" are shorter than the fields: one "anchor" sets both anchorMin and
  // anchorMax, "position" sets anchoredPosition and "size" sets sizeDelta.
  auto scene = load(R"({"objects": [{"name": "Play", "components": [{"type": "Mover"}],
    "rect": {"anchor": [0.5, 0.3], "pivot": [0, 1], "position": [4, 5], "size": [320, 72]}}]})");
  SceneObject* play = named(*scene, "Play");
  ASSERT_EQ(play->components().size(), 2u);
  // The file lists a Mover and gives the rect after it, yet the rect has to be component 0. If the
  // Mover came first, the cast would give null and the test would stop at the next line.
  auto* rect = dynamic_cast<Rect*>(play->components()[0].get());
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->anchorMin, (Vec2{0.5f, 0.3f}));
  EXPECT_EQ(rect->anchorMax, (Vec2{0.5f, 0.3f}));
  EXPECT_EQ(rect->pivot, (Vec2{0, 1}));
  EXPECT_EQ(rect->anchoredPosition, (Vec2{4, 5}));
  EXPECT_EQ(rect->sizeDelta, (Vec2{320, 72}));
  // This error needs the type registered above; without it the message would be about an unknown
  // component type.
  EXPECT_EQ(error(R"({"objects": [{"name": "A", "rect": {"width": 3}}]})"),
            "scenes/Test.json: object 'A', field 'rect': unknown key 'width'");
}

// Two placements of one shared template, a template placed with overrides inside the shared file,
// templates referenced by fields, and run-time copies of them.
TEST_F(ContentFixture, ReferencesSurviveTemplatesPlacementsAndOverrides) {
  // The root's Link points at "#cam" twice: `target` takes the object and `mover` the Mover on it.
  // 'Elite' is itself a placement of 'Rig' with overrides, so placing 'Elite' applies two layers
  // of them.
  write("templates/rig.json", R"({"templates": [
    {"name": "Rig", "id": "root", "components": [{"type": "Link", "fields": {"target": "#cam", "mover": "#cam"}}],
     "children": [{"name": "Cam", "id": "cam", "components": [{"type": "Mover", "fields": {"speed": 3, "label": "rig"}}]}]},
    {"use": "Rig", "name": "Elite", "overrides": {"Cam/Mover.speed": 5, "Cam/Mover.label": "elite"}}]})");
  // The engine asks for a scene by name, so the index has to map that name to a file. The tests
  // that use load() need none, as they give SceneBuilder the path.
  write("scenes/index.json", R"({"build": ["Test"], "scenes": {"Test": "scenes/Test.json"}})");
  // 'Rig' is placed both by file and name and by its bare name, with its file listed under "uses".
  // 'P2' replaces one of the template's references and clears the other with null, and 'Bullet' is
  // a template of the scene that points at a live object.
  write("scenes/Test.json", R"({"uses": ["templates/rig.json"],
    "templates": [{"name": "Bullet", "id": "bullet", "components": [{"type": "Link", "fields": {"target": "#hud"}}]}],
    "objects": [
      {"name": "Hud", "id": "hud"},
      {"use": "templates/rig.json#Rig", "name": "P1", "id": "p1", "position": [1, 0, 0]},
      {"use": "Rig", "name": "P2", "overrides": {"Cam/Mover.speed": 9, "Link.target": "#hud", "Link.mover": null}},
      {"use": "templates/rig.json#Elite", "name": "Boss", "overrides": {"Cam/Mover.label": "boss"}},
      {"name": "Spawner", "components": [{"type": "Link", "fields": {"target": "#p1", "spawn": "#bullet"}}]},
      {"name": "Spawner2", "components": [{"type": "Link", "fields": {"spawn": "Rig"}}]},
      {"use": "#bullet", "name": "Placed"}]})");
  Engine& e = h.engine();
  // The source has to be in place before the scene is asked for, and a frame is run before the
  // result is looked at.
  e.setSceneSource(std::make_unique<ContentSceneSource>(dir.path()));
  e.loadScene("Test");
  h.frames(1);
  ASSERT_EQ(e.scene().name(), "Test");

  SceneObject *hud = e.find("Hud"), *p1 = e.find("P1"), *p2 = e.find("P2"), *boss = e.find("Boss");
  ASSERT_TRUE(hud && p1 && p2 && boss);
  SceneObject *cam1 = p1->findChild("Cam"), *cam2 = p2->findChild("Cam");
  EXPECT_EQ(p1->transform.localPosition(), (Vec3{1, 0, 0}));
  // P1 and P2 come from the same "#cam" in the same template, so this checks that an id is
  // resolved within the copy it belongs to.
  EXPECT_EQ(p1->get<Link>()->target.get(), cam1);
  EXPECT_EQ(p1->get<Link>()->mover.get(), cam1->get<Mover>());
  EXPECT_EQ(p2->get<Link>()->target.get(), hud);  // overrides win over the template's references
  EXPECT_FALSE(p2->get<Link>()->mover);
  // P2's override must not reach the template or its other copies: P1 keeps the 3 from the file
  // while P2 has 9.
  EXPECT_EQ(cam1->get<Mover>()->speed, 3);
  EXPECT_EQ(cam2->get<Mover>()->speed, 9);
  // Boss goes through both layers. The speed is 3 in 'Rig' and 5 in 'Elite', and stays 5; the
  // label goes from "rig" to "elite" to "boss".
  Mover* bossCam = boss->findChild("Cam")->get<Mover>();
  EXPECT_EQ(boss->get<Link>()->mover.get(), bossCam);  // each copy points into itself
  EXPECT_EQ(bossCam->speed, 5);                        // the inner placement's override
  EXPECT_EQ(bossCam->label, "boss");                   // the outer one's, last
  // "p1" is the id given at the placement, though the template's root has an id of its own,
  // "root".
  EXPECT_EQ(e.find("Spawner")->get<Link>()->target.get(), p1);

  EXPECT_EQ(e.find("Placed")->get<Link>()->target.get(),
            hud);  // the scene's own template sees the scene's ids

  // A template field gives the template itself and not a placed object, which is why it must be
  // copied with instantiate before use.
  SceneObject* bullet = e.find("Spawner")->get<Link>()->spawn.get();
  ASSERT_TRUE(bullet && bullet->isTemplate());
  SceneObject& shot = e.instantiate(*bullet);
  // The Hud is outside the copied template, so the copy keeps pointing at the same live object.
  EXPECT_EQ(shot.get<Link>()->target.get(), hud);

  // The opposite case: what this template points at is inside it, so the references have to move
  // along with the copy.
  SceneObject* rig = e.find("Spawner2")->get<Link>()->spawn.get();
  ASSERT_TRUE(rig && rig->isTemplate());
  SceneObject& copy = e.instantiate(*rig);
  SceneObject* copyCam = copy.findChild("Cam");
  // Must be the new copy's own 'Cam'. A plain copy of the pointer would leave it on the template's
  // child, and changes made through it would then reach the template.
  EXPECT_EQ(copy.get<Link>()->target.get(), copyCam);
  EXPECT_EQ(copy.get<Link>()->mover.get(), copyCam->get<Mover>());
}
