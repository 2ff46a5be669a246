// A component that owns one saved record: reads it from its file at the first access, starts
// from an initial record when there is no usable file, and rewrites the whole file on request.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/events/EditorEvent.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentDataFolder.h"
#include "toolkit/persistence/PersitantDataUtils.h"
#include "toolkit/persistence/SaveChecksums.h"
#include "toolkit/persistence/SaveWriter.h"

namespace TAMRIK::PellorToolkit {

/// DataType is a default-constructible record with a Fields list. There is no autosave: code
/// that changes the record calls SaveData. A save encodes the record on the calling (main)
/// thread and hands it to a background writer (SaveWriter), which keeps the previous good file
/// as "<dataPath>.bak" and then replaces the file; saves made faster than the disk coalesce.
/// The writer is flushed when the game loses focus, quits or the controller goes away. The
/// result of each write is read back every frame (LastWrite): a failure is logged once, then
/// only when its reason changes or a write succeeds again.
///
/// An unreadable file (bad JSON, a wrong type, or a field missing) is kept aside (see
/// PersitantDataUtils::KeepAside) and the backup loads instead; only when the backup is
/// unusable too does the initial record replace it. A file that still reads but looks damaged
/// (its checksum is not among those saved with it, SaveChecksums, or RepairLoadedData finds
/// an impossible value) is kept aside the same way when the backup is sound; when the backup is
/// no better, the damaged record loads with its impossible values repaired, since it holds more
/// than an initial one. A file that cannot be kept aside is not overwritten either: saves are
/// refused, and each one tries to keep it again (logged once, then when the reason changes).
/// While another instance holds the data folder (PersistentDataFolder::Lock), nothing is
/// written.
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

  ~SavedDataController() override { writer_.Flush(); }

