// Lazy load, validation and write-through of the preferences file; a bad file is kept aside
// for inspection instead of being overwritten.
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentDataFolder.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

// The file's layout: {"version": N, "values": {key: value}}. Files from before the version
// (a flat object of the values) are read and rewritten in it; see Preferences.
constexpr int kFormatVersion = 1;

struct PrefsState {
  bool loaded = false;
  bool dirty = false;  // the file is behind memory (the last write failed)
  std::string folder;
  std::string path;
  std::map<std::string, Value> values;
  // The version of the file read; a newer one than this build knows is kept when writing, with
  // what this build cannot read of it (values of other types, other members) passed through.
  int fileVersion = kFormatVersion;
  nlohmann::json foreignValues = nlohmann::json::object();
  nlohmann::json foreignMembers = nlohmann::json::object();
  // The text of the last good file (read or written): the next write keeps it as the backup.
  std::string goodText;
  Files::FailureLog failures;
  Files::FailureLog backupFailures;
  // Kept so that the temporary names stay the same from write to write.
  Files::AtomicTarget target;
  Files::AtomicTarget backupTarget;
  bool refusedLogged = false;
};

PrefsState& State() { return EngineContext::Current().Get<PrefsState>(); }

// One value of the file into values. False when it is not one SetString, SetInt or SetFloat
// writes, with the reason in problem.
bool ParseValue(const std::string& key, const nlohmann::json& item, std::map<std::string, Value>& values,
                std::string& problem) {
  if (item.is_string()) {
    values[key] = item.get<std::string>();
  } else if (item.is_number_integer()) {
    // Unsigned and signed integers alike; anything past 32 bits was not written by SetInt.
    const bool fits = item.is_number_unsigned()
                          ? item.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : item.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                item.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
      problem = "has an integer out of range under \"" + key + "\"";
      return false;
    }
    values[key] = static_cast<int>(item.get<std::int64_t>());
  } else if (item.is_number_float()) {
    const double d = item.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      problem = "has a number out of range under \"" + key + "\"";
      return false;
    }
    values[key] = static_cast<float>(d);
  } else {
    problem = "has an unsupported value under \"" + key + "\"";
    return false;
  }
  return true;
}

// Fills state's values from the file text; on failure returns false with the reason in problem.
// A file of this build's version (or an unversioned one) must hold only values this build
// writes: anything else is damage. A newer version's file is read for what this build knows,
// and the rest is kept to be written back unchanged.
bool Parse(const std::string& text, PrefsState& state, bool& unversioned, std::string& problem) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problem = "is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    problem = "does not hold a JSON object";
    return false;
  }
  // A file from before the version is a flat object of values, none of which is an object.
  const auto values = doc.find("values");
  unversioned = values == doc.end() || !values->is_object();
  if (unversioned) {
    state.fileVersion = kFormatVersion;
    for (const auto& [key, item] : doc.items())
      if (!ParseValue(key, item, state.values, problem)) return false;
    return true;
  }
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1 ||
      version->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    problem = "has no valid format version";
    return false;
  }
  state.fileVersion = static_cast<int>(version->get<std::int64_t>());
  const bool newer = state.fileVersion > kFormatVersion;
  for (const auto& [key, item] : doc.items()) {
    if (key == "version" || key == "values") continue;
    if (!newer) {
      problem = "has an unknown member \"" + key + "\"";
      return false;
    }
    state.foreignMembers[key] = item;
  }
  for (const auto& [key, item] : values->items()) {
    if (ParseValue(key, item, state.values, problem)) continue;
    if (!newer) return false;
    state.foreignValues[key] = item;
  }
  return true;
}

// Moves an unreadable file to "<path>.bad-<n>", n the lowest number not in use, and says so.
void KeepAside(const std::string& path, const std::string& problem, const std::string& then) {
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".bad-" + std::to_string(n);
    if (!Files::Exists(aside)) break;
  }
  std::string moveError;
  if (Files::Rename(path, aside, &moveError)) {
    Log::Warning("Preferences file " + path + " " + problem + "; moved it to " + aside + " and " + then);
  } else {
    Log::Warning("Preferences file " + path + " " + problem + "; " + then + ", but it could not be moved aside (" +
                 moveError + ")");
  }
}

// Reads one candidate file; Missing when absent, Bad (kept aside) when it cannot be used.
enum class ReadResult { Loaded, Missing, Bad };
ReadResult ReadCandidate(const std::string& path, PrefsState& state, const std::string& then, bool& unversioned) {
  if (!Files::Exists(path)) return ReadResult::Missing;
  std::string text;
  std::string problem;
  if (!Files::ReadText(path, text)) {
    problem = "could not be read";
  } else if (Parse(text, state, unversioned, problem)) {
    state.goodText = std::move(text);
    return ReadResult::Loaded;
  }
  state.values.clear();
  state.fileVersion = kFormatVersion;
  state.foreignValues = nlohmann::json::object();
  state.foreignMembers = nlohmann::json::object();
  KeepAside(path, problem, then);
  return ReadResult::Bad;
}

