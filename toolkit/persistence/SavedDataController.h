// A component that owns one saved record: reads it from its file at the first access, starts
// from an initial record when there is no usable file, and rewrites the whole file on request.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/events/EditorEvent.h"
#include "toolkit/persistence/PersitantDataUtils.h"

namespace TAMRIK::PellorToolkit {

/// DataType is a default-constructible record with a Fields list. There is no autosave: code
/// that changes the record calls SaveData. An unreadable file is kept aside (see
/// PersitantDataUtils::KeepAside) before the initial record replaces it; if it cannot be kept,
/// it is not overwritten either: saves are refused, and each one tries to keep it again.
template <class DataType>
class SavedDataController : public engine::Component {
 public:
  /// Raised just before every save, so listeners can put their state into the record.
  engine::EditorEvent<> onStoredPlayerDataUpdated;

  /// The record, loaded (or created and written) on the first call. The reference stays valid
  /// until ResetData replaces the record.
  DataType& SavedData() {
    if (!savedData) Load();
    return *savedData;
  }

  /// Raises onStoredPlayerDataUpdated, then writes the record. A failed write is logged; the
  /// record stays in memory and the next save writes it again. True when the file was written.
  bool SaveData() {
    if (!raising_) {
      // A listener that saves again would raise the event again without end; its save only writes.
      raising_ = true;
      try {
        onStoredPlayerDataUpdated.Invoke();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("onStoredPlayerDataUpdated listener failed: ") + e.what(), this);
      } catch (...) {
        engine::Log::Error("onStoredPlayerDataUpdated listener failed with an unknown error", this);
      }
      raising_ = false;
    }
    DataType& record = SavedData();
    if (unreadableFileInPlace_) {
      if (!PersitantDataUtils::KeepAside(dataPath)) {
        engine::Log::Error("Not saving over the unreadable file " + PersitantDataUtils::GetFullPersitantPath(dataPath) +
                               " until it can be kept aside",
                           this);
        return false;
      }
      unreadableFileInPlace_ = false;
    }
    return PersitantDataUtils::SaveData(dataPath, record, saveStorage_);
  }

  /// Replaces the record by a new initial record and saves it (raising the event once).
  bool ResetData() {
    savedData = NewInitialData();
    return SaveData();
  }

  /// The file, relative to the persistent data folder.
  const std::string& DataPath() const { return dataPath; }

  template <class V>
  void Fields(V& v) {
    v("onStoredPlayerDataUpdated", onStoredPlayerDataUpdated);
    v("dataPath", dataPath);
  }

 protected:
  /// Completes a freshly constructed record (first start, unreadable file, reset).
  virtual void FillInitialData(DataType& initialData) = 0;

 private:
  std::unique_ptr<DataType> NewInitialData() {
    auto initial = std::make_unique<DataType>();
    FillInitialData(*initial);
    return initial;
  }

  void Load() {
    const PersitantDataUtils::LoadResult result = PersitantDataUtils::Load(dataPath, savedData);
    if (result == PersitantDataUtils::LoadResult::Loaded) return;
    unreadableFileInPlace_ = result == PersitantDataUtils::LoadResult::Unreadable;
    // The record is in place before the save, so listeners of the save may read it.
    savedData = NewInitialData();
    SaveData();
  }

  std::string dataPath;
  std::unique_ptr<DataType> savedData;
  bool unreadableFileInPlace_ = false;
  bool raising_ = false;
  // Saves come at every reward: the paths and text buffer are kept so that they allocate nothing.
  PersitantDataUtils::SaveStorage saveStorage_;
};

}  // namespace TAMRIK::PellorToolkit
