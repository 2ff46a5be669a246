// Content loading: file parsing, object trees, nested templates with overrides, refs by local
// id and by path, listener checks, and rollback of a failed load.
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/FieldLimits.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Turns content paths into live objects, and a load that fails leaves nothing behind. Load and
// LoadScene run inside Guard, which turns an AssetError into false plus a message and, at the
// outermost level, rolls back what the load cached. LoadEntry caches one Entry per normalised
// path, built by an importer, as a definition asset or as a template tree. Each JSON file gets its
// own FileLoad, which gathers ids, pending refs and components while the tree is read. The order
// after that is fixed: ResolveRefs needs all of the file's ids, CheckCalls needs resolved targets,
// and FinishConstruction comes last.
struct MainDatabase {
  AssetDatabase* database = nullptr;
};

// A function-local static, so the list is built on first use and is shared by all databases of the
// process, unlike the main database, which belongs to the current EngineContext.
std::vector<std::pair<std::string, FileImporter>>& Importers() {
  static std::vector<std::pair<std::string, FileImporter>> importers;
  return importers;
}

// Compares the end of the path, case-sensitively, and the first registered match wins, so of two
// extensions where one ends in the other the earlier hides the later. The result points into the
// list and holds only until a registration grows it.
const FileImporter* ImporterFor(const std::string& path) {
  for (const auto& [extension, importer] : Importers())
    if (path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
      return &importer;
  return nullptr;
}
using nlohmann::json;

// Expects a JSON object, since it.key() throws on array elements; callers test is_object first.
// Rejecting unlisted keys makes a misspelt field fail the load at its own path instead of being
// ignored.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& jsonPath) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
    if (!known) throw AssetError(file, jsonPath + "/" + it.key(), "unknown field \"" + it.key() + "\"");
  }
}

// The pointer leads into j, so it is valid while j is alive and unchanged. Null means the key is
// absent; a key holding JSON null still gives a pointer.
const json* Member(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// A type's own checks after its fields are read (OnAfterLoad) report plain exceptions: they
// become the load's error, at the object's path.
void ReadFields(const TypeDescriptor& type, Object& object, JsonFieldReader& reader, const std::string& file,
                const std::string& jsonPath) {
  // AssetError must be caught first, because it already carries the exact path of the bad field.
  // Anything else is converted, since Guard handles no other exception type and would let it
  // escape to the caller of the load.
  try {
    type.readJson(object, reader);
  } catch (const AssetError&) {
    throw;
  } catch (const std::exception& e) {
    throw AssetError(file, jsonPath, e.what());
  }
}

// A cap on how many components of one kind an object's "components" list may hold. The kind is
// both the key of the limit and the noun in the error message.
struct PerObjectLimit {
  std::string kind;
  bool (*isMember)(const Object*);
  std::size_t max;
};

std::vector<PerObjectLimit>& PerObjectLimits() {
  static std::vector<PerObjectLimit> limits;
  return limits;
}

// Goes from the most telling name to the least: the registered type, then a plain object, then
// just the quoted name.
std::string Describe(const Object& o) {
  if (const TypeDescriptor* t = o.Type(); t && !t->name.empty()) return "a " + t->name + " \"" + o.Name() + "\"";
  if (dynamic_cast<const GameObject*>(&o)) return "the object \"" + o.Name() + "\"";
  return "\"" + o.Name() + "\"";
}
}  // namespace

// Nodes link from child to parent, so the steps are gathered backwards and printed in reverse. A
// node with a key prints the key, one without prints its index: "objects", 0, "children", 2
// becomes "/objects/0/children/2".
std::string AssetDatabase::PathNode::Text() const {
  std::vector<const PathNode*> steps;
  for (const PathNode* n = this; n; n = n->parent) steps.push_back(n);
  std::string out;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const PathNode& n = **it;
    if (!n.parent && !n.key) continue;  // the file's root
    out += '/';
    out += n.key ? std::string(n.key) : std::to_string(n.index);
  }
  return out;
}

