// The player's saved record: the counted items (level index, best score, coins) and the two
// user switches, with the item categories and shared keys the game counts them under.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "toolkit/inventory/Inventory.h"
#include "toolkit/inventory/TUTypeStrId.h"
#include "toolkit/inventory/TransactionUnit.h"
#include "toolkit/inventory/TransactionUnitList.h"

/// Stored in the file as its number: the values must never change.
enum class SavedDataTUCategory : std::int32_t { CURRENCY = 0, SKIN = 1, BEST_SCORE_DEFAULT = 10, PLAYER_LEVEL = 11 };

/// An item key of the game: a category and an id (empty for single-item categories).
class SavedDataTUType : public TAMRIK::PellorToolkit::Inventory::TUTypeStrId<SavedDataTUCategory> {
 public:
  SavedDataTUType() = default;
  SavedDataTUType(SavedDataTUCategory category, std::string idValue) : TUTypeStrId(category, std::move(idValue)) {}

  /// Coins owned.
  static const SavedDataTUType CURRENCY;
  /// Best run score.
  static const SavedDataTUType BEST_SCORE_DEFAULT;
  /// The reached level index, counted from 0.
  static const SavedDataTUType LEVEL_IDX;
};

inline const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY, ""};
inline const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT, ""};
inline const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL, ""};

/// A price or reward of the game's items; counts are given as int and kept as 64 bits.
struct SavedDataTU : TAMRIK::PellorToolkit::Inventory::TransactionUnit<SavedDataTUType> {
  SavedDataTU() = default;
  SavedDataTU(SavedDataTUCategory category, std::string idValue, int countValue)
      : TransactionUnit(SavedDataTUType(category, std::move(idValue)), countValue) {}
  SavedDataTU(const SavedDataTUType& key, int countValue) : TransactionUnit(key, countValue) {}
};

using SavedDataTUList = TAMRIK::PellorToolkit::Inventory::TransactionUnitList<SavedDataTU>;

/// Stored as parallel "keys" and "values" lists, in the order items were first stored.
class SavedDataInventory : public TAMRIK::PellorToolkit::Inventory::Inventory<SavedDataTUType> {};

/// Field order is the order in the file.
struct SavedData {
  /// The last level index the game counts to (shown as level 1,000,000): a stored index past it
  /// is damage, and play stops counting there, so the index and the screens' index + 1 never
  /// leave the 64-bit range.
  static constexpr std::int64_t kMaxLevelIndex = 999'999;

  SavedDataInventory inventory;
  bool vibrationEnabled = true;
  bool audioEnabled = true;

  template <class V>
  void Fields(V& v) {
    v("inventory", inventory);
    v("vibrationEnabled", vibrationEnabled);
    v("audioEnabled", audioEnabled);
  }
};
