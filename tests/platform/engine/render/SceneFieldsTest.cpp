// Fields of the animation, audio, drawing and navigation types as scene files write them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Registry.h"

using namespace engine;

namespace {

// Feeds JSON values to registered component fields by type and field name, then compares either
// the text written back or the message of the refusal. One table holds both outcomes: a value that
// is accepted goes through read and text, and one that is refused leaves read as an exception of
// this type. The registry has to be filled by registerEngine before any look-up, since types,
// fields and their factories all come from it.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one field the way a scene loader does; none of these fields holds a reference.
struct StrictContext : FieldContext {
  // Throwing a type of its own lets the loop catch refusals alone; any other exception still fails
  // the test as an error.
  [[noreturn]] void fail(const std::string& message) override { throw Refused(message); }
  void resolveRef(const std::string&, const std::type_info*, std::function<bool(Trackable*)>) override {}
  SceneObject* resolveTemplate(const std::string&) override { return nullptr; }
};

}  // namespace

TEST(SceneFields, ReadByNameAndWrittenBack) {
  Registry registry;
  registerEngine(registry);
  struct Case {
    const char* type;
    const char* field;
    nlohmann::json value;
    std::string text;  // written back, or the refusal
  };
  // Colours given as three numbers get an alpha of 1, while the last two digits of "#ffffff00" set
  // it to 0. A state that gives only its name is filled in with a length of 1 s and looping.
  const Case cases[] = {
      {"ShapeRenderer", "shape", "sphere", "sphere"},
      {"ShapeRenderer", "shape", "cube",
       "expected one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\", \"quad\", \"sprite\""},
      {"ShapeRenderer",
       "materials",
       {{{"_Color", {1, 0, 0}}, {"_TintColor", "#ffffff00"}}},
       "[{_Color: RGBA(1, 0, 0, 1), _TintColor: RGBA(1, 1, 1, 0)}]"},
      {"ShapeRenderer", "materials", {{{"_Color", "red"}}}, "expected a colour like \"#ff8800\""},
      {"Light", "type", "spot", "spot"},
      {"Light", "type", 1, "expected one of \"point\", \"spot\", \"directional\""},
      {"AudioSource", "clip", "shot_rifle", "shot_rifle"},
      {"AudioSource", "clip", nullptr, "null"},
      {"AudioSource", "clip", 5, "expected the name of a sound, got number"},
      {"AudioSource", "velocityUpdateMode", "dynamic", "dynamic"},
      {"Animator",
       "states",
       {{{"name", "Fire"}, {"length", 0.4}, {"loop", false}}, {{"name", "Idle"}}},
       "[Fire (0.4 s), Idle (1 s, loop)]"},
      {"Animator", "states", {{{"name", "Fire"}, {"length", 0}}}, "state \"Fire\" needs a length above 0"},
      {"Animator", "states", {{{"name", "Fire"}, {"speed", 2}}}, "a state has no field \"speed\""},
      {"Animator", "states", {{{"length", 1}}}, "a state needs a name"},
      {"Camera", "fieldOfView", 40, "40"},
      {"Environment", "horizonColor", {0.9, 0.6, 0.4}, "RGBA(0.9, 0.6, 0.4, 1)"},
      {"Light", "shadows", true, "true"},
      {"ParticleSystem", "emissionRate", 25, "25"},
      {"NavAgent", "stoppingDistance", 1.5, "1.5"},
  };
  StrictContext ctx;
  for (const auto& c : cases) {
    // Names the row in a failure message, as all rows share the same few checks.
    SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value.dump());
    const TypeInfo* type = registry.find(c.type);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field(c.field);
    ASSERT_NE(field, nullptr);
    // A new component for each row, so no value read earlier can show up in the text.
    auto component = type->create();
    try {
      field->read(*component, c.value, ctx);
      // Reached only if the value was accepted; a row that expects a refusal then fails here,
      // because the written value differs from the message.
      EXPECT_EQ(field->text(*component), c.text);
    } catch (const Refused& e) {
      EXPECT_EQ(e.what(), c.text);
    }
  }
}