// The test comes before the increment because a constructor that throws never gets its destructor
// run, so nesting_ must still be unchanged then. The counter belongs to the database and spans
// files: a template instance takes one level for its own object, one for LoadEntry and one for the
// template's root.
AssetDatabase::DepthGuard::DepthGuard(AssetDatabase& database, const std::string& file, const std::string& jsonPath)
    : db(database) {
  if (db.nesting_ >= kMaxDepth)
    throw AssetError(file, jsonPath, "objects and templates nest deeper than " + std::to_string(kMaxDepth) + " levels");
  ++db.nesting_;
}

AssetDatabase* AssetDatabase::Main() { return EngineContext::Current().Get<MainDatabase>().database; }
void AssetDatabase::SetMain(AssetDatabase* database) {
  EngineContext::Current().Get<MainDatabase>().database = database;
}

AssetDatabase::AssetDatabase(std::string root, std::string builtRoot)
    : root_(std::move(root)), builtRoot_(std::move(builtRoot)) {}

std::string AssetDatabase::BuiltContentFolder() {
#ifdef RUNNER_BUILT_CONTENT_DIR
  return RUNNER_BUILT_CONTENT_DIR;
#else
  return {};
#endif
}

// The main root wins whenever it has the file; the built folder is a fallback. If neither has it
// the main location is returned, and the read that follows reports the failure. The error_code
// overloads keep a file system error from throwing here.
std::string AssetDatabase::Locate(const std::string& path) const {
  // An empty root is the content's own root: on Android, the package's assets.
  std::string location = root_.empty() ? path : root_ + "/" + path;
  if (builtRoot_.empty()) return location;
  std::error_code ec;
  if (std::filesystem::exists(location, ec)) return location;
  std::string built = builtRoot_ + "/" + path;
  return std::filesystem::exists(built, ec) ? built : location;
}

AssetDatabase::~AssetDatabase() {
  // The context's main pointer is cleared only when it names this database, so destroying a
  // secondary one leaves the main one in place.
  if (MainDatabase* main = EngineContext::Current().Find<MainDatabase>(); main && main->database == this)
    main->database = nullptr;
  // Template objects go before the cache, because their fields may refer to definition assets that
  // the cache entries own.
  templates_.Clear();
  cache_.clear();
}

// Gives each file one spelling, which LoadEntry uses as cache key: "defs/./a//core.json" becomes
// "defs/a/core.json". An empty result means refused: an empty path, a leading slash, a backslash
// or any ".." step, even one that would stay inside the folder, as in "defs/../core.json".
std::string NormaliseAssetPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return {};
  std::vector<std::string> parts;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return {};
    parts.push_back(part);
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

template <class Fn>
bool AssetDatabase::Guard(std::string* error, Fn&& fn) {
  if (depth_++ == 0) createdInLoad_.clear();
  try {
    fn();
  } catch (const AssetError& e) {
    if (--depth_ == 0) Rollback();
    if (error) *error = e.what();
    return false;
  }
  --depth_;
  return true;
}

// Drops the entries this load added and keeps those cached earlier. Template trees live in
// templates_ and must be destroyed there before their entry goes; definition and imported assets
// are owned by the entry and die with it. Entries whose root was never set are simply erased.
void AssetDatabase::Rollback() {
  for (const std::string& key : createdInLoad_) {
    auto it = cache_.find(key);
    if (it == cache_.end()) continue;
    if (auto* go = dynamic_cast<GameObject*>(it->second->root); go && !it->second->ownedAsset)
      templates_.DestroyImmediate(*go);
    cache_.erase(it);
  }
  createdInLoad_.clear();
}

// The result is assigned after LoadEntry returns, so a failure gives null. For an imported file
// the root is its first asset.
Object* AssetDatabase::Load(const std::string& path, std::string* error) {
  Object* result = nullptr;
  Guard(error, [&] { result = LoadEntry(path, path, "").root; });
  return result;
}

// Registering an extension again replaces its importer in place, keeping its position in the
// search order.
void AssetDatabase::RegisterImporter(const std::string& extension, FileImporter importer) {
  for (auto& [known, existing] : Importers())
    if (known == extension) {
      existing = std::move(importer);
      return;
    }
  Importers().emplace_back(extension, std::move(importer));
}

// Keyed by kind, so a repeated registration updates the limit and does not count components twice.
void AssetDatabase::LimitPerObject(const std::string& kind, bool (*isMember)(const Object*), std::size_t max) {
  for (PerObjectLimit& l : PerObjectLimits())
    if (l.kind == kind) {
      l = {kind, isMember, max};
      return;
    }
  PerObjectLimits().push_back({kind, isMember, max});
}

