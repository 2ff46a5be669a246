// What the reliability tools share: the game's saved-data controller in a bare engine, over a
// given data folder, loaded exactly as the game loads it at start.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentDataFolder.h"
#include "game/GameTypes.h"
#include "game/app/SavedDataController.h"

namespace reliability {

/// One start of the game's persistence: the folder locked, the record loaded (or replaced as
/// the game would), released again when destroyed.
class SaveHarness {
 public:
  explicit SaveHarness(const std::string& folder) {
    engine::PersistentDataFolder::Set(folder);
    engine::PersistentDataFolder::Lock();
    engine_ = std::make_unique<engine::Engine>();
    controller_ = &engine_->scene().CreateGameObject("saved").AddComponent<SavedDataController>();
    // The stored field, set the way the game scene sets it.
    const nlohmann::json fields = nlohmann::json::parse(R"({"dataPath": "saveddata.json"})");
    engine::ReadContext context{"tool", {}};
    engine::JsonFieldReader reader(fields, "", context);
    controller_->Fields(reader);
  }
  ~SaveHarness() {
    engine_.reset();
    engine::PersistentDataFolder::Reset();
  }
  SaveHarness(const SaveHarness&) = delete;
  SaveHarness& operator=(const SaveHarness&) = delete;

  SavedDataController& controller() { return *controller_; }
  engine::Engine& engine() { return *engine_; }
  std::int64_t Level() { return controller_->SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX); }

 private:
  std::unique_ptr<engine::Engine> engine_;
  SavedDataController* controller_ = nullptr;
};

}  // namespace reliability
