// Asset: base of definition assets, stored records of tuning values shared by components.
// A definition file holds one asset: {"$type": "CoreDef", ...fields}.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
 public:
  /// The content path it was loaded from ("defs/core.json"), empty for assets made in code.
  const std::string& AssetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

 private:
  std::string assetPath_;
};

}  // namespace engine
