// Loads content from the assets folder: definition assets, templates (object trees kept in a
// non-playing scene and cloned on demand) and scenes. A bad file stops the load with one
// AssetError message naming the file, the JSON path and what was expected; whatever that
// load had created is thrown away, so nothing half-loaded is used.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

/// What an importer makes of a file that is not JSON content (a model file): the assets it
/// holds, the first being the file's root, and the names that "file#name" refs look up.
struct ImportedFile {
  std::vector<std::unique_ptr<Object>> assets;
  std::vector<std::pair<std::string, Object*>> names;
};

/// Builds the assets of one file from its bytes; throws AssetError naming the file and the
/// reason when the file is bad.
using FileImporter = std::function<ImportedFile(const std::string& path, const std::string& bytes)>;

class AssetDatabase {
 public:
  /// root is the content folder; builtRoot holds what the build generates (the fonts copied
  /// from the system, the version asset), read for a file the content folder does not have,
  /// so the source tree stays as the repository gives it. By default the build's own folder.
  explicit AssetDatabase(std::string root, std::string builtRoot = BuiltContentFolder());
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  /// The database the game loads built-in resources from (set by the program).
  static AssetDatabase* Main();
  static void SetMain(AssetDatabase* database);

  const std::string& Root() const { return root_; }
  /// The build's generated content (empty where the package merges it into the content).
  static std::string BuiltContentFolder();
  /// Where the file at a content path is read from: the content folder, or the built content
  /// when only that has it; the content folder's location when neither has it.
  std::string Locate(const std::string& path) const;
  Scene& Templates() { return templates_; }

  /// The root object of a content file (a template's root GameObject or a definition asset),
  /// loading it on first use. Null with the reason in error on failure.
  Object* Load(const std::string& path, std::string* error = nullptr);
  /// A template root's component T, or a definition asset of type T.
  template <class T>
  T* Load(const std::string& path, std::string* error = nullptr) {
    Object* o = Load(path, error);
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    for (Object* part : ImportedAssets(path))
      if (auto* t = dynamic_cast<T*>(part)) return t;
    if constexpr (std::is_base_of_v<Component, T>)
      if (auto* go = dynamic_cast<GameObject*>(o))
        if (T* c = go->GetComponent<T>()) return c;
    if (error) *error = path + ": is not a " + std::string(TypeOf<T>().name);
    return nullptr;
  }
  /// The assets of an imported file loaded from path, root first; empty for other files.
  std::vector<Object*> ImportedAssets(const std::string& path) const;
  /// Builds the scene file's objects into scene and runs their lifecycle. False with the
  /// reason in error on failure, in which case scene is left as it was.
  bool LoadScene(const std::string& path, Scene& scene, std::string* error = nullptr);

  /// Files whose name ends in extension (".glb") are read whole and handed to importer
  /// instead of being parsed as JSON. A ref to such a file takes its first asset of the
  /// ref's type; "file#name" takes the asset of that name. Static: the engine's start-up
  /// registers the importers next to its types.
  static void RegisterImporter(const std::string& extension, FileImporter importer);

  /// The largest file a load reads, so a damaged or hostile file cannot exhaust memory.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  /// Loaded files, for diagnostics.
  std::size_t LoadedCount() const { return cache_.size(); }

  /// How deep objects may nest, counting the levels inside nested templates and each file a
  /// load opens on the way: deeper content is refused with an error rather than running the
  /// loader out of stack.
  static constexpr int kMaxDepth = 100;
  /// Counts that make a frame or a load slow past any use, refused at load: components on one
  /// object, children of one object, and objects one scene or template file builds (the
  /// objects of the templates it nests included).
  static constexpr std::size_t kMaxComponentsPerObject = 64;
  static constexpr std::size_t kMaxChildrenPerObject = 256;
  static constexpr std::size_t kMaxObjectsPerScene = 100000;
  /// Caps the components of one kind ("colliders": those for which isMember is true) that
  /// one object may hold. Static: the modules that own the kinds set them at start-up.
  static void LimitPerObject(const std::string& kind, bool (*isMember)(const Object*), std::size_t max);

 private:
  struct Entry {
    Object* root = nullptr;
    std::unique_ptr<Object> ownedAsset;
    // An imported file's assets (root first).
    std::vector<std::unique_ptr<Object>> imported;
    std::unordered_map<std::string, Object*> ids;
  };
  struct FileLoad {
    std::string file;
    ReadContext context;
    std::unordered_map<std::string, Object*>* ids;
    Scene* scene;
    std::vector<Component*> components;
    GameObject* partialRoot;  // the file's root object once created
    std::size_t objects = 0;  // built so far, template instances' objects included
  };

  /// One step of the JSON path of an object being built; the text is made only when needed,
  /// so a deep tree does not keep one growing copy of it per level.
  struct PathNode {
    const PathNode* parent = nullptr;
    const char* key = nullptr;  // null for an array index
    std::size_t index = 0;
    std::string Text() const;
  };
  /// Counts one level of nesting for as long as it lives; throws past kMaxDepth.
  struct DepthGuard {
    DepthGuard(AssetDatabase& db, const std::string& file, const std::string& jsonPath);
    ~DepthGuard() { --db.nesting_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    AssetDatabase& db;
  };

  Entry& LoadEntry(const std::string& path, const std::string& fromFile, const std::string& fromPath);
  nlohmann::json ReadFile(const std::string& path, const std::string& fromFile, const std::string& fromPath);
  std::string ReadBytes(const std::string& path, const std::string& fromFile, const std::string& fromPath);
  GameObject& BuildObject(const nlohmann::json& j, const PathNode& at, FileLoad& load, Transform* parent);
  GameObject& BuildTemplateInstance(const nlohmann::json& j, const std::string& jsonPath, FileLoad& load,
                                    Transform* parent);
  void ReadTransform(const nlohmann::json& j, const std::string& jsonPath, const FileLoad& load, Transform& t);
  void ReadComponent(const nlohmann::json& j, const std::string& jsonPath, FileLoad& load, GameObject& go);
  /// Counts objects into load, failing past kMaxObjectsPerScene.
  static void CountObjects(FileLoad& load, std::size_t added, const std::string& jsonPath);
  void RegisterId(const nlohmann::json& j, const char* key, const std::string& jsonPath, FileLoad& load,
                  Object& object);
  void ResolveRefs(FileLoad& load);
  void CheckCalls(FileLoad& load);
  void Rollback();
  template <class Fn>
  bool Guard(std::string* error, Fn&& fn);

  std::string root_;
  std::string builtRoot_;
  Scene templates_{false, "templates"};
  std::unordered_map<std::string, std::unique_ptr<Entry>> cache_;
  std::vector<std::string> createdInLoad_;
  int depth_ = 0;
  int nesting_ = 0;
  // Template files whose object tree is being built, outermost first: a template met again
  // inside its own tree is a cycle.
  std::vector<std::string> building_;
};

/// Normalises a content path ("a/./b.json") and rejects absolute paths and "..", so content
/// can never name a file outside the assets folder. Empty on rejection.
std::string NormaliseAssetPath(const std::string& path);

}  // namespace engine
