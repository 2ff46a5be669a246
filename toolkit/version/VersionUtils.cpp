// Version formats and the loading of the version asset.
#include "toolkit/version/VersionUtils.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace TAMRIK::PellorToolkit {

// Builds the version texts in layers: the long name extends the short one and the debug text
// extends the long one, so a change to the "major.minor" form reaches all three. The version code
// packs the same numbers into one integer, so 1.2.3 gives 1002003. GetVersionData hands out either
// the loaded asset or one shared default object.
std::int32_t VersionData::GetVersionCode() const { return VersionMajor * 1000000 + VersionMinor * 1000 + VersionBuild; }

std::string VersionData::GetVersionName() const {
  return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor);
}

std::string VersionData::GetVersionLongName() const { return GetVersionName() + "." + std::to_string(VersionBuild); }

std::string VersionData::GetSourceVersion() const { return Branch + "-" + CommitId; }

std::string VersionData::GetFullDebugVersion() const {
  return GetVersionLongName() + "-" + std::to_string(CloudBuildNumber) + "-" + Branch + "-" + CommitId;
}

const VersionData& VersionUtils::GetVersionData() {
  engine::AssetDatabase* database = engine::AssetDatabase::Main();
  std::string error;
  // With no database the condition is null without calling Load, and error stays empty, which is
  // why the log line below picks its own text for that case.
  if (const VersionData* loaded = database ? database->Load<VersionData>(VersionDataPath + ".json", &error) : nullptr)
    return *loaded;
  engine::Log::Error("VersionUtils: no version asset: " + (database ? error : std::string("no content loaded")));
  // Kept for the program's life: callers hold the reference.
  static const VersionData* defaults = new VersionData();
  return *defaults;
}

void VersionUtils::SaveVersionData(const VersionData&) {
  engine::Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
}

}  // namespace TAMRIK::PellorToolkit