// The total belongs to one file's load, and exactly kMaxObjectsPerScene objects still pass. Nested
// templates are also counted by their own load, but here they count again as clones, once per
// instance.
void AssetDatabase::CountObjects(FileLoad& load, std::size_t added, const std::string& jsonPath) {
  load.objects += added;
  if (load.objects > kMaxObjectsPerScene)
    throw AssetError(load.file, jsonPath,
                     "the file builds more than " + std::to_string(kMaxObjectsPerScene) +
                         " objects (its templates' objects included)");
}

std::string AssetDatabase::ReadBytes(const std::string& path, const std::string& fromFile,
                                     const std::string& fromPath) {
  const std::string location = Locate(path);
  std::string text;
#if defined(__ANDROID__)
  // The content is packed in the package, out of reach of the standard library's files.
  const bool read = ContentFile::Read(location, text);
#else
  std::ifstream in(location, std::ios::binary);
  const bool read = static_cast<bool>(in);
  if (read) {
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
#endif
  if (!read) {
    // LoadScene passes the same path twice, so a scene that cannot be read is reported as itself.
    // When another file asked for it, the error points at the reference that did.
    if (fromFile == path) throw AssetError(path, "", "cannot read the file");
    throw AssetError(fromFile, fromPath, "cannot read the referenced file \"" + path + "\"");
  }
  if (text.size() > kMaxFileBytes)
    throw AssetError(path, "", "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
  return text;
}

// Looks in the cache and never loads. The answer is empty for a path not loaded yet and for JSON
// files, and the entry keeps ownership of the pointers returned.
std::vector<Object*> AssetDatabase::ImportedAssets(const std::string& path) const {
  std::vector<Object*> out;
  auto it = cache_.find(NormaliseAssetPath(path));
  if (it == cache_.end()) return out;
  for (const auto& asset : it->second->imported) out.push_back(asset.get());
  return out;
}

json AssetDatabase::ReadFile(const std::string& path, const std::string& fromFile, const std::string& fromPath) {
  return JsonText::Parse(path, ReadBytes(path, fromFile, fromPath));
}

AssetDatabase::Entry& AssetDatabase::LoadEntry(const std::string& rawPath, const std::string& fromFile,
                                               const std::string& fromPath) {
  const std::string path = NormaliseAssetPath(rawPath);
  if (path.empty())
    throw AssetError(fromFile, fromPath, "expected a path inside the assets folder, found \"" + rawPath + "\"");
  // A cached file returns before the depth guard, so reusing it costs no nesting level. The entry
  // may still be under construction, with a null root, when files refer to each other.
  if (auto it = cache_.find(path); it != cache_.end()) return *it->second;
  DepthGuard depth(*this, fromFile, fromPath);

  if (const FileImporter* importer = ImporterFor(path)) {
    ImportedFile file = (*importer)(path, ReadBytes(path, fromFile, fromPath));
    // Guarantees that front() below has an element, and that an imported entry always has a root.
    if (file.assets.empty()) throw AssetError(path, "", "the file holds nothing to load");
    auto owned = std::make_unique<Entry>();
    Entry& entry = *owned;
    // emplace keeps the first object when a name occurs twice. These names act as the ids in
    // "path#id" references.
    for (auto& [name, object] : file.names) entry.ids.emplace(name, object);
    entry.imported = std::move(file.assets);
    entry.root = entry.imported.front().get();
    cache_.emplace(path, std::move(owned));
    createdInLoad_.push_back(path);
    return entry;
  }

  json j = ReadFile(path, fromFile, fromPath);
  if (!j.is_object()) throw AssetError(path, "", "expected an object at the top of the file, found " + JsonTypeName(j));

  auto owned = std::make_unique<Entry>();
  Entry& entry = *owned;
  // Cached before its content is read, so a reference leading back here finds this entry instead
  // of loading the file again without end. The Entry reference stays valid when the map grows,
  // because the map holds pointers.
  cache_.emplace(path, std::move(owned));
  createdInLoad_.push_back(path);

  FileLoad load{path, {path, {}}, &entry.ids, &templates_, {}, nullptr};
  if (j.contains("$type")) {
    // A definition asset.
    const json& typeName = j["$type"];
    if (!typeName.is_string())
      throw AssetError(path, "/$type", "expected a type name, found " + JsonTypeName(typeName));
    const TypeDescriptor* type = TypeRegistry::Find(typeName.get<std::string>());
    if (!type) throw AssetError(path, "/$type", "unknown type \"" + typeName.get<std::string>() + "\"");
    if (!type->isAsset || !type->create)
      throw AssetError(path, "/$type", "expected a definition asset type, found \"" + type->name + "\"");
    entry.ownedAsset.reset(type->create());
    Object& asset = *entry.ownedAsset;
    asset.SetType(type);
    // Names the asset after its file: "defs/core.json" gives "core". Without a slash, npos + 1
    // wraps to 0 and the whole path is used.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    asset.SetName(stem.substr(0, stem.find_last_of('.')));
    static_cast<Asset&>(asset).SetAssetPath(path);
    JsonFieldReader reader(j, "", load.context);
    reader.SetLimits(FieldLimits::For(type));
    ReadFields(*type, asset, reader, path, "");
    reader.CheckUnknown({"$type"});
    // The root is set before the refs are resolved, so two definition assets can refer to each
    // other: the second finds the first in the cache with its root in place.
    entry.root = &asset;
    ResolveRefs(load);
    if (type->collectCalls) {
      CallCollector collector;
      type->collectCalls(asset, collector);
      if (!collector.calls.empty()) throw AssetError(path, "", "a definition asset cannot hold event listeners");
    }
  } else {
    // building_ is the chain of templates whose trees are being read, which BuildTemplateInstance
    // searches for cycles. The path leaves it as soon as the tree is built, before refs are
    // resolved, since a reference back to this template is allowed.
    building_.push_back(path);
    try {
      GameObject& root = BuildObject(j, PathNode{}, load, nullptr);
      building_.pop_back();
      entry.root = &root;
      ResolveRefs(load);
      CheckCalls(load);
      templates_.FinishConstruction(root);
    } catch (...) {
      // The error may come after the pop above, so the path is removed only if it is still on top;
      // otherwise an outer template's entry would be lost.
      if (!building_.empty() && building_.back() == path) building_.pop_back();
      // The root may exist without being recorded yet; the rollback only knows entry.root.
      if (!entry.root && load.partialRoot) templates_.DestroyImmediate(*load.partialRoot);
      throw;
    }
  }
  return entry;
}

void AssetDatabase::RegisterId(const json& j, const char* key, const std::string& jsonPath, FileLoad& load,
                               Object& object) {
  const json* id = Member(j, key);
  if (!id) return;
  // The slash is reserved for joining instance and inner ids. Objects and components share one map
  // per file, so an object and a component cannot have the same id either.
  if (!id->is_string() || id->get<std::string>().empty() || id->get<std::string>().find('/') != std::string::npos)
    throw AssetError(load.file, jsonPath + "/" + key, "expected an id without \"/\", found " + JsonTypeName(*id));
  if (!load.ids->emplace(id->get<std::string>(), &object).second)
    throw AssetError(load.file, jsonPath + "/" + key, "duplicate id \"" + id->get<std::string>() + "\"");
}

void AssetDatabase::ReadTransform(const json& j, const std::string& jsonPath, const FileLoad& load, Transform& t) {
  if (!j.is_object()) throw AssetError(load.file, jsonPath, "expected an object, found " + JsonTypeName(j));
  CheckKeys(j, {"position", "rotation", "scale"}, load.file, jsonPath);
  // Refs gathered in a scratch context are dropped with it and never resolved, so only plain
  // values may be read through it. Reference fields need load.context.
  ReadContext scratch{load.file, {}};
  JsonFieldReader reader(j, jsonPath, scratch);
  // Starting from the current values lets a key that is absent keep what the transform has, which
  // for a template instance is the template's own value.
  Vec3 position = t.localPosition();
  Quat rotation = t.localRotation();
  Vec3 scale = t.localScale();
  reader("position", position);
  reader("rotation", rotation);
  reader("scale", scale);
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  t.SetLocalScale(scale);
}

void AssetDatabase::ReadComponent(const json& j, const std::string& jsonPath, FileLoad& load, GameObject& go) {
  if (!j.is_object()) throw AssetError(load.file, jsonPath, "expected a component object, found " + JsonTypeName(j));
  const json* typeName = Member(j, "$type");
  if (!typeName || !typeName->is_string())
    throw AssetError(load.file, jsonPath + "/$type", "expected the component's type name");
  const TypeDescriptor* type = TypeRegistry::Find(typeName->get<std::string>());
  if (!type) throw AssetError(load.file, jsonPath + "/$type", "unknown type \"" + typeName->get<std::string>() + "\"");
  if (!type->isComponent || !type->create)
    throw AssetError(load.file, jsonPath + "/$type", "expected a component type, found \"" + type->name + "\"");
  Component& c = go.AddComponent(*type);
  if (const json* enabled = Member(j, "enabled")) {
    if (!enabled->is_boolean())
      throw AssetError(load.file, jsonPath + "/enabled", "expected true or false, found " + JsonTypeName(*enabled));
    c.SetEnabled(enabled->get<bool>());
  }
  RegisterId(j, "$id", jsonPath, load, c);
  JsonFieldReader reader(j, jsonPath, load.context);
  reader.SetLimits(FieldLimits::For(type));
  ReadFields(*type, c, reader, load.file, jsonPath);
  // These three keys are handled outside the field reader, so they must be listed here or they
  // would count as unknown.
  reader.CheckUnknown({"$type", "$id", "enabled"});
  load.components.push_back(&c);
}

GameObject& AssetDatabase::BuildObject(const json& j, const PathNode& at, FileLoad& load, Transform* parent) {
  GameObject* built = nullptr;
  const json* children = nullptr;
  {
    // The path text lives only while this level is read, not while its children are built.
    const std::string jsonPath = at.Text();
    DepthGuard depth(*this, load.file, jsonPath);
    if (!j.is_object()) throw AssetError(load.file, jsonPath, "expected an object, found " + JsonTypeName(j));
    // Branches off before CheckKeys, because an instance accepts a different set of keys:
    // "overrides" instead of "components" and "children".
    if (j.contains("$template")) return BuildTemplateInstance(j, jsonPath, load, parent);
    CheckKeys(j, {"id", "name", "active", "layer", "transform", "components", "children"}, load.file, jsonPath);

    ReadContext scratch{load.file, {}};
    JsonFieldReader reader(j, jsonPath, scratch);
    std::string name = "GameObject";
    bool active = true;
    int layer = 0;
    reader("name", name);
    reader("active", active);
    reader("layer", layer);

    CountObjects(load, 1, jsonPath);
    GameObject& go = load.scene->CreateUnderConstruction(name, parent);
    built = &go;
    // Remembered at once, so that LoadEntry can destroy a template tree that fails before its
    // entry has a root.
    if (!parent) load.partialRoot = &go;
    go.layer = layer;
    if (!active) go.SetActive(false);
    RegisterId(j, "id", jsonPath, load, go);
    if (const json* t = Member(j, "transform")) ReadTransform(*t, jsonPath + "/transform", load, go.transform());
    if (const json* comps = Member(j, "components")) {
      if (!comps->is_array())
        throw AssetError(load.file, jsonPath + "/components", "expected an array, found " + JsonTypeName(*comps));
      if (comps->size() > kMaxComponentsPerObject)
        throw AssetError(load.file, jsonPath + "/components",
                         "an object holds at most " + std::to_string(kMaxComponentsPerObject) + " components, found " +
                             std::to_string(comps->size()));
      std::vector<std::size_t> kinds(PerObjectLimits().size(), 0);
      for (std::size_t i = 0; i < comps->size(); ++i) {
        const std::string componentPath = jsonPath + "/components/" + std::to_string(i);
        ReadComponent((*comps)[i], componentPath, load, go);
        // Relies on ReadComponent having pushed the new component last. Any change to when it does
        // so would make the limits count the wrong one.
        const Component& added = *load.components.back();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
          const PerObjectLimit& limit = PerObjectLimits()[k];
          // The count rises only for members of the kind, and a component may belong to several.
          // With a limit of 1 the second such component fails, at its own path.
          if (limit.isMember(&added) && ++kinds[k] > limit.max)
            throw AssetError(load.file, componentPath,
                             "an object holds at most " + std::to_string(limit.max) + " " + limit.kind);
        }
      }
    }
    children = Member(j, "children");
    if (children && !children->is_array())
      throw AssetError(load.file, jsonPath + "/children", "expected an array, found " + JsonTypeName(*children));
    if (children && children->size() > kMaxChildrenPerObject)
      throw AssetError(load.file, jsonPath + "/children",
                       "an object holds at most " + std::to_string(kMaxChildrenPerObject) + " children, found " +
                           std::to_string(children->size()));
  }
  if (children) {
    ++nesting_;  // the children count one level deeper than this object
    // Restores the level when a child throws too; a leaked level would make later loads hit the
    // depth limit early.
    struct Undo {
      int& n;
      ~Undo() { --n; }
    } undo{nesting_};
    const PathNode list{&at, "children", 0};
    for (std::size_t i = 0; i < children->size(); ++i)
      BuildObject((*children)[i], PathNode{&list, nullptr, i}, load, &built->transform());
  }
  return *built;
}

GameObject& AssetDatabase::BuildTemplateInstance(const json& j, const std::string& jsonPath, FileLoad& load,
                                                 Transform* parent) {
  CheckKeys(j, {"$template", "id", "name", "active", "layer", "transform", "overrides"}, load.file, jsonPath);
  const json& templatePath = j["$template"];
  if (!templatePath.is_string())
    throw AssetError(load.file, jsonPath + "/$template",
                     "expected a template path, found " + JsonTypeName(templatePath));
  const std::string normalised = NormaliseAssetPath(templatePath.get<std::string>());
  // Must run before LoadEntry, which would return the half-built entry from the cache with a null
  // root, and the error would then wrongly speak of a definition asset. If "a" nests "b" and "b"
  // nests "a", the message reads "a -> b -> a".
  if (auto first = std::find(building_.begin(), building_.end(), normalised); first != building_.end()) {
    std::string cycle;
    for (auto it = first; it != building_.end(); ++it) cycle += *it + " -> ";
    throw AssetError(load.file, jsonPath + "/$template", "the templates form a cycle: " + cycle + normalised);
  }
  Entry& entry = LoadEntry(templatePath.get<std::string>(), load.file, jsonPath + "/$template");
  auto* original = dynamic_cast<GameObject*>(entry.root);
  if (!original)
    throw AssetError(load.file, jsonPath + "/$template", "expected an object template, found a definition asset");

  std::vector<std::pair<const Object*, Object*>> mapping;
  GameObject& go = CloneUnderConstruction(*original, *load.scene, parent, &mapping);
  if (!parent) load.partialRoot = &go;
  std::size_t cloned = 0;
  // Counts the cloned tree with an explicit stack, so the instance adds all its objects to the
  // file's total and not just one.
  for (std::vector<Transform*> stack{&go.transform()}; !stack.empty();) {
    Transform* t = stack.back();
    stack.pop_back();
    ++cloned;
    for (Transform* c : t->children()) stack.push_back(c);
  }
  CountObjects(load, cloned, jsonPath);
  // Finds the clone made from a template's object, or null if the object was not part of the
  // cloned tree.
  auto copyOf = [&](const Object* o) -> Object* {
    for (auto& [from, to] : mapping)
      if (from == o) return to;
    return nullptr;
  };
  // Cloned components join the file's list, so refsResolved and the listener checks run on them
  // after this file's overrides are applied.
  for (auto& [from, to] : mapping)
    if (auto* c = dynamic_cast<Component*>(to); c && !dynamic_cast<Transform*>(c)) load.components.push_back(c);

  ReadContext scratch{load.file, {}};
  JsonFieldReader reader(j, jsonPath, scratch);
  std::string name = go.Name();
  bool active = go.activeSelf();
  reader("name", name);
  reader("active", active);
  reader("layer", go.layer);
  go.SetName(name);
  go.SetActive(active);
  if (const json* t = Member(j, "transform")) ReadTransform(*t, jsonPath + "/transform", load, go.transform());

  // The instance's inner ids are reachable from this file as "instanceId/innerId".
  const json* instanceId = Member(j, "id");
  RegisterId(j, "id", jsonPath, load, go);
  if (instanceId && instanceId->is_string())
    for (auto& [innerId, target] : entry.ids)
      (*load.ids)[instanceId->get<std::string>() + "/" + innerId] = copyOf(target);

  if (const json* overrides = Member(j, "overrides")) {
    if (!overrides->is_object())
      throw AssetError(load.file, jsonPath + "/overrides",
                       "expected an object of ids, found " + JsonTypeName(*overrides));
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
      const std::string opath = jsonPath + "/overrides/" + it.key();
      // Keys are looked up among the template's own ids, without the instance's prefix, so an
      // override works on an instance that has no id. A key such as "gun/muzzle" reaches into a
      // nested instance.
      auto target = entry.ids.find(it.key());
      if (target == entry.ids.end())
        throw AssetError(load.file, opath, "the template has no component with the id \"" + it.key() + "\"");
      // The override must go to the clone. The original in the template is shared by the other
      // instances.
      auto* c = dynamic_cast<Component*>(copyOf(target->second));
      if (!c || !c->Type() || !c->Type()->readJson)
        throw AssetError(load.file, opath, "expected the id of a component of the template");
      if (!it.value().is_object())
        throw AssetError(load.file, opath, "expected an object of fields, found " + JsonTypeName(it.value()));
      if (const json* enabled = Member(it.value(), "enabled")) {
        if (!enabled->is_boolean())
          throw AssetError(load.file, opath + "/enabled", "expected true or false, found " + JsonTypeName(*enabled));
        c->SetEnabled(enabled->get<bool>());
      }
      JsonFieldReader fields(it.value(), opath, load.context);
      fields.SetLimits(FieldLimits::For(c->Type()));
      ReadFields(*c->Type(), *c, fields, load.file, opath);
      fields.CheckUnknown({"enabled"});
    }
  }
  return go;
}

