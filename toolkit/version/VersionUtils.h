// Access to the version asset among the built-in content ("Version", filled at build time with
// the branch and commit the build came from).
#pragma once

#include <string>

#include "toolkit/version/VersionData.h"

namespace TAMRIK::PellorToolkit {

class VersionUtils {
 public:
  /// The content path of the version asset, without its file extension.
  static inline const std::string VersionDataPath = "Version";

  /// The version asset of the built-in content; the defaults (0.1.1, local, unknown) when it
  /// cannot be loaded, with an error logged.
  static const VersionData& GetVersionData();
  /// Version files are written by the build, never by the game: outside development mode this
  /// only logs an error.
  static void SaveVersionData(const VersionData& version);
};

}  // namespace TAMRIK::PellorToolkit
