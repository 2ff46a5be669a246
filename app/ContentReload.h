// A development session's content reload: the whole content folder loaded into a fresh
// database (so a bad file is found before anything is replaced), and the notice that shows
// on the screen when a file did not load.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
class Scene;
}  // namespace engine

/// Loads every content file of the database's folder: templates, definition assets and models
/// with Load, scenes into a scratch scene that runs nothing. Files at the top of the folder are
/// inputs of the tools (the palette) and editors' scratch files are left out. False, with the
/// first file's error (its file, JSON path and reason) in error, when one does not load.
bool LoadWholeContent(engine::AssetDatabase& database, std::string& error, std::size_t& files);

/// The changed paths below root that call for a reload: files there now, and content files
/// gone (a removed template). An editor's temporary file, written and renamed away within one
/// batch, is neither.
std::vector<std::string> ContentChanges(const std::string& root, const std::vector<std::string>& changed);

/// Shows message in a red band at the top of the screen, over everything, replacing the band's
/// text when it is already shown; a scene built after a reload starts without one.
void ShowContentError(engine::Scene& scene, const std::string& message);