void AssetDatabase::ResolveRefs(FileLoad& load) {
  // Resolving may load other files, which push their own refs on their own context.
  std::vector<PendingRef> refs = std::move(load.context.refs);
  load.context.refs.clear();
  for (PendingRef& p : refs) {
    Object* target = nullptr;
    const Entry* wholeFile = nullptr;  // set when the ref names a file without an id
    const std::string& v = p.value;
    // Three forms are told apart: "#id" in this file, "path" for a whole file and "path#id". In
    // "defs/guns.json#muzzle" the hash is at index 14, so the file is the first 14 characters and
    // the id is "muzzle". The value must not be empty, as front() needs a character.
    if (v.front() == '#') {
      auto it = load.ids->find(v.substr(1));
      if (it == load.ids->end())
        throw AssetError(load.file, p.jsonPath, "dangling reference \"" + v + "\": no object or component has this id");
      target = it->second;
    } else {
      std::size_t hash = v.find('#');
      std::string file = v.substr(0, hash);
      Entry& other = LoadEntry(file, load.file, p.jsonPath);
      if (hash == std::string::npos) {
        target = other.root;
        wholeFile = &other;
        // A template whose tree is still being built, because this file is part of that tree.
        if (!target)
          throw AssetError(load.file, p.jsonPath,
                           "refers to \"" + file + "\", which is still being built: it nests this file");
      } else {
        // If the other file is still being built, its map holds just the ids read so far.
        auto it = other.ids.find(v.substr(hash + 1));
        if (it == other.ids.end())
          throw AssetError(load.file, p.jsonPath, "dangling reference \"" + v + "\": \"" + file + "\" has no such id");
        target = it->second;
      }
    }
    Object* resolved = target;
    if (!p.isInstance(target) && wholeFile) {
      // An imported file: its first asset of the ref's type.
      for (const auto& asset : wholeFile->imported)
        if (p.isInstance(asset.get())) {
          resolved = target = asset.get();
          break;
        }
    }
    if (!p.isInstance(target)) {
      resolved = nullptr;
      // An object or component of another type can still satisfy the ref through its game object,
      // so a reference may name the object that carries the wanted component.
      GameObject* go = dynamic_cast<GameObject*>(target);
      if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
      if (go) resolved = p.fromGameObject(*go);
    }
    if (!resolved)
      throw AssetError(load.file, p.jsonPath,
                       "expected a reference to a " + p.expectedType + ", found " + Describe(*target));
    // Writes through the pointer recorded when the field was read, so the field must not have
    // moved in memory since then.
    RefAccess::Assign(*p.ref, resolved);
  }
  // Runs after the last ref is assigned, so a component's hook can rely on the refs of the file's
  // other components. A definition asset's load has no components and skips this.
  for (Component* c : load.components)
    if (const TypeDescriptor* type = c->Type(); type && type->refsResolved) type->refsResolved(*c);
}

