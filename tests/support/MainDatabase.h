// A content database installed as the main one of the test's engine context, as the runner
// installs its game's: what loads files by content path (sounds, sprites, fonts) finds them.
#pragma once

#include <string>
#include <utility>

#include "engine/assets/AssetDatabase.h"

namespace testsupport {

class MainDatabase : public engine::AssetDatabase {
 public:
  explicit MainDatabase(std::string root, std::string builtRoot = BuiltContentFolder())
      : engine::AssetDatabase(std::move(root), std::move(builtRoot)) {
    engine::AssetDatabase::SetMain(this);
  }
};

}  // namespace testsupport
