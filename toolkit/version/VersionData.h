// The application's version numbers and where its build came from, as a definition asset, with
// the formats the settings screen, the debug panel and the analytics build string show.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"

namespace TAMRIK::PellorToolkit {

class VersionData : public engine::Asset {
 public:
  std::int32_t VersionMajor = 0;
  std::int32_t VersionMinor = 1;
  std::int32_t VersionBuild = 1;
  std::int32_t CloudBuildNumber = 0;
  std::string Branch = "local";
  std::string CommitId = "unknown";

  template <class V>
  void Fields(V& v) {
    v("VersionMajor", VersionMajor);
    v("VersionMinor", VersionMinor);
    v("VersionBuild", VersionBuild);
    v("CloudBuildNumber", CloudBuildNumber);
    v("Branch", Branch);
    v("CommitId", CommitId);
  }

  /// major × 1000000 + minor × 1000 + build (a minor or build of 1000 or more overlaps).
  std::int32_t GetVersionCode() const;
  /// "major.minor"
  std::string GetVersionName() const;
  /// "major.minor.build"
  std::string GetVersionLongName() const;
  /// "branch-commit"
  std::string GetSourceVersion() const;
  /// "major.minor.build-cloudBuild-branch-commit"
  std::string GetFullDebugVersion() const;
};

}  // namespace TAMRIK::PellorToolkit