void AssetDatabase::CheckCalls(FileLoad& load) {
  for (Component* c : load.components) {
    const TypeDescriptor* type = c->Type();
    if (!type || !type->collectCalls) continue;
    CallCollector collector;
    type->collectCalls(*c, collector);
    for (PersistentCall* call : collector.calls) {
      const std::string where = "a listener of " + type->name + " on \"" + c->Name() + "\"";
      Object* target = call->target.GetObject();
      if (!target) throw AssetError(load.file, "", where + " has no target");
      const MethodEntry* m = TypeRegistry::FindMethod(*target, call->method);
      if (!m)
        throw AssetError(load.file, "",
                         where + " names the unknown method \"" + call->method + "\" of " + Describe(*target));
      FixedArgument::Kind given = call->argument.kind();
      if (call->dynamic) {
        // A dynamic call passes on the event's own value, so the method must take an argument and
        // the file must not supply one.
        if (m->argKind == FixedArgument::None || given != FixedArgument::None)
          throw AssetError(load.file, "",
                           where + ": the method \"" + call->method +
                               "\" is set to take the event's value, so it needs one argument and no fixed one");
        continue;
      }
      if (m->argKind == FixedArgument::Float && given == FixedArgument::Int) {
        // JSON writes 3 where a float method expects 3.0, so the stored argument itself is changed
        // to match the method's kind. No other conversion is made: a float given to an int method
        // fails below.
        call->argument.value = static_cast<float>(std::get<int>(call->argument.value));
        given = FixedArgument::Float;
      }
      if (given != m->argKind)
        throw AssetError(load.file, "",
                         where + ": the method \"" + call->method + "\" takes " +
                             (m->argKind == FixedArgument::None ? "no argument" : "another kind of argument"));
    }
  }
}

