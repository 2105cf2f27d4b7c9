// Scene files to scene objects: reading, planning the object tree (placements of templates included),
// creating the objects, reading their fields, applying overrides, and resolving references last.
#include "platform/engine/content/ContentLimits.h"
#include "platform/engine/content/SceneBuilder.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/content/ContentPaths.h"
#include "platform/engine/content/JsonFile.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The root entry counts as level 1, so 64 nested levels pass and the 65th is refused. Children of
// a placed template count on from the object they hang under, while a template built on demand
// starts again at 1.
constexpr int kMaxObjectDepth = 64;
// How many objects, or tasks, one step() handles before it returns to the caller. With 600 planned
// objects, creation takes three steps of 256, 256 and 88.
constexpr std::size_t kPiecesPerStep = 256;
// Marks a root node's missing parent and, in a stack item, that it holds an entry and not
// overrides. It is the largest size_t, so no node index can equal it.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

using Keys = std::span<const std::string_view>;
constexpr std::string_view kSceneFileKeys[] = {"scene", "uses", "templates", "objects"};
constexpr std::string_view kTemplateFileKeys[] = {"uses", "templates"};
constexpr std::string_view kObjectKeys[] = {"name",     "id",    "tag",  "layer",      "active",  "position",
                                            "rotation", "scale", "rect", "components", "children"};