bool Write(PrefsState& state);

PrefsState& Loaded() {
  PrefsState& state = State();
  if (state.loaded) return state;
  state.loaded = true;
  state.dirty = false;
  state.values.clear();
  state.goodText.clear();
  state.folder = PersistentDataFolder::Path();
  state.path = Preferences::FilePath();
  Files::PrepareAtomicTarget(state.path, state.target);
  Files::PrepareAtomicTarget(state.path + ".bak", state.backupTarget);
  const std::string backup = state.path + ".bak";
  bool unversioned = false;
  const ReadResult main = ReadCandidate(state.path, state, "loaded the backup " + backup + " instead", unversioned);
  if (main != ReadResult::Loaded) {
    // The backup holds the file as it was before the last write: at most that write is lost.
    const ReadResult previous = ReadCandidate(backup, state, "started with empty preferences", unversioned);
    if (previous == ReadResult::Loaded && main == ReadResult::Bad)
      Log::Warning("Preferences loaded from the backup " + backup);
    if (previous == ReadResult::Bad && main == ReadResult::Missing)
      Log::Warning("Preferences started empty: " + state.path + " is missing and its backup was unreadable");
  }
  // A file from before the version is rewritten in the current layout at once, so the settings
  // later builds add find a versioned file.
  if (unversioned && !state.goodText.empty() && Write(state))
    Log::Info("Preferences file " + state.path + " rewritten with format version " + std::to_string(kFormatVersion));
  return state;
}

bool Write(PrefsState& state) {
  if (!PersistentDataFolder::WritesAllowed()) {
    state.dirty = true;
    if (!state.refusedLogged)
      Log::Warning("Preferences are not saved: the data folder is in use by another instance of the game");
    state.refusedLogged = true;
    return false;
  }
  nlohmann::json values = state.foreignValues;
  for (const auto& [key, value] : state.values) {
    std::visit([&values, &k = key](const auto& v) { values[k] = v; }, value);
  }
  nlohmann::json doc = state.foreignMembers;
  doc["version"] = std::max(state.fileVersion, kFormatVersion);
  doc["values"] = std::move(values);
  std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The folder may have been removed while the game ran; the write needs it.
  Files::CreateDirectories(state.folder);
  std::string error;
  std::string backupError;
  // The previous good file goes to the backup first, by the same atomic steps, so that a file
  // damaged later on the storage still leaves the one before it. A backup that cannot be made
  // (a folder in its place) costs the backup, never the write.
  const bool backupOk = state.goodText.empty() || state.goodText == text ||
                        Files::WriteTextAtomic(state.backupTarget, state.goodText, &backupError);
  const bool ok = Files::WriteTextAtomic(state.target, text, &error);
  state.failures.Report("the preferences to " + state.path, ok, error);
  if (ok)
    state.backupFailures.Report("the backup of the preferences to " + state.backupTarget.path, backupOk, backupError);
  state.dirty = !ok;
  if (ok) state.goodText = std::move(text);
  return ok;
}

template <class T>
void Store(const std::string& key, T value) {
  PrefsState& state = Loaded();
  if (state.foreignValues.erase(key) > 0) state.dirty = true;
  auto it = state.values.find(key);
  if (it != state.values.end()) {
    const T* old = std::get_if<T>(&it->second);
    if (old && *old == value && !state.dirty) return;
    it->second = std::move(value);
  } else {
    state.values.emplace(key, std::move(value));
  }
  Write(state);
}

template <class T>
T Fetch(const std::string& key, const T& defaultValue) {
  const PrefsState& state = Loaded();
  auto it = state.values.find(key);
  if (it == state.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

}  // namespace

void Preferences::SetString(const std::string& key, const std::string& value) { Store<std::string>(key, value); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  return Fetch<std::string>(key, defaultValue);
}

void Preferences::SetInt(const std::string& key, int value) { Store<int>(key, value); }
int Preferences::GetInt(const std::string& key, int defaultValue) { return Fetch<int>(key, defaultValue); }

void Preferences::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Preferences: refused a NaN or infinite float for \"" + key + "\"");
    return;
  }
  Store<float>(key, value);
}
float Preferences::GetFloat(const std::string& key, float defaultValue) { return Fetch<float>(key, defaultValue); }

bool Preferences::HasKey(const std::string& key) {
  const PrefsState& state = Loaded();
  return state.values.contains(key) || state.foreignValues.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
  PrefsState& state = Loaded();
  const bool erased = state.values.erase(key) + state.foreignValues.erase(key) > 0;
  if (erased || state.dirty) Write(state);
}

void Preferences::DeleteAll() {
  PrefsState& state = Loaded();
  if (state.values.empty() && state.foreignValues.empty() && !state.dirty) return;
  state.values.clear();
  state.foreignValues = nlohmann::json::object();
  Write(state);
}

bool Preferences::Save() { return Write(Loaded()); }

std::string Preferences::FilePath() { return Files::Join(PersistentDataFolder::Path(), "prefs.json"); }

void Preferences::Reload() { State() = PrefsState{}; }

}  // namespace engine