bool AssetDatabase::LoadScene(const std::string& rawPath, Scene& scene, std::string* error) {
  std::vector<GameObject*> roots;
  std::unordered_map<std::string, Object*> ids;
  bool ok = Guard(error, [&] {
    const std::string path = NormaliseAssetPath(rawPath);
    if (path.empty()) throw AssetError(rawPath, "", "expected a path inside the assets folder");
    json j = ReadFile(path, path, "");
    if (!j.is_object())
      throw AssetError(path, "", "expected an object at the top of the file, found " + JsonTypeName(j));
    CheckKeys(j, {"objects"}, path, "");
    const json* objects = Member(j, "objects");
    if (!objects || !objects->is_array()) throw AssetError(path, "/objects", "expected an array of objects");
    FileLoad load{path, {path, {}}, &ids, &scene, {}, nullptr};
    // The roots from before the load are remembered, so a failure removes what this load added and
    // spares objects the scene already had.
    const std::vector<Transform*> before = scene.RootTransforms();
    try {
      const PathNode top;
      const PathNode list{&top, "objects", 0};
      for (std::size_t i = 0; i < objects->size(); ++i)
        roots.push_back(&BuildObject((*objects)[i], PathNode{&list, nullptr, i}, load, nullptr));
      ResolveRefs(load);
      CheckCalls(load);
    } catch (...) {
      // Every root this load added, including one that failed half-way, is still under
      // construction: destroying it runs no lifecycle calls.
      std::vector<Transform*> added;
      for (Transform* t : scene.RootTransforms())
        if (std::find(before.begin(), before.end(), t) == before.end()) added.push_back(t);
      for (Transform* t : added) scene.DestroyImmediate(t->gameObject());
      throw;
    }
  });
  if (!ok) return false;
  // Runs after Guard has succeeded, when all roots exist and all refs are set, so an object
  // finishing construction can find the others of its scene complete.
  for (GameObject* r : roots) scene.FinishConstruction(*r);
  return true;
}

}  // namespace engine