constexpr std::string_view kPlacementKeys[] = {
    "use", "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "overrides", "children"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

// The rect keys and the RectTransform fields they set.
struct RectKey {
  // "anchor" is the one key that writes two fields with the same value; the others leave the
  // second slot null, which ends the loop in readRect.
  std::string_view key;
  const char* fields[2];
};
constexpr RectKey kRectKeys[] = {
    {"anchor", {"anchorMin", "anchorMax"}},      {"anchorMin", {"anchorMin", nullptr}},
    {"anchorMax", {"anchorMax", nullptr}},       {"pivot", {"pivot", nullptr}},
    {"position", {"anchoredPosition", nullptr}}, {"size", {"sizeDelta", nullptr}}};
constexpr const char* kRectType = "RectTransform";

// One content file, read once per build.
struct FileData {
  // Layers, parts and template entries all point straight into doc, so doc must not change or move
  // once loadFile has read it. The files_ map owns each FileData through a pointer, which keeps
  // its address steady while more files are added.
  std::string rel;
  std::string display;
  json doc;
  bool broken = false;  // unreadable; its error is already reported
  std::vector<FileData*> uses;

  // Null when the list is absent or not an array, so callers can skip it without checking its kind
  // again; loadFile has already reported a wrong kind.
  const json* templates() const {
    auto it = doc.find("templates");
    return it != doc.end() && it->is_array() ? &*it : nullptr;
  }
};

// The ids of one file, or of one copy of a template. A copy of one of the scene's own templates also
// sees the scene's ids; a shared template sees only its own.
struct Scope {
  std::unordered_map<std::string, std::size_t> ids;  // to node indices
  const Scope* outer = nullptr;

  // Looks in the nearest scope first, so an id inside a template copy hides the same id in the
  // scene. Null means that no scope in the chain has it.
  const std::size_t* find(const std::string& id) const {
    for (const Scope* s = this; s; s = s->outer)
      if (auto it = s->ids.find(id); it != s->ids.end()) return &it->second;
    return nullptr;
  }
};

// A description of an object as one file wrote it. A placed template has several: the plain object
// at the bottom of the template, then each placement around it.
struct Layer {
  // The pointers lead into files_ and scopes_, which keep their elements in place. The path is
  // written as the layer's own file sees the object, starting at the template's name for a
  // template layer, so that errors point at what the file's writer can find.
  const json* entry;
  Scope* scope;
  FileData* file;
  std::string path;
};

// Pairs a created component with the JSON that describes it, so that the Fields phase can read
// values long after create() attached the component.
struct Part {
  Component* component;
  const TypeInfo* type;
  const json* desc;  // the component entry, or the rect
  bool rect;
};

// One planned object. Everything up to registers is filled in by expand(), object and parts by
// create(), and pendingMark by readFields(). A parent always has a lower index than its children,
// because expand() adds it first.
struct Node {
  std::vector<Layer> layers;  // innermost first
  std::size_t parent = kNone;
  std::string name;
  bool isTemplate = false;
  const json* registers = nullptr;  // the template entry this object is a built copy of
  SceneObject* object = nullptr;
  std::vector<Part> parts;
  std::size_t pendingMark = 0;  // where this object's deferred references start
};

struct Task {
  std::size_t node;
  std::size_t layer;  // 0: the object's own fields; above: that placement's overrides
};

// A reference read from a field but not yet looked up. It carries its own copy of the place and
// texts, because the FieldReader that made it is gone by the time resolve() runs. A null fieldType
// means that the field takes an object and not a component.
struct PendingRef {
  ContentPlace place;
  Scope* scope;
  std::string text, id, type;
  const std::type_info* fieldType;
  std::function<bool(Trackable*)> assign;
  // Owner and field together identify the value waiting for this reference, so that an override of
  // the same field can cancel it. Both are null for a value that belongs to the object itself,
  // such as its tag.
  const Component* owner;
  const FieldInfo* field;
  bool cancelled = false;
};

// A component's field, and where the value it holds was written.
struct FieldSet {
  ContentPlace place;
  const Component* component;
  const FieldInfo* field;
  bool read;  // false: reading failed, so what the field holds is not what a file wrote
};
struct FieldKey {
  const Component* component;
  const FieldInfo* field;
  bool operator==(const FieldKey&) const = default;
};
struct FieldKeyHash {
  std::size_t operator()(const FieldKey& k) const {
    return std::hash<const void*>()(k.component) * 31 + std::hash<const void*>()(k.field);
  }
};

// Joins "Room" and "Box" to "Room/Box". When either side is empty the other comes back alone, so
// no path gains a stray slash.
std::string joinPath(const std::string& parent, const std::string& name) {
  if (parent.empty() || name.empty()) return parent.empty() ? name : parent;
  std::string path;
  path.reserve(parent.size() + 1 + name.size());
  return path.append(parent).append(1, '/').append(name);
}

// An object without a name, by its place in its list: "[2]".
std::string unnamed(std::size_t index) {
  std::string text = "[";
  text += std::to_string(index);
  text += ']';
  return text;
}

// Gives the same null for a missing key and for a value that isn't a string, so callers that must
// tell them apart look the key up themselves. The pointer leads into the JSON and lives as long as
// the document.
const std::string* stringAt(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

class SceneBuilder::Impl {
 public:
  // The file name is moved into fileRel_ before scene_ is made, which is why the scene's name is
  // read from the member and not from the parameter. A template file has no scene name, so its
  // scene is named after its path.
  Impl(Engine& engine, fs::path dir, std::string sceneName, std::string file, bool templateFile,
       OnContentError mode)
      : registry_(engine.registry()),
        dir_(std::move(dir)),
        fileRel_(std::move(file)),
        templateFile_(templateFile),
        collect_(mode == OnContentError::Collect),
        scene_(std::make_unique<Scene>(engine, templateFile ? fileRel_ : sceneName)) {}

  float step();
  bool done() const { return phase_ == Phase::Done; }
  // With collected errors, the first one is thrown and the scene stays here. Otherwise ownership
  // moves to the caller, and a second call returns null.
  std::unique_ptr<Scene> take() {
    if (!errors_.empty()) throw errors_.front();
    return std::move(scene_);
  }
  const std::vector<ContentError>& errors() const { return errors_; }
  // The visited components belong to the scene, so call this while the scene still exists. Outside
  // Collect mode nothing is recorded and nothing is visited. A field whose last read failed is
  // passed over.
  void forEachFieldSet(
      const std::function<void(const ContentPlace&, const Component&, const FieldInfo&)>& visit) const {
    for (const FieldSet& f : fieldsSet_)
      if (f.read) visit(f.place, *f.component, *f.field);
  }

  // For FieldReader.
  void defer(PendingRef ref) { pending_.push_back(std::move(ref)); }
  // Gives the template object for a field's text, building it if need be. Null means that the
  // problem was reported elsewhere; a bad text goes to context.fail.
  SceneObject* templateFor(const std::string& text, const Layer& layer, FieldContext& context);

 private:
  enum class Phase { Read, Plan, Create, Fields, Resolve, Done };

  // A fault of a shared template shows in every placement of it: each text is listed once.
  void report(const ContentError& e) {
    // Outside Collect mode this leaves step() at the first fault. In Collect mode it returns, so
    // the code after each call must skip the faulty piece itself and go on.
    if (!collect_) throw e;
    if (reported_.insert(e.what()).second) errors_.push_back(e);
  }
  void checkKeys(const json& obj, Keys allowed, const ContentPlace& place);
  FileData* loadFile(const std::string& rel, bool isScene = false);
  // The error_code form makes an unreadable path count as absent instead of throwing. Both callers
  // have put the path through isTemplatePath before they ask.
  bool exists(const std::string& rel) const {
    std::error_code ec;
    return fs::is_regular_file(dir_ / rel, ec);
  }

  struct Found {
    FileData* file = nullptr;
    const json* entry = nullptr;
    std::string error;  // empty with no entry: the file is broken and already reported
  };
  Found findTemplate(const std::string& text, FileData& current);

  void read();
  void plan();
  void expand(const json& root, Scope* scope, FileData* file, bool isTemplate, std::size_t index,
              std::vector<Task>& tasks);
  void create(std::size_t index);
  void run(const Task& task);
  void readFields(Node& n);
  void readRect(Node& n, const Part& part);
  void applyOverrides(Node& n, const Layer& layer);
  void readField(Component& c, const TypeInfo& type, const FieldInfo& f, const json& value,
                 const Layer& layer, const std::string& objectPath);
  void resolve(const PendingRef& ref);
  void checkRequired();
  SceneObject* buildTemplate(FileData& file, const json& entry);
  std::string scenePath(const SceneObject& o) const;

  const Registry& registry_;
  fs::path dir_;
  std::string fileRel_;
  bool templateFile_;
  bool collect_;
  std::unique_ptr<Scene> scene_;
  Phase phase_ = Phase::Read;

  // Keyed by path relative to dir_. Entries stay for the whole build, broken ones too, so a bad
  // file is read and reported once.
  std::unordered_map<std::string, std::unique_ptr<FileData>> files_;
  FileData* main_ = nullptr;
  // A deque, because layers and pending references hold Scope pointers while templates built later
  // add more scopes.
  std::deque<Scope> scopes_;
  Scope* sceneScope_ = nullptr;
  std::deque<Node> nodes_;  // stable addresses: templates built on demand add to it mid-build
  std::vector<Task> tasks_;
  // planned_ counts only the nodes known when planning ended. Templates built on demand append to
  // nodes_ after that and are created by buildTemplate, outside these counters.
  std::size_t planned_ = 0, created_ = 0, tasksDone_ = 0;
  std::vector<PendingRef> pending_;
  // From a template's entry in the JSON to its finished object, so that all fields naming one
  // template share one object. The address works as a key because each file is loaded once.
  std::unordered_map<const json*, SceneObject*> builtTemplates_;
  std::vector<ContentError> errors_;
  std::unordered_set<std::string> reported_;
  // One budget for the whole build, so templates built on demand during the Fields phase draw on
  // what the first planning left.
  BuildBudget budget_;
  // Each component and field pair has one slot here, found through fieldSetAt_. An override
  // replaces the slot's content but keeps its position.
  std::vector<FieldSet> fieldsSet_;  // Collect only, in the order first set
  std::unordered_map<FieldKey, std::size_t, FieldKeyHash> fieldSetAt_;
};

namespace {

// The loader's side of reading one value: errors name its place; references wait for the end.
class FieldReader final : public FieldContext {
 public:
  // Lives only for the reading of one value. It keeps references to the builder and the layer, so
  // anything that must last longer is copied out of it in resolveRef.
  FieldReader(SceneBuilder::Impl& builder, ContentPlace place, const Layer& layer,
              const Component* owner = nullptr, const FieldInfo* field = nullptr)
      : builder_(builder), place_(std::move(place)), layer_(layer), owner_(owner), field_(field) {}

  [[noreturn]] void fail(const std::string& message) override { throw ContentError(place_, message); }

  void resolveRef(const std::string& text, const std::type_info* componentType,
                  std::function<bool(Trackable*)> assign) override {
    // The first character is the '#'. After it, "#door:Hinge" gives the id "door" and the type
    // "Hinge", and "#door" gives an empty type that lets resolve() try the object's components in
    // turn. "#door:" and "#:Hinge" are refused.
    std::string body = text.substr(1);
    auto colon = body.find(':');
    std::string id = body.substr(0, colon);
    std::string type = colon == std::string::npos ? std::string() : body.substr(colon + 1);
    if (id.empty() || (colon != std::string::npos && type.empty()))
      fail("expected a reference \"#id\" or \"#id:Type\", got \"" + text + "\"");
    // Deferred even when the id is already known, because an override may still replace this field
    // and the component it wants may belong to an object read later.
    builder_.defer(PendingRef{place_, layer_.scope, text, std::move(id), std::move(type), componentType,
                              std::move(assign), owner_, field_});
  }

  SceneObject* resolveTemplate(const std::string& text) override {
    return builder_.templateFor(text, layer_, *this);
  }

 private:
  SceneBuilder::Impl& builder_;
  ContentPlace place_;
  const Layer& layer_;
  const Component* owner_;
  const FieldInfo* field_;
};

}  // namespace

// ---- files ---------------------------------------------------------------------------------

void SceneBuilder::Impl::checkKeys(const json& obj, Keys allowed, const ContentPlace& place) {
  // The argument must be a JSON object, as the library throws when key() is asked of an element in
  // another kind of value. In Collect mode each unknown key gets its own error.
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      report(ContentError(place, "unknown key " + quote(it.key())));
}

FileData* SceneBuilder::Impl::loadFile(const std::string& rel, bool isScene) {
  if (auto it = files_.find(rel); it != files_.end()) return it->second.get();
  auto owned = std::make_unique<FileData>();
  FileData& f = *owned;
  // Entered before reading, so that files which use each other in a circle end here: if A uses B
  // and B uses A, the inner call for A returns the entry still being filled. The reference f stays
  // good because the map holds a pointer to the data.
  files_[rel] = std::move(owned);
  f.rel = rel;
  f.display = (dir_ / rel).string();
  try {
    f.doc = readContentJson(dir_ / rel, f.display);
  } catch (const ContentError& e) {
    f.broken = true;
    report(e);
    return &f;
  }
  ContentPlace top{f.display, {}, {}, {}};
  if (!f.doc.is_object()) {
    // Broken files are handed out like others, so callers must look at the flag before they search
    // the document.
    f.broken = true;
    report(ContentError(top, "expected a JSON object at the top"));
    return &f;
  }
  checkKeys(f.doc, isScene ? Keys(kSceneFileKeys) : Keys(kTemplateFileKeys), top);
  // A list of the wrong kind is reported without marking the file broken, so the rest of it still
  // gets checked. Later code tests is_array again before walking the list.
  for (const char* list : {"templates", "objects"}) {
    auto it = f.doc.find(list);
    if (it != f.doc.end() && !it->is_array())
      report(ContentError({f.display, {}, {}, list}, "expected a list"));
  }
  // The "scene" key may be left out; when present it must match the name this build was started
  // with.
  if (isScene) {
    auto it = f.doc.find("scene");
    if (it != f.doc.end() && (!it->is_string() || *it != scene_->name()))
      report(ContentError({f.display, {}, {}, "scene"},
                          "the index knows this file as the scene " + quote(scene_->name())));
  }
  if (auto uses = f.doc.find("uses"); uses != f.doc.end()) {
    ContentPlace at{f.display, {}, {}, "uses"};
    // The file stays usable without its "uses" list; only bare names that would have come from
    // other files then fail to resolve.
    if (!uses->is_array()) {
      report(ContentError(at, "expected a list of template files"));
      return &f;
    }
    for (const json& u : *uses) {
      if (!u.is_string() || !isTemplatePath(u.get<std::string>())) {
        report(ContentError(at, "expected template files like \"templates/NAME.json\""));
      } else if (!exists(u.get<std::string>())) {
        report(ContentError(at, "no file " + quote(u.get<std::string>())));
      } else {
        // Loads the used file at once, and its own uses with it. A broken one is listed too, and
        // findTemplate steps over it.
        f.uses.push_back(loadFile(u.get<std::string>()));
      }
    }
  }
  return &f;
}

// "templates/FILE.json#Name", "#id" (a template of this file) or "Name" (a template of this file, else
// of the files it uses).
SceneBuilder::Impl::Found SceneBuilder::Impl::findTemplate(const std::string& text, FileData& current) {
  // The first match in list order wins. Entries that aren't objects, or whose key isn't a string,
  // are passed over.
  auto among = [](FileData& f, const char* key, const std::string& value) -> const json* {
    if (const json* list = f.templates())
      for (const json& t : *list)
        if (t.is_object())
          if (const std::string* s = stringAt(t, key); s && *s == value) return &t;
    return nullptr;
  };
  auto hash = text.find('#');
  if (hash == 0) {
    const json* t = among(current, "id", text.substr(1));
    return t ? Found{&current, t, {}}
             : Found{nullptr, nullptr, "no template with the id " + quote(text.substr(1))};
  }
  if (hash != std::string::npos) {
    // "templates/props.json#Crate" splits into the file and the name "Crate". The file need not be
    // listed under "uses", since it is loaded here when first named.
    std::string rel = text.substr(0, hash), name = text.substr(hash + 1);
    if (!isTemplatePath(rel))
      return {nullptr, nullptr, quote(rel) + " is not a template file (templates/NAME.json)"};
    if (!exists(rel)) return {nullptr, nullptr, "no file " + quote(rel)};
    FileData* f = loadFile(rel);
    // An empty Found tells the caller to stay silent, because loading the file has reported the
    // fault already.
    if (f->broken) return {};
    const json* t = among(*f, "name", name);
    return t ? Found{f, t, {}} : Found{nullptr, nullptr, "no template " + quote(name) + " in " + rel};
  }
  if (const json* t = among(current, "name", text)) return {&current, t, {}};
  // Only the files named directly in "uses" are searched, in the order listed; what those files
  // use in turn is not. With the same name in two of them, the first file wins.
  for (FileData* f : current.uses)
    if (const json* t = f->broken ? nullptr : among(*f, "name", text)) return {f, t, {}};
  return {nullptr, nullptr, "unknown template " + quote(text)};
}

// ---- the phases ----------------------------------------------------------------------------

float SceneBuilder::Impl::step() {
  // Each call does one bounded piece and returns the progress so far. The order matters: overrides
  // walk objects that must exist already, and references need all objects, including templates
  // that were built while fields were read.
  switch (phase_) {
    case Phase::Read:
      read();
      return 0.05f;
    case Phase::Plan:
      try {
        plan();
      } catch (const BuildLimitError& e) {
        // Set before report(), which throws outside Collect mode. The builder is then finished,
        // and another step() can't plan again on top of half-filled nodes.
        phase_ = Phase::Done;
        report(e);
      }
      return 0.1f;
    case Phase::Create:
      // Index order is enough to have each parent created before its children. A plan without
      // objects passes straight on to the next phase.
      for (std::size_t n = 0; n < kPiecesPerStep && created_ < planned_; ++n) create(created_++);
      if (created_ == planned_) phase_ = Phase::Fields;
      break;
    case Phase::Fields:
      for (std::size_t n = 0; n < kPiecesPerStep && tasksDone_ < tasks_.size(); ++n)
        run(tasks_[tasksDone_++]);
      if (tasksDone_ == tasks_.size()) phase_ = Phase::Resolve;
      break;
    case Phase::Resolve:
      // Each reference is caught on its own, so in Collect mode one dangling reference doesn't
      // keep the others from being assigned.
      for (const PendingRef& r : pending_) {
        if (r.cancelled) continue;
        try {
          resolve(r);
        } catch (const ContentError& e) {
          report(e);
        }
      }
      // Runs after the loop above, because a required field stays empty until its reference has
      // been assigned.
      if (!templateFile_) checkRequired();
      phase_ = Phase::Done;
      return 1.0f;
    case Phase::Done:
      return 1.0f;
  }
  // The extra 1 keeps progress below 1 until Resolve is done. With 3 objects and 4 tasks the total
  // is 8: after creation the result is 0.1 + 0.9 * 3/8, about 0.44, and after the last task about
  // 0.89.
  std::size_t work = planned_ + tasks_.size() + 1;
  return 0.1f + 0.9f * static_cast<float>(created_ + tasksDone_) / static_cast<float>(work);
}

void SceneBuilder::Impl::read() {
  main_ = loadFile(fileRel_, !templateFile_);
  phase_ = main_->broken ? Phase::Done : Phase::Plan;
}

void SceneBuilder::Impl::plan() {
  Scope* scope = &scopes_.emplace_back();
  // Stays null for a template file, so template copies placed there get no outer scope and see
  // only their own ids.
  if (!templateFile_) sceneScope_ = scope;
  const json* templates = main_->templates();
  for (std::size_t i = 0; templates && i < templates->size(); ++i) {
    // A template file's templates are separate copies, each with its own ids; a scene's templates share
    // the scene's ids.
    Scope* s = templateFile_ ? &scopes_.emplace_back() : scope;
    expand((*templates)[i], s, main_, true, i, tasks_);
  }
  if (auto objects = main_->doc.find("objects"); objects != main_->doc.end() && objects->is_array())
    for (std::size_t i = 0; i < objects->size(); ++i) expand((*objects)[i], scope, main_, false, i, tasks_);
  // From here on tasks_ and planned_ are fixed. Later calls to expand() fill a task list of their
  // own.
  planned_ = nodes_.size();
  phase_ = Phase::Create;
}

// Plans one root entry and everything below it, with an explicit stack so that no file can nest the
// loader's own calls. Creation waits until the whole file is planned.
void SceneBuilder::Impl::expand(const json& root, Scope* rootScope, FileData* rootFile, bool isTemplate,
                                std::size_t rootIndex, std::vector<Task>& tasks) {
  // One thing still to do: either an entry to plan under a parent, or a marker that all of a
  // placement's contents are planned and its overrides may follow.
  struct Item {
    const json* entry;
    std::size_t parent;
    Scope* scope;
    FileData* file;
    std::size_t index;
    int depth;
    std::size_t overridesOf = kNone;  // set: not an entry but the overrides of that node's layer
    std::size_t layer = 0;
  };
  std::vector<Item> stack{{&root, kNone, rootScope, rootFile, rootIndex, 1}};
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    // By the time this item is popped, everything stacked above it is planned, so the tasks of the
    // whole copy stand before its overrides. Overrides of an outer placement come after those of
    // placements inside it, and so the outermost value is written last.
    if (it.overridesOf != kNone) {
      tasks.push_back({it.overridesOf, it.layer});
      continue;
    }
    std::string parentPath;
    if (it.parent != kNone) {
      const Node& p = nodes_[it.parent];
      parentPath = p.layers.back().path;
      // Picks the parent's path as seen from the file that wrote this child. If the template
      // "Crate" is placed as "Box" in "Room", its own child reads "Crate/Lid", while a child added
      // by the placement reads "Room/Box/Lamp".
      for (const Layer& l : p.layers)
        if (l.scope == it.scope) {
          parentPath = l.path;
          break;
        }
    }
    const json& e = *it.entry;
    const std::string* ownName = e.is_object() ? stringAt(e, "name") : nullptr;
    std::string outerPath = joinPath(parentPath, ownName ? *ownName : unnamed(it.index));
    ContentPlace at{it.file->display, outerPath, {}, {}};
    if (!e.is_object()) {
      report(ContentError(at, "expected an object"));
      continue;
    }
    // Tested before any placement is followed, so a refused entry takes no scope and none of the
    // budget.
    if (it.depth > kMaxObjectDepth) {
      report(ContentError(at, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels"));
      continue;
    }

    // Follow the placements down to the plain object at the bottom, outermost first.
    std::vector<Layer> layers{{&e, it.scope, it.file, outerPath}};
    bool failed = false;
    // A template may itself be a placement of another, so this goes on until an entry has no
    // "use". The list grows from the outermost layer inwards and is turned round before it is
    // stored.
    while (!failed && layers.back().entry->contains("use")) {
      const Layer& outer = layers.back();
      ContentPlace useAt{outer.file->display, outer.path, {}, "use"};
      checkKeys(*outer.entry, kPlacementKeys, {outer.file->display, outer.path, {}, {}});
      const std::string* text = stringAt(*outer.entry, "use");
      Found found = text ? findTemplate(*text, *outer.file) : Found{nullptr, nullptr, "expected a template"};
      if (!found.entry) {
        if (!found.error.empty()) report(ContentError(useAt, found.error));
        failed = true;
        break;
      }
      const std::string* tName = stringAt(*found.entry, "name");
      // Entries are compared by address. The first test finds templates that place each other
      // directly; the loop below finds one placed somewhere beneath its own copy. Two copies side
      // by side share no ancestor layer, so they pass.
      bool cycle =
          std::any_of(layers.begin(), layers.end(), [&](const Layer& l) { return l.entry == found.entry; });
      for (std::size_t p = it.parent; p != kNone && !cycle; p = nodes_[p].parent)
        for (const Layer& l : nodes_[p].layers) cycle = cycle || l.entry == found.entry;
      if (cycle) {
        report(ContentError(useAt, "the template " + quote(tName ? *tName : *text) + " places itself"));
        failed = true;
        break;
      }
      // Each placement gets fresh ids, which lets one template be placed many times without
      // duplicates. Children written in the placement itself keep the scope of the file around it.
      Scope* inner = &scopes_.emplace_back();
      if (found.file == main_) inner->outer = sceneScope_;
      layers.push_back({found.entry, inner, found.file, tName ? *tName : outer.path});
    }
    if (failed) continue;
    const Layer& bottom = layers.back();
    if (layers.size() == 1) checkKeys(e, kObjectKeys, at);
    if (layers.size() > 1) checkKeys(*bottom.entry, kObjectKeys, {bottom.file->display, bottom.path, {}, {}});

    Node n;
    // The outermost name wins: a template called "Crate" and placed with the name "Box" becomes
    // "Box". A placement without a name falls back to the template's.
    for (const Layer& l : layers)
      if (const std::string* s = stringAt(*l.entry, "name")) {
        n.name = *s;
        break;
      }
    for (const Layer& l : layers)
      if (auto nm = l.entry->find("name"); nm != l.entry->end() && !nm->is_string())
        report(ContentError({l.file->display, l.path, {}, "name"}, "expected a string"));
    if (n.name.empty()) {
      report(ContentError(at, "an object needs a name"));
      continue;
    }
    // Counted as planned, so a file whose templates place each other over and over is refused before
    // its objects take any memory.
    auto comps = bottom.entry->find("components");
    // The rect counts as a component because create() makes one for it. A rect and three
    // components give 4 parts, and the object then costs 5 from the budget.
    std::size_t parts = (comps != bottom.entry->end() && comps->is_array() ? comps->size() : 0) +
                        (bottom.entry->contains("rect") ? 1 : 0);
    if (parts > kMaxComponentsPerObject) {
      report(ContentError({bottom.file->display, bottom.path, {}, "components"},
                          std::to_string(parts) + " components; an object has at most " +
                              std::to_string(kMaxComponentsPerObject)));
      continue;
    }
    budget_.spend(1 + parts, at);
    n.parent = it.parent;
    n.isTemplate = isTemplate;
    // Only the top entry of a template is registered. This is the same address findTemplate
    // returns, which is how templateFor recognises a template that was built before.
    if (isTemplate && it.parent == kNone) n.registers = &e;
    // Turned round so that layer 0 is the plain object and each higher number a placement around
    // it. Task.layer counts the same way.
    n.layers.assign(layers.rbegin(), layers.rend());
    std::size_t index = nodes_.size();
    Node& node = nodes_.emplace_back(std::move(n));

    // Each layer's id goes into that layer's scope, and all of them lead to the same node. The
    // scene can then refer to a copy by the placement's id, while the template's own references
    // use the id written in the template.
    for (const Layer& l : node.layers) {
      auto id = l.entry->find("id");
      if (id == l.entry->end()) continue;
      ContentPlace idAt{l.file->display, l.path, {}, "id"};
      // A colon is refused because resolveRef cuts "#id:Type" at the first one.
      if (!id->is_string() || id->get<std::string>().empty() ||
          id->get<std::string>().find(':') != std::string::npos) {
        report(ContentError(idAt, "expected an id: a name without ':'"));
        continue;
      }
      // emplace leaves an existing entry alone, so in Collect mode references keep going to the
      // first object with the id.
      auto [slot, added] = l.scope->ids.emplace(id->get<std::string>(), index);
      if (!added)
        report(ContentError({l.file->display, l.path, {}, {}},
                            "duplicate id " + quote(id->get<std::string>()) + " (also on " +
                                quote(nodes_[slot->second].layers.back().path) + ")"));
    }
    // The object's own fields are queued before its children are even planned, so readFields()
    // sets pendingMark ahead of every reference that comes from below the object.
    tasks.push_back({index, 0});

    // Pushed in reverse: the template's children, then each placement's own children and overrides,
    // innermost first.
    for (std::size_t k = node.layers.size(); k-- > 0;) {
      const Layer& l = node.layers[k];
      // Pushed before the placement's children and so popped after them, which lets overrides
      // reach those children too. The null entry is never read, as the loop tests overridesOf
      // first.
      if (k > 0) stack.push_back({nullptr, kNone, nullptr, nullptr, 0, 0, index, k});
      auto children = l.entry->find("children");
      if (children == l.entry->end()) continue;
      if (!children->is_array()) {
        report(ContentError({l.file->display, l.path, {}, "children"}, "expected a list of objects"));
        continue;
      }
      // Pushed from last to first, so the children come off the stack and are planned in file
      // order.
      for (std::size_t c = children->size(); c-- > 0;)
        stack.push_back({&(*children)[c], index, l.scope, l.file, c, it.depth + 1});
    }
  }
}

void SceneBuilder::Impl::create(std::size_t index) {
  Node& n = nodes_[index];
  // Never null for a child, since the parent's lower index means it was created earlier.
  SceneObject* parent = n.parent == kNone ? nullptr : nodes_[n.parent].object;
  SceneObject& o =
      n.isTemplate ? scene_->createTemplate(n.name, parent) : scene_->createObject(n.name, parent);
  n.object = &o;
  // Registered before any field of the template is read. A template that refers to itself,
  // directly or through another, then finds this object instead of starting to build it again.
  if (n.registers) builtTemplates_[n.registers] = &o;

  // Each property from the outermost placement that gives it; the layer it came from, if it read well.
  auto prop = [&](const char* key, auto& value) -> const Layer* {
    // The first layer that has the key decides. If its value can't be read, the result is null and
    // the inner layers are not tried, so the object keeps its default and not a value the
    // placement meant to replace.
    for (auto l = n.layers.rbegin(); l != n.layers.rend(); ++l) {
      auto it = l->entry->find(key);
      if (it == l->entry->end()) continue;
      FieldReader reader(*this, {l->file->display, l->path, {}, key}, *l);
      try {
        FieldCodec<std::remove_reference_t<decltype(value)>>::read(value, *it, reader);
        return &*l;
      } catch (const ContentError& e) {
        report(e);
        return nullptr;
      }
    }
    return nullptr;
  };
  std::string tag;
  if (prop("tag", tag)) o.tag = tag;
  int layer = 0;
  if (const Layer* from = prop("layer", layer)) {
    if (layer >= 0 && layer < 32)
      o.layer = layer;
    else
      report(ContentError({from->file->display, from->path, {}, "layer"}, "layers are 0 to 31"));
  }
  bool active = true;
  if (prop("active", active)) o.setActive(active);
  // Shared by the three properties below; it is used only right after prop() has filled it
  // successfully.
  Vec3 v;
  if (prop("position", v)) o.transform.setLocalPosition(v);
  if (prop("rotation", v)) o.transform.setLocalEulerAngles(v);
  if (prop("scale", v)) o.transform.setLocalScale(v);

  // Components and rect come only from the plain object at the bottom. Placements change their
  // values through overrides.
  const Layer& own = n.layers.front();
  auto add = [&](const std::string& typeName, const json& desc, bool rect, const ContentPlace& at) {
    const TypeInfo* type = registry_.find(typeName);
    if (!type) return report(ContentError(at, "unknown component type " + quote(typeName)));
    if (!type->create)
      return report(ContentError(at, quote(typeName) + " can't be created from a scene file"));
    // Fields aren't read yet: only the component and a pointer to its description are kept, so
    // that all objects of the plan exist before the first value is read.
    n.parts.push_back({&o.addComponent(type->create()), type, &desc, rect});
  };
  // The rect's component is added before the listed ones, so it comes first in the parts and its
  // fields are read first.
  if (auto rect = own.entry->find("rect"); rect != own.entry->end())
    add(kRectType, *rect, true, {own.file->display, own.path, {}, "rect"});
  auto comps = own.entry->find("components");
  if (comps == own.entry->end()) return;
  if (!comps->is_array())
    return report(
        ContentError({own.file->display, own.path, {}, "components"}, "expected a list of components"));
  for (std::size_t i = 0; i < comps->size(); ++i) {
    const json& c = (*comps)[i];
    ContentPlace at{own.file->display, own.path, {}, {}};
    const std::string* type = c.is_object() ? stringAt(c, "type") : nullptr;
    if (!type) {
      // Counted from 1 for the reader: the entry at index 1 is called component 2.
      report(ContentError(at, "component " + std::to_string(i + 1) + " needs a \"type\""));
      continue;
    }
    at.component = *type;
    checkKeys(c, kComponentKeys, at);
    // With a "rect" on the object, a listed component of this type would be a second one, so it is
    // left out.
    if (*type == kRectType && own.entry->contains("rect")) {
      report(ContentError(at, "the object has a \"rect\" already"));
      continue;
    }
    // Cleared because the messages in add() name the type themselves.
    at.component.clear();
    add(*type, c, false, at);
  }
}

void SceneBuilder::Impl::run(const Task& task) {
  // Reading fields can build templates that append to nodes_. This reference stays valid because
  // adding at the end of a deque doesn't move its elements.
  Node& n = nodes_[task.node];
  if (task.layer == 0)
    readFields(n);
  else
    applyOverrides(n, n.layers[task.layer]);
}

void SceneBuilder::Impl::readField(Component& c, const TypeInfo& type, const FieldInfo& f, const json& value,
                                   const Layer& layer, const std::string& objectPath) {
  ContentPlace at{layer.file->display, objectPath, type.name, f.name};
  // The reader gets a copy of the place, since the original is moved into the FieldSet further
  // down.
  FieldReader reader(*this, at, layer, &c, &f);
  bool read = false;
  try {
    f.read(c, value, reader);
    read = true;
  } catch (const ContentError& e) {
    report(e);
  } catch (const json::exception& e) {
    report(ContentError(at, e.what()));  // a module's own codec used the JSON library's conversions
  }
  if (!collect_) return;
  // A second write to a field lands in its first slot. If a template's value took slot 4 and an
  // override follows, slot 4 then names the override's place, and when the override fails to read,
  // the slot is marked unread.
  auto [slot, added] = fieldSetAt_.try_emplace(FieldKey{&c, &f}, fieldsSet_.size());
  FieldSet set{std::move(at), &c, &f, read};
  if (added)
    fieldsSet_.push_back(std::move(set));
  else
    fieldsSet_[slot->second] = std::move(set);
}

void SceneBuilder::Impl::readFields(Node& n) {
  // References deferred from this point on include this object's and those of everything beneath
  // it, so applyOverrides can start its search here instead of going through the whole list.
  n.pendingMark = pending_.size();
  const Layer& own = n.layers.front();
  for (const Part& part : n.parts) {
    if (part.rect) {
      readRect(n, part);
      continue;
    }
    ContentPlace at{own.file->display, own.path, part.type->name, {}};
    if (auto enabled = part.desc->find("enabled"); enabled != part.desc->end()) {
      if (enabled->is_boolean())
        part.component->setEnabled(enabled->get<bool>());
      else
        report(ContentError({at.file, at.object, at.component, "enabled"}, "expected true or false"));
    }
    auto fields = part.desc->find("fields");
    if (fields == part.desc->end()) continue;
    if (!fields->is_object()) {
      report(ContentError(at, "\"fields\" must be an object of field names and values"));
      continue;
    }
    for (auto it = fields->begin(); it != fields->end(); ++it) {
      const FieldInfo* f = part.type->field(it.key());
      if (f)
        readField(*part.component, *part.type, *f, it.value(), own, own.path);
      else
        report(ContentError({at.file, at.object, at.component, it.key()}, "unknown field"));
    }
  }
}

void SceneBuilder::Impl::readRect(Node& n, const Part& part) {
  const Layer& own = n.layers.front();
  if (!part.desc->is_object())
    return report(ContentError({own.file->display, own.path, {}, "rect"}, "expected an object"));
  // The library keeps object keys sorted, so "anchor" is read before "anchorMax" and "anchorMin"
  // however the file orders them. The two narrower keys then replace their half of what "anchor"
  // set.
  for (auto it = part.desc->begin(); it != part.desc->end(); ++it) {
    auto key = std::find_if(std::begin(kRectKeys), std::end(kRectKeys),
                            [&](const RectKey& k) { return k.key == it.key(); });
    if (key == std::end(kRectKeys)) {
      report(ContentError({own.file->display, own.path, {}, "rect"}, "unknown key " + quote(it.key())));
      continue;
    }
    for (const char* name : key->fields) {
      if (!name) break;
      if (const FieldInfo* f = part.type->field(name))
        readField(*part.component, *part.type, *f, it.value(), own, own.path);
      else
        report(ContentError({own.file->display, own.path, kRectType, name}, "unknown field"));
    }
  }
}

// "child/path/Type.field": value, on the copy of the template this layer places.
void SceneBuilder::Impl::applyOverrides(Node& n, const Layer& layer) {
  auto overrides = layer.entry->find("overrides");
  if (overrides == layer.entry->end()) return;
  ContentPlace at{layer.file->display, layer.path, {}, "overrides"};
  if (!overrides->is_object())
    return report(ContentError(at, "expected an object of \"child/Type.field\": value"));
  for (auto it = overrides->begin(); it != overrides->end(); ++it) {
    const std::string& key = it.key();
    // "Lid/Hinge/Door.angle" splits into the child path "Lid/Hinge", the type "Door" and the field
    // "angle". The dot is searched for after the last slash only, so child names may contain dots.
    // Without a slash the override is for the placed object itself.
    auto slash = key.rfind('/');
    std::string childPath = slash == std::string::npos ? std::string() : key.substr(0, slash);
    std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
    auto dot = last.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) {
      report(ContentError({at.file, at.object, {}, key}, "an override is written \"child/path/Type.field\""));
      continue;
    }
    std::string typeName = last.substr(0, dot), fieldName = last.substr(dot + 1);
    SceneObject* target = n.object;
    // Walks down one name at a time: for "Lid/Hinge" the segments are "Lid" and "Hinge", and start
    // then lies past the end. Among children of the same name the first is taken. The names are
    // those of the created objects, so a renamed placement goes by its new name.
    for (std::size_t start = 0; target && !childPath.empty() && start <= childPath.size();) {
      auto end = std::min(childPath.find('/', start), childPath.size());
      std::string segment = childPath.substr(start, end - start);
      SceneObject* next = nullptr;
      for (SceneObject* c : target->transform.children())
        if (c->name == segment) {
          next = c;
          break;
        }
      target = next;
      start = end + 1;
    }
    if (!target) {
      report(ContentError({at.file, at.object, {}, key}, "no object " + quote(childPath) + " in the template"));
      continue;
    }
    std::string objectPath = joinPath(layer.path, childPath);
    ContentPlace fieldAt{at.file, objectPath, typeName, fieldName};
    const TypeInfo* type = registry_.find(typeName);
    if (!type) {
      report(ContentError(fieldAt, "unknown component type " + quote(typeName)));
      continue;
    }
    // The first component whose registered type is the named one; any further ones of that type
    // can't be reached by an override.
    Component* component = nullptr;
    for (auto& c : target->components())
      if (registry_.typeOf(*c) == type) {
        component = c.get();
        break;
      }
    const FieldInfo* f = type->field(fieldName);
    if (!component) {
      report(ContentError(fieldAt, "the object has no " + quote(typeName) + " component"));
    } else if (!f) {
      report(ContentError(fieldAt, "unknown field"));
    } else {
      // The template's own value for the field, and any reference it is still waiting for, give way.
      for (std::size_t i = n.pendingMark; i < pending_.size(); ++i)
        if (pending_[i].owner == component && pending_[i].field == f) pending_[i].cancelled = true;
      // Must follow the cancelling, or the reference this value may defer would be cancelled as
      // well. Without the cancelling, the template's reference would be assigned during Resolve,
      // on top of the override.
      readField(*component, *type, *f, it.value(), layer, objectPath);
    }
  }
}

// ---- references and templates --------------------------------------------------------------

void SceneBuilder::Impl::resolve(const PendingRef& r) {
  // "#id/Child/Grandchild" reaches below the object by child names, into a template's copy too.
  auto slash = r.id.find('/');
  // Without a slash, substr takes the whole id. The search uses the scope of the layer that wrote
  // the reference, not that of the object holding the field.
  const std::size_t* node = r.scope->find(r.id.substr(0, slash));
  if (!node) throw ContentError(r.place, "dangling reference " + quote(r.text));
  SceneObject* target = nodes_[*node].object;
  // For the id "crate/Lid/Hinge" the slashes are at 5 and 9: the first round takes "Lid", the
  // second "Hinge", and then next is npos and the walk ends.
  for (auto at = slash; at != std::string::npos && target;) {
    auto next = r.id.find('/', at + 1);
    std::string childName =
        r.id.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    SceneObject* parent = target;
    target = nullptr;
    for (SceneObject* c : parent->transform.children())
      if (c->name == childName) {
        target = c;
        break;
      }
    if (!target)
      throw ContentError(r.place, "dangling reference " + quote(r.text) + ": " + quote(parent->name) +
                                      " has no child " + quote(childName));
    at = next;
  }
  // Reads through fieldType, so call it only where that isn't null. Both uses are guarded.
  auto typeName = [&]() -> std::string {
    const TypeInfo* t = registry_.find(std::type_index(*r.fieldType));
    return t ? quote(t->name) : "the field's type";
  };
  if (!r.type.empty()) {
    const TypeInfo* type = registry_.find(r.type);
    if (!type) throw ContentError(r.place, "unknown component type " + quote(r.type) + " in " + quote(r.text));
    for (auto& c : target->components())
      if (registry_.typeOf(*c) == type) {
        // The return value of assign tells whether the component fits the field. A named type that
        // doesn't fit is an error at once, with no look at further components.
        if (r.assign(c.get())) return;
        throw ContentError(r.place, quote(r.text) + " doesn't fit the field, which takes " +
                                        (r.fieldType ? typeName() : "an object"));
      }
    throw ContentError(r.place, "dangling reference " + quote(r.text) + ": object " + quote(target->name) +
                                    " has no " + quote(r.type) + " component");
  }
  if (!r.fieldType) {
    r.assign(target);
    return;
  }
  // No type was named, so the first component the field accepts is taken, in the object's
  // component order.
  for (auto& c : target->components())
    if (r.assign(c.get())) return;
  throw ContentError(r.place,
                     quote(r.text) + ": object " + quote(target->name) + " has no component of " + typeName());
}

SceneObject* SceneBuilder::Impl::templateFor(const std::string& text, const Layer& layer,
                                             FieldContext& context) {
  if (text.starts_with('#')) {
    // An id is looked up among the planned nodes, not in the file's list, so within a template
    // copy it finds that copy's object. The object exists already, as creation comes before the
    // reading of fields here and in buildTemplate.
    const std::size_t* node = layer.scope->find(text.substr(1));
    if (!node) context.fail("dangling template reference " + quote(text));
    return nodes_[*node].object;
  }
  Found found = findTemplate(text, *layer.file);
  if (!found.entry) {
    if (found.error.empty()) return nullptr;  // its file is broken, and said so
    context.fail(found.error);
  }
  // A template is built at most once; later fields get the same object.
  if (auto it = builtTemplates_.find(found.entry); it != builtTemplates_.end()) return it->second;
  // A scene's own templates are all built; a template of another file is built the first time a field
  // asks for it.
  return found.file == main_ && !templateFile_ ? nullptr : buildTemplate(*found.file, *found.entry);
}

SceneObject* SceneBuilder::Impl::buildTemplate(FileData& file, const json& entry) {
  // Runs in the middle of a field read, with a private task list, because step() is still walking
  // tasks_. The new nodes are those from this index on. The fresh scope has no outer one, so the
  // template sees only its own ids.
  std::size_t first = nodes_.size();
  std::vector<Task> tasks;
  expand(entry, &scopes_.emplace_back(), &file, true, 0, tasks);
  for (std::size_t i = first, end = nodes_.size(); i < end; ++i) create(i);
  // Done at once, so the caller receives a template with its fields read, apart from references,
  // which wait in pending_ with the others. A field here may ask for another template and nest a
  // further call.
  for (const Task& t : tasks) run(t);
  // No entry means that expand() refused the template and reported why; the field then gets null.
  auto it = builtTemplates_.find(&entry);
  return it == builtTemplates_.end() ? nullptr : it->second;
}

// The path through the created objects, from the root down, such as "Room/Box/Lid". It can differ
// from a layer's path, which follows the file.
std::string SceneBuilder::Impl::scenePath(const SceneObject& o) const {
  return o.parent() ? scenePath(*o.parent()) + "/" + o.name : o.name;
}

// Only placed objects: a template's empty reference may be filled where it is placed or copied.
void SceneBuilder::Impl::checkRequired() {
  for (const Node& n : nodes_) {
    if (n.isTemplate) continue;
    const Layer& own = n.layers.front();
    for (const Part& part : n.parts)
      for (const FieldInfo& f : part.type->fields) {
        // Both the flag and the test function must be set for a field to be checked here.
        if (!f.required || !f.empty || !f.empty(*part.component)) continue;
        std::string where = scenePath(*n.object);
        std::string message = "required reference left empty";
        // For an object out of a template, the file's path is the same in every placement. Adding
        // the scene path tells the placements apart and keeps report() from folding their errors
        // into one.
        if (own.file != main_ || own.path != where) message += " (placed as " + quote(where) + ")";
        report(ContentError({own.file->display, own.path, part.type->name, f.name}, message));
      }
  }
}

// ---- the public face -----------------------------------------------------------------------

SceneBuilder::SceneBuilder(Engine& engine, fs::path contentDir, std::string sceneName, std::string file,
                           OnContentError onError)
    : impl_(std::make_unique<Impl>(engine, std::move(contentDir), std::move(sceneName), std::move(file),
                                   false, onError)) {}

// The tag selects this constructor, which marks the file as a template file and passes no scene
// name.
SceneBuilder::SceneBuilder(TemplatesTag, Engine& engine, fs::path contentDir, std::string file,
                           OnContentError onError)
    : impl_(std::make_unique<Impl>(engine, std::move(contentDir), std::string(), std::move(file), true,
                                   onError)) {}

std::unique_ptr<SceneBuilder> SceneBuilder::forTemplates(Engine& engine, fs::path contentDir,
                                                         std::string file, OnContentError onError) {
  return std::unique_ptr<SceneBuilder>(
      new SceneBuilder(TemplatesTag{}, engine, std::move(contentDir), std::move(file), onError));
}

// Defined here because destroying the pointer to Impl needs the complete class.
SceneBuilder::~SceneBuilder() = default;
float SceneBuilder::step() { return impl_->step(); }
bool SceneBuilder::done() const { return impl_->done(); }
std::unique_ptr<Scene> SceneBuilder::take() { return impl_->take(); }
const std::vector<ContentError>& SceneBuilder::errors() const { return impl_->errors(); }
void SceneBuilder::forEachFieldSet(
    const std::function<void(const ContentPlace&, const Component&, const FieldInfo&)>& visit) const {
  impl_->forEachFieldSet(visit);
}

// Runs the remaining steps in one go and does nothing on a finished build. Outside Collect mode
// the first error comes out of here as an exception.
void SceneBuilder::complete() {
  while (!done()) step();
}

}  // namespace engine
