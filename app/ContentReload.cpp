// Loading the whole content folder for a reload, and the on-screen band of a content error.
#include "ContentReload.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileWatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// ShowContentError both creates the band under this name and searches the scene for it, so the
// name decides whether a second error reuses the band or stacks another on top.
constexpr const char* kBandName = "ContentErrorBand";
// What content files are made of: what loads, and what it reads.
constexpr const char* kContentExtensions[] = {".json", ".glb", ".gltf", ".png", ".jpg", ".wav", ".ogg", ".ttf"};

// The length is compared first because the subtraction is unsigned and would wrap for a string
// shorter than the suffix. The match is case-sensitive, so "A.JSON" does not end with ".json".
bool EndsWith(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Works in two passes, listing then loading, and stops at the first failure. After a failed load,
// files holds how many loaded before it; after a failed listing it is left untouched.
bool LoadWholeContent(engine::AssetDatabase& database, std::string& error, std::size_t& files) {
  namespace fs = std::filesystem;
  const fs::path root(database.Root());
  std::vector<std::string> paths;
  std::error_code ec;
  // The error_code forms keep a folder that cannot be read from throwing. A failed step sets ec
  // and ends the loop, and the check below tells that apart from a finished walk.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is skipped instead of failing the
    // whole listing.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string relative = it->path().lexically_relative(root).generic_string();
    // generic_string always separates with '/', so a path without one lies directly in the root:
    // "palette.json" is skipped, "scenes/a.json" stays.
    if (relative.find('/') == std::string::npos) continue;
    if (engine::FileWatcher::IsEditorScratch(it->path().filename().string())) continue;
    if (EndsWith(relative, ".json") || EndsWith(relative, ".glb") || EndsWith(relative, ".gltf"))
      paths.push_back(relative);
  }
  if (ec) {
    error = database.Root() + ": cannot list the content folder: " + ec.message();
    return false;
  }
  // The same order on every run, so that the first bad file reported is the same one.
  std::sort(paths.begin(), paths.end());
  files = 0;
  for (const std::string& path : paths) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (path.rfind("scenes/", 0) == 0) {
      // Each scene file gets its own scratch scene, destroyed at the end of this branch, so
      // objects of one file never meet those of the next.
      engine::Scene scratch(false, "content check");
      if (!database.LoadScene(path, scratch, &error)) return false;
    } else if (!database.Load(path, &error)) {
      return false;
    }
    ++files;
  }
  return true;
}

std::vector<std::string> ContentChanges(const std::string& root, const std::vector<std::string>& changed) {
  std::vector<std::string> out;
  for (const std::string& path : changed) {
    std::error_code ec;
    // With ec, a failed lookup gives false instead of throwing, and the extension alone then
    // decides. A deleted "a.json" is kept, a vanished "a.tmp" is dropped, and a "notes.txt" that
    // exists is kept.
    const bool there = std::filesystem::exists(std::filesystem::path(root) / path, ec);
    const bool content = std::any_of(std::begin(kContentExtensions), std::end(kContentExtensions),
                                     [&](const char* extension) { return EndsWith(path, extension); });
    if (there || content) out.push_back(path);
  }
  return out;
}

void ShowContentError(engine::Scene& scene, const std::string& message) {
  engine::GameObject* band = scene.Find(kBandName);
  if (!band) {
    band = &scene.CreateGameObject(kBandName);
    band->AddComponent<engine::RectTransform>();
    band->AddComponent<engine::Canvas>().sortingOrder = 32000;
    band->AddComponent<engine::CanvasScaler>();
    engine::GameObject& back = scene.CreateGameObject("Back", &band->transform());
    auto& backRect = back.AddComponent<engine::RectTransform>();
    // Anchors from 0.8 to 1 with no extra size cover the top fifth of the canvas at any
    // resolution.
    backRect.anchorMin = {0, 0.8f};
    backRect.anchorMax = {1, 1};
    backRect.sizeDelta = {0, 0};
    // The band tells; touches go through it to the game below.
    auto& image = back.AddComponent<engine::Image>();
    image.color = engine::Color{0.55f, 0.05f, 0.05f, 0.9f};
    image.raycastTarget = false;
    engine::GameObject& label = scene.CreateGameObject("Text", &back.transform());
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    labelRect.sizeDelta = {-40, -20};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 28;
    text.raycastTarget = false;
  }
  // Looked up through the children so that a band just built and one found from an earlier error
  // take the same path.
  if (auto* text = band->GetComponentInChildren<engine::Text>(true))
    text->SetText("Content not reloaded, playing on the last good content:\n" + message);
}