  /// Raises onStoredPlayerDataUpdated, then encodes the record and hands it to the writer.
  /// True when the record was handed over; whether it reached the disk is known once written
  /// (LastWrite, FlushSaves). A failed write is logged; the record stays in memory and the next
  /// save writes it again.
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
    if (!engine::PersistentDataFolder::WritesAllowed()) {
      if (!refusedLogged_)
        engine::Log::Warning("Not saving " + PersitantDataUtils::GetFullPersitantPath(dataPath) +
                                 ": the data folder is in use by another instance of the game",
                             this);
      refusedLogged_ = true;
      return false;
    }
    if (unreadableFileInPlace_) {
      std::string error;
      if (!PersitantDataUtils::KeepAside(dataPath, nullptr, &error)) {
        // Every save tries again; the log hears of it once, and again when the reason changes.
        if (error != keepAsideError_)
          engine::Log::Error("Not saving over the unreadable file " +
                                 PersitantDataUtils::GetFullPersitantPath(dataPath) +
                                 " until it can be kept aside: " + error,
                             this);
        keepAsideError_ = std::move(error);
        return false;
      }
      unreadableFileInPlace_ = false;
      keepAsideError_.clear();
    }
    if (!PersitantDataUtils::PrepareStorage(dataPath, saveStorage_)) return false;
    if (!PersitantDataUtils::Encode(dataPath, record, saveStorage_)) return false;
    writer_.Submit(saveStorage_.target, saveStorage_.backup, saveStorage_.sums, saveStorage_.text);
    ReportWrites();
    return true;
  }

  /// Waits until every save handed over is on disk or has failed, and reports the result. A
  /// record whose last write failed is written once more first. True when the file holds the
  /// latest record.
  bool FlushSaves() {
    SaveWriter::Result last = writer_.Flush();
    ReportWrites();
    if (!last.ok && savedData && SaveData()) {
      last = writer_.Flush();
      ReportWrites();
    }
    return last.ok && last.sequence == writer_.Submitted();
  }

  /// The latest finished write: its sequence number (saves count from 1), whether it reached
  /// the disk, and why not.
  SaveWriter::Result LastWrite() const { return writer_.Last(); }
  /// How many saves were handed to the writer.
  std::uint64_t SavesSubmitted() const { return writer_.Submitted(); }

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
  /// Checks a record as read from a file for values the game never writes, and repairs them in
  /// place. Returns what was wrong ("" for a sound record): such a record counts as damaged.
  virtual std::string RepairLoadedData(DataType& loaded) {
    (void)loaded;
    return "";
  }

  void OnFrame() override { ReportWrites(); }
  void OnFocusChanged(bool focused) override {
    if (!focused) FlushSaves();
  }
  void OnQuitting() override { FlushSaves(); }
  // Other objects may be gone already: the pending write finishes, nothing is raised again.
  void OnDestroyed() override {
    writer_.Flush();
    ReportWrites();
  }

 private:
  std::unique_ptr<DataType> NewInitialData() {
    auto initial = std::make_unique<DataType>();
    FillInitialData(*initial);
    return initial;
  }

  // Logs the writes finished since the last call (the main thread owns the log).
  void ReportWrites() {
    const SaveWriter::Result last = writer_.Last();
    if (last.sequence == reportedSequence_) return;
    reportedSequence_ = last.sequence;
    saveStorage_.failures.Report(saveStorage_.target.path, last.ok, last.error);
    // When the file itself failed, its own line says so; a lost backup alone gets one too. The
    // name is only put together when there is something to report: steady saves allocate nothing.
    if (last.ok && (!last.companionError.empty() || saveStorage_.companionFailures.failures() > 0))
      saveStorage_.companionFailures.Report("the backup or checksums of " + saveStorage_.target.path,
                                            last.companionError.empty(), last.companionError);
  }

  // One file the record may be loaded from, as examined.
  struct Candidate {
    PersitantDataUtils::LoadResult result = PersitantDataUtils::LoadResult::Missing;
    std::unique_ptr<DataType> record;
    std::string text;
    // Why a record that reads looks damaged; empty for a sound one.
    std::string damage;
    bool Sound() const { return result == PersitantDataUtils::LoadResult::Loaded && damage.empty(); }
    bool Read() const { return result == PersitantDataUtils::LoadResult::Loaded; }
  };

  Candidate Examine(const std::string& subPath, const std::vector<std::uint32_t>* sums) {
    Candidate c;
    c.result = PersitantDataUtils::Load(subPath, c.record, &c.text);
    if (!c.Read()) return c;
    if (sums && !SaveChecksums::Lists(*sums, c.text)) c.damage = "its checksum is not one saved with it";
    const std::string impossible = RepairLoadedData(*c.record);
    if (!impossible.empty()) c.damage += (c.damage.empty() ? "" : "; ") + impossible;
    if (!c.damage.empty())
      engine::Log::Error("The saved file " + PersitantDataUtils::GetFullPersitantPath(subPath) +
                             " reads but looks damaged: " + c.damage,
                         this);
    return c;
  }

  // The checksums saved with the file; none (the file is read unchecked) when there is no sums
  // file, as before the first save that writes one, or when it is damaged itself.
  bool ReadSums(std::vector<std::uint32_t>& sums) {
    const std::string path = PersitantDataUtils::GetFullPersitantPath(SaveChecksums::SumsPath(dataPath));
    std::string text;
    if (!engine::Files::ReadText(path, text)) return false;
    if (SaveChecksums::Parse(text, sums)) return true;
    engine::Log::Warning("The checksums " + path + " are damaged; the saved file is read without them", this);
    return false;
  }

  void Use(Candidate& c) {
    savedData = std::move(c.record);
    writer_.SetPreviousGood(std::move(c.text));
  }

  void Load() {
    using Result = PersitantDataUtils::LoadResult;
    std::vector<std::uint32_t> sums;
    const bool haveSums = !dataPath.empty() && ReadSums(sums);
    Candidate file = Examine(dataPath, haveSums ? &sums : nullptr);
    if (file.Sound()) {
      Use(file);
      return;
    }
    // The backup holds the file as it was before the last write: at most that save is lost.
    const std::string backupPath = PersitantDataUtils::BackupPath(dataPath);
    Candidate backup = dataPath.empty() ? Candidate{} : Examine(backupPath, haveSums ? &sums : nullptr);
    const std::string fullBackup = PersitantDataUtils::GetFullPersitantPath(backupPath);
    if (backup.Sound() || (backup.Read() && !file.Read())) {
      // A damaged file that still reads is kept aside like an unreadable one: nothing is lost.
      unreadableFileInPlace_ = file.result != Result::Missing;
      engine::Log::Warning("Loaded the backup " + fullBackup +
                               (file.Read()                         ? " instead of the damaged file"
                                : file.result == Result::Unreadable ? " instead of the unreadable file"
                                                                    : " of the missing file"),
                           this);
      Use(backup);
    } else if (file.Read()) {
      engine::Log::Warning("Loaded the damaged file " + PersitantDataUtils::GetFullPersitantPath(dataPath) +
                               ", repaired: its backup is no better",
                           this);
      if (backup.result == Result::Unreadable) PersitantDataUtils::KeepAside(backupPath);
      Use(file);
    } else {
      unreadableFileInPlace_ = file.result == Result::Unreadable;
      // An unreadable backup is kept too: nothing that might still be read is overwritten.
      if (backup.result == Result::Unreadable) PersitantDataUtils::KeepAside(backupPath);
      // The record is in place before the save, so listeners of the save may read it.
      savedData = NewInitialData();
    }
    SaveData();
  }

  std::string dataPath;
  std::unique_ptr<DataType> savedData;
  bool unreadableFileInPlace_ = false;
  bool raising_ = false;
  bool refusedLogged_ = false;
  // Why the unreadable file could not be kept aside at the last try; logged when it changes.
  std::string keepAsideError_;
  std::uint64_t reportedSequence_ = 0;
  // Saves come at every reward: the paths and text buffer are kept so that they allocate nothing.
  PersitantDataUtils::SaveStorage saveStorage_;
  SaveWriter writer_;
};

}  // namespace TAMRIK::PellorToolkit
