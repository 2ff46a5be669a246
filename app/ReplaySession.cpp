// Recording a session's replay and playing one back.
#include "ReplaySession.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"
#include "engine/ui/EventSystem.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"

namespace {

// Records a session as its starting state, the length of its frames and its stamped input, or
// plays such a recording back. Prepare picks the mode and comes first, Begin captures the starting
// save or reports how the replay differs, and AddTo attaches the Recorder or the Player. From then
// on FrameSeconds supplies the time steps, while events are stamped and replayed by
// Input::FramesBegun, the clock both modes share. Finished runs and losses are encoded on the
// calling thread and handed to the Writer, which Finish waits for.
constexpr const char* kSaveFile = "saveddata.json";
constexpr const char* kPrefsFile = "prefs.json";
// Real-clock steps are rounded to this grid, a tenth of a millisecond.
constexpr double kTicksPerSecond = 10000.0;
constexpr const char* kReplaysFolder = "replays";

// The session being recorded, through which the static NoteStart reaches it. Prepare sets it and
// the destructor clears it.
ReplaySession* active = nullptr;

/// "major.minor.build branch@commit" from the built content's version asset.
std::string BuildVersion(const std::string& assetsDir) {
  engine::AssetDatabase database(assetsDir);
  std::string text;
  const std::string path = database.Locate("Version.json");
  // A missing version is no error: "unknown" is recorded and compared like any other build text.
  if (path.empty() || !engine::Files::ReadText(path, text)) return "unknown";
  try {
    const auto v = nlohmann::json::parse(text);
    return std::to_string(v.value("VersionMajor", 0)) + "." + std::to_string(v.value("VersionMinor", 0)) + "." +
           std::to_string(v.value("VersionBuild", 0)) + " " + v.value("Branch", std::string("?")) + "@" +
           v.value("CommitId", std::string("?"));
  } catch (const std::exception&) {
    return "unknown";
  }
}

/// The level index a saved record holds (0 without one).
std::int64_t LevelOf(const std::string& saveText) {
  // Empty text fails to parse and a missing key makes at() throw; both end in the 0 below. Begin
  // relies on this when there is no save yet.
  try {
    const auto save = nlohmann::json::parse(saveText);
    const auto& keys = save.at("inventory").at("keys");
    const auto& values = save.at("inventory").at("values");
    // The inventory is two parallel arrays, so the entry found at keys[i] has its amount at
    // values[i]. Checking both sizes keeps a record with uneven arrays within bounds.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
      if (keys[i].value("type", -1) == 11) return values[i].get<std::int64_t>();
  } catch (const std::exception&) {
  }
  return 0;
}

/// The "/" path Scene::Find resolves to the object.
std::string PathOf(engine::GameObject& object) {
  std::string path;
  // Climbs from the object to its root, putting each name in front: Play, then Menu/Play, then
  // Canvas/Menu/Play.
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    path = t->gameObject().Name() + (path.empty() ? "" : "/" + path);
  return path;
}

// Prepare reads these keys back by the same names. Those up to checkSectionNames are required
// there, so renaming or dropping one makes a replay unplayable; the later ones have defaults.
nlohmann::ordered_json OptionsJson(const RunnerOptions& o) {
  nlohmann::ordered_json j;
  j["headless"] = o.headless;
  j["autoplay"] = o.autoplay;
  j["dev"] = o.dev;
  j["lang"] = o.lang;
  j["ads"] = o.adsMode;
  j["adsSeconds"] = o.adsSeconds;
  // The default depends on headless, which a replay does not take over, so the resolved value is
  // stored. A headless recording thus keeps its false when it is watched in a window.
  j["adsViewerCloses"] = o.adsViewerCloses.value_or(!o.headless);
  j["section"] = o.section;
  if (o.difficulty) j["difficulty"] = *o.difficulty;
  j["checkLevels"] = o.checkLevels;
  j["checkFrom"] = o.checkFrom;
  j["checkTo"] = o.checkTo;
  j["checkSections"] = o.checkSections;
  j["checkSectionNames"] = o.checkSectionNames;
  // The choices of the command line that change how input plays (tap to slow), what is drawn
  // and at which frame rate: absent from a replay recorded before they existed, hence off.
  j["tapToSlow"] = o.tapToSlow;
  j["reducedMotion"] = o.reducedMotion;
  j["hazardContrast"] = o.hazardContrast;
  j["soundCues"] = o.soundCues;
  j["battery"] = o.battery;
  if (o.fps) j["fps"] = *o.fps;
  if (o.textScale) j["textScale"] = *o.textScale;
  return j;
}

/// Removes the oldest files of the folder whose names start with prefix, keeping keep of them
/// (names hold the time or frame they were written at, so the name order is their age).
void Prune(const std::string& folder, const std::string& prefix, std::size_t keep) {
  namespace fs = std::filesystem;
  // Errors go into ec instead of being thrown: a folder that cannot be listed just ends the loop,
  // and a file that cannot be removed is left.
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) found.push_back(it->path());
  if (found.size() <= keep) return;
  std::sort(found.begin(), found.end());
  // Adding keep on the left avoids an unsigned subtraction. With 5 files and keep 3, indexes 0 and
  // 1 go, the two oldest.
  for (std::size_t i = 0; i + keep < found.size(); ++i) fs::remove(found[i], ec);
}

/// A file name's part from free text: letters, digits, '-' and '_' kept, the rest '_'.
std::string FileNamePart(const std::string& text) {
  std::string out;
  // Works on bytes, so a multi-byte character may become several underscores, and the cut at 60
  // bounds the file name. "Level 3/a" becomes "Level_3_a".
  for (char c : text.substr(0, 60))
    out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return out.empty() ? "run" : out;
}

}  // namespace

/// Takes what the input layer receives outside the game's own frame pass: the built-in player
/// acts from within that pass and plays again in the replay, so its input is not the player's.
class ReplaySession::Recorder final : public engine::EngineSystem {
 public:
  // Both observers capture this object, so the destructor has to unhook them before it goes.
  explicit Recorder(ReplaySession& session) : session_(session) {
    engine::Input::SetIntakeObserver([this](const engine::InputEvent& e) {
      if (!Outside()) return;
      ReplayEvent event;
      event.kind = ReplayEvent::Kind::Input;
      event.input = e;
      session_.Record(std::move(event));
    });
    engine::EventSystem::SetTapObserver([this](engine::GameObject& object) {
      if (!Outside()) return;
      ReplayEvent event;
      event.kind = ReplayEvent::Kind::Tap;
      event.path = PathOf(object);
      // Find returns the first match, so namesakes under one parent share a path. The tap is still
      // recorded, but the replay would tap the first of them.
      if (object.scene().Find(event.path) != &object)
        engine::Log::Warning("Replay: the tapped object's path \"" + event.path + "\" names another object first");
      session_.Record(std::move(event));
    });
  }
  ~Recorder() override {
    engine::Input::SetIntakeObserver(nullptr);
    engine::EventSystem::SetTapObserver(nullptr);
  }
  void OnInput() override {
    // Counted before the input system begins its own frame, so that Outside() can tell the two
    // moments apart. In the third frame steps_ is 3 while FramesBegun() is still 2, and input
    // counts as the player's until that reaches 3.
    ++steps_;
    inStep_ = true;
  }
  void OnFrameEnd(engine::Scene& scene) override {
    inStep_ = false;
    // Typed text may be a password (the debug panel's): it is never written into a replay.
    if (!textEntrySeen_ && engine::TextInput::active()) {
      // Noted once per session. The flag goes into the starting state, so that Begin can warn
      // whoever plays the replay.
      textEntrySeen_ = true;
      session_.replay_.start["textEntry"] = true;
      engine::Log::Warning(
          "Replay: what is typed into a text field is not recorded; a replay of this session goes out of step here");
    }
    // The controller may not exist in the first frames, so the search repeats until one is found.
    if (!core_) {
      std::vector<CoreController*> found;
      scene.FindComponents(found);
      if (!found.empty()) core_ = found.front();
    }
    const CoreController* core = core_.Get();
    const GameStateType* state = core ? core->GameStateMachine.CurrentState() : nullptr;
    // Acting only on a change of state reports the end of a run once, not in every frame the game
    // stays in that state.
    if (state == seen_) return;
    seen_ = state;
    if (state && (state == core->GS_GAME_OVER || state == core->GS_WON))
      session_.RunEnded(state == core->GS_GAME_OVER, core->CurrentLevelIdx);
  }

 private:
  /// Between frames, or in this frame's input pass before the input system applied the queue.
  bool Outside() const { return !inStep_ || engine::Input::FramesBegun() < steps_; }

  ReplaySession& session_;
  std::int64_t steps_ = 0;
  bool inStep_ = false;
  engine::Ref<CoreController> core_;
  const GameStateType* seen_ = nullptr;
  bool textEntrySeen_ = false;
};

/// Feeds the recorded input in at the input pass it was taken before.
class ReplaySession::Player final : public engine::EngineSystem {
 public:
  Player(ReplaySession& session, engine::Engine& loop) : session_(session), loop_(loop) {}
  void OnInput() override {
    // A stamp is the number of input frames begun when the event was taken. One stamped 5 is fed
    // in when five have begun, ahead of the sixth.
    const std::int64_t pass = engine::Input::FramesBegun();
    std::vector<ReplayEvent>& events = session_.replay_.events;
    // Events are stored in the order taken, so the first one with a later stamp ends the loop.
    // Using <= also lets through an event whose pass has gone by, which would otherwise block
    // those behind it.
    while (session_.nextEvent_ < events.size() && events[session_.nextEvent_].stamp <= pass)
      Apply(events[session_.nextEvent_++]);
  }

 private:
  void Apply(const ReplayEvent& e) {
    engine::Scene& scene = loop_.scene();
    switch (e.kind) {
      case ReplayEvent::Kind::Input:
        engine::Input::Push(e.input);
        break;
      case ReplayEvent::Kind::Tap: {
        engine::GameObject* target = scene.Find(e.path);
        // A tap that finds no target is logged and skipped; playback goes on with the next event.
        // Stamps count from 0 and the message from 1.
        if (!target || !engine::EventSystem::Tap(*target))
          engine::Log::Warning("Replay: out of step, \"" + e.path + "\" takes no tap at frame " +
                               std::to_string(e.stamp + 1));
        break;
      }
      case ReplayEvent::Kind::Start: {
        std::vector<AppController*> apps;
        scene.FindComponents(apps);
        if (apps.empty()) {
          engine::Log::Warning("Replay: out of step, no AppController to start a run at frame " +
                               std::to_string(e.stamp + 1));
          break;
        }
        apps.front()->Go();
        break;
      }
      case ReplayEvent::Kind::Focus:
        // The window tells the engine and the frame loop tells it again, as a live change does.
        loop_.SetFocus(e.focused);
        loop_.SetFocus(e.focused);
        break;
    }
  }

  ReplaySession& session_;
  engine::Engine& loop_;
};

/// Writes the kept replays on a thread of its own, so that a slow disk never stalls the frame a
/// run ends in; newer bytes for a path replace ones not yet written.
class ReplaySession::Writer {
 public:
#if defined(__EMSCRIPTEN__)
  // A page has no threads: each replay is written as it is handed over.
  void Submit(const std::string& path, std::string bytes) {
    // A failure is held back until TakeErrors, so callers handle it as they do with the threaded
    // writer.
    std::string error;
    if (!engine::Files::WriteTextAtomic(path, bytes, &error))
      errors_.push_back("cannot write the replay \"" + path + "\": " + error);
  }
  void Flush() {}
  std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

 private:
  std::vector<std::string> errors_;
#else
  Writer() : thread_([this] { Run(); }) {}
  ~Writer() {
    {
      // Setting the flag under the lock means the thread cannot miss it between testing its
      // condition and going to sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    // Run returns only once the queue is empty, so this waits for replays already submitted to be
    // written.
    thread_.join();
  }
  void Submit(const std::string& path, std::string bytes) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A session's file is submitted again after each run, and replacing the waiting bytes keeps
      // one entry per path. Bytes already being written have left the queue, so newer ones are
      // queued behind them and land last.
      auto same = std::find_if(queue_.begin(), queue_.end(), [&](const auto& q) { return q.first == path; });
      if (same != queue_.end())
        same->second = std::move(bytes);
      else
        queue_.emplace_back(path, std::move(bytes));
    }
    wake_.notify_all();
  }
  /// Waits until everything submitted is written or has failed.
  void Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last entry leaves it before its write begins, and busy_
    // covers that time.
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  /// The failures since the last call, for the main thread's log.
  std::vector<std::string> TakeErrors() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(errors_, {});
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // The stop flag alone does not end the loop; entries still queued are written first.
      if (queue_.empty()) return;  // stopping, nothing left
      // The pair is moved into locals before pop_front destroys the queue's element.
      auto [path, bytes] = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      // The disk write runs without the lock, so Submit on the main thread does not wait for it.
      lock.unlock();
      std::string error;
      const bool ok = engine::Files::WriteTextAtomic(path, bytes, &error);
      lock.lock();
      busy_ = false;
      // Stored under the lock rather than logged here; the main thread collects it through
      // TakeErrors.
      if (!ok) errors_.push_back("cannot write the replay \"" + path + "\": " + error);
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::pair<std::string, std::string>> queue_;
  std::vector<std::string> errors_;
  bool busy_ = false, stop_ = false;
  // Declared last because members are initialised in this order: the mutex, queue and flags have
  // to exist before Run starts using them.
  std::thread thread_;
#endif
};

ReplaySession::ReplaySession() = default;
ReplaySession::~ReplaySession() {
  // Ends the writing thread first, so that no replay is still being written while the rest is torn
  // down.
  writer_.reset();
  if (active == this) active = nullptr;
  // The replay's own data folder holds nothing of the player's.
  std::error_code ec;
  if (!tempFolder_.empty()) std::filesystem::remove_all(tempFolder_, ec);
}

// Settles the mode and changes options to match. For a replay the file, its content and its
// settings are checked before any folder is made, and a false return leaves the reason in error.
bool ReplaySession::Prepare(RunnerOptions& options, const std::string& assetsDir, std::string& error) {
  assetsDir_ = assetsDir;
  if (options.replayFile.empty()) {
    if (options.watch) {
      // A watched session is neither recorded nor played, so the later calls pass through without
      // effect.
      if (options.recordFile.empty()) return true;
      error = "--record keeps one game; it cannot be used with --watch, which restarts it";
      return false;
    }
    // Every other session is recorded, for the copy kept in the data folder.
    recording_ = true;
    autoplay_ = options.autoplay;
    checking_ = options.checkLevels || options.checkSections;
    // A seed is chosen here even when none was asked for, since the replay has to store it. The
    // mask clears the sign bit, so the seed is not negative.
    if (!options.seed) options.seed = static_cast<int>(std::random_device{}() & 0x7fffffff);
    replay_.seed = *options.seed;
    replay_.start["options"] = OptionsJson(options);
    active = this;
    // With no file asked for, file_ stays empty and Finish writes nothing beyond the kept copy.
    if (options.recordFile.empty()) return true;
    // The file must be writable before anything is played into it.
    const std::filesystem::path folder = std::filesystem::path(options.recordFile).parent_path();
    if (!folder.empty() && !engine::Files::CreateDirectories(folder.string())) {
      error = "cannot create the folder of the replay \"" + options.recordFile + "\"";
      return false;
    }
    // Writing an empty file shows a bad path before the game is played rather than after it. It
    // also empties an earlier replay of that name.
    if (!engine::Files::WriteTextAtomic(options.recordFile, "")) {
      error = "cannot write the replay \"" + options.recordFile + "\"";
      return false;
    }
    file_ = options.recordFile;
    return true;
  }
  std::string bytes;
  if (!engine::Files::ReadText(options.replayFile, bytes)) {
    error = "cannot read the replay \"" + options.replayFile + "\"";
    return false;
  }
  if (!DecodeReplay(bytes, replay_, error)) {
    error = "cannot play \"" + options.replayFile + "\": " + error;
    return false;
  }
  // Input recorded on one set of content means nothing on another, so a different hash refuses the
  // replay, while a different build only draws a warning in Begin.
  const std::string content = ContentHash(assetsDir);
  if (content != replay_.contentHash) {
    error = "cannot play \"" + options.replayFile + "\": it was recorded on other content (content hash " +
            replay_.contentHash + "; the content folder \"" + assetsDir + "\" hashes to " + content + ")";
    return false;
  }
  try {
    // at() throws on a missing key and get on a wrong type, and both become the error below. The
    // settings read with value() fall back to false, so a replay without "soundCues" still plays.
    const auto& o = replay_.start.at("options");
    options.autoplay = o.at("autoplay").get<bool>();
    options.dev = o.at("dev").get<bool>();
    options.lang = o.at("lang").get<std::string>();
    options.adsMode = o.at("ads").get<std::string>();
    options.adsSeconds = o.at("adsSeconds").get<double>();
    options.adsViewerCloses = o.at("adsViewerCloses").get<bool>();
    options.section = o.at("section").get<std::string>();
    if (o.contains("difficulty")) options.difficulty = o.at("difficulty").get<int>();
    options.checkLevels = o.at("checkLevels").get<bool>();
    options.checkFrom = o.at("checkFrom").get<std::int64_t>();
    options.checkTo = o.at("checkTo").get<std::int64_t>();
    options.checkSections = o.at("checkSections").get<bool>();
    options.checkSectionNames = o.at("checkSectionNames").get<std::vector<std::string>>();
    options.tapToSlow = o.value("tapToSlow", false);
    options.reducedMotion = o.value("reducedMotion", false);
    options.hazardContrast = o.value("hazardContrast", false);
    options.soundCues = o.value("soundCues", false);
    options.battery = o.value("battery", false);
    if (o.contains("fps")) options.fps = o.at("fps").get<int>();
    if (o.contains("textScale")) options.textScale = o.at("textScale").get<int>();
  } catch (const std::exception& e) {
    error = "cannot play \"" + options.replayFile + "\": its settings do not read (" + e.what() + ")";
    return false;
  }
  if (!options.dataDir.empty()) {
    error = "--replay plays in a data folder of its own, on the recorded starting save: leave out --data-dir";
    return false;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "runner-replay-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer, and
  // pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    error = "cannot create a temporary data folder for the replay";
    return false;
  }
  options.dataDir = pattern;
  // Remembered before anything is written into it, so the destructor removes the folder even if
  // the next step fails.
  tempFolder_ = pattern;
  // Begin leaves a key out when the session started without that file. None is written then, and
  // the replay starts without it too.
  for (const char* name : {kSaveFile, kPrefsFile}) {
    const auto text = replay_.start.find(name);
    if (text != replay_.start.end() && text->is_string() &&
        !engine::Files::WriteTextAtomic(engine::Files::Join(pattern, name), text->get<std::string>())) {
      error = "cannot write the replay's starting save into " + pattern;
      return false;
    }
  }
  options.seed = replay_.seed;
  // The replay ends with its recorded display frames (each may hold several game frames, or
  // none); --frames still bounds the game frames played.
  options.seconds.reset();
  playing_ = true;
  file_ = options.replayFile;
  return true;
}

// Recording takes the save and settings as they are at this moment, so this has to run before the
// game changes either, and after the data folder is known.
void ReplaySession::Begin() {
  if (playing_) {
    const std::string build = BuildVersion(assetsDir_);
    engine::Log::Info("Replaying " + file_ + ": " + std::to_string(replay_.frameSeconds.size()) + " frames, " +
                      std::to_string(replay_.events.size()) + " input events, level index " +
                      std::to_string(replay_.start.value("level", std::int64_t{0})) + ", seed " +
                      std::to_string(replay_.seed) + ", recorded by " + replay_.build);
    if (build != replay_.build)
      engine::Log::Warning("Replay: recorded by build " + replay_.build + ", played by " + build);
    if (replay_.start.value("textEntry", false))
      engine::Log::Warning(
          "Replay: the session typed into a text field, which was not recorded; it goes out of step there");
    const auto screen = replay_.start.value("screen", nlohmann::ordered_json::array());
    // The size test skips the comparison for a replay that holds no screen. Another size only
    // draws a warning, as the input may still fit.
    if (screen.size() == 2 && (screen[0] != engine::Screen::width() || screen[1] != engine::Screen::height()))
      engine::Log::Warning("Replay: recorded on a " + screen[0].dump() + "x" + screen[1].dump() +
                           " screen, played on " + std::to_string(engine::Screen::width()) + "x" +
                           std::to_string(engine::Screen::height()) + ": taps may land elsewhere");
    return;
  }
  if (!recording_) return;
  replay_.build = BuildVersion(assetsDir_);
  replay_.contentHash = ContentHash(assetsDir_);
  const std::string folder = engine::PersistentDataFolder::Path();
  std::string save;
  // Stored under the file's own name, the key by which Prepare puts it back.
  if (engine::Files::ReadText(engine::Files::Join(folder, kSaveFile), save)) replay_.start[kSaveFile] = save;
  replay_.start["level"] = LevelOf(save);
  std::string prefs;
  if (engine::Files::ReadText(engine::Files::Join(folder, kPrefsFile), prefs)) replay_.start[kPrefsFile] = prefs;
  replay_.start["screen"] = {engine::Screen::width(), engine::Screen::height()};
  // Leaving keptFile_ empty is what turns the kept copy off: RunEnded and Finish both test it. A
  // file named by --record is still written.
  if (!engine::PersistentDataFolder::WritesAllowed()) return;
  const std::string replays = engine::Files::Join(folder, kReplaysFolder);
  if (!engine::Files::CreateDirectories(replays)) {
    engine::Log::Warning("Replay: cannot create " + replays + "; this session's replay is not kept");
    return;
  }
  // Named by the local time it started (and the process, for two the same second).
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[80];
  std::strftime(name, sizeof name, "session-%Y%m%d-%H%M%S", &local);
  // Keeps one fewer than the limit, leaving room for this session's own file.
  Prune(replays, "session-", kKeptSessions - 1);
  keptFile_ = engine::Files::Join(replays, std::string(name) + "-" + std::to_string(getpid()) + ".replay");
}

void ReplaySession::AddTo(engine::Engine& loop) {
  // Prepare sets at most one of the two flags, so a session never records what it is playing back.
  if (recording_) loop.AddSystem(std::make_unique<Recorder>(*this));
  if (playing_) loop.AddSystem(std::make_unique<Player>(*this, loop));
}

float ReplaySession::FrameSeconds(float live, bool realClock) {
  // Hands out the recorded steps in order, whatever the live clock says. Once they run out, the
  // live step is used.
  if (playing_) return nextFrame_ < replay_.frameSeconds.size() ? replay_.frameSeconds[nextFrame_++] : live;
  if (!recording_) return live;
  float step = live;
  if (realClock) {
    // Rounded on the running total, so game time never drifts from the clock by a tick.
    realTicks_ += static_cast<double>(live) * kTicksPerSecond;
    // Three frames of 1.24 ms bring the total to 12.4, 24.8 and 37.2 ticks, rounded to 12, 25 and
    // 37. The steps are 12, 13 and 12 ticks, 37 in all, where rounding each alone would give 36.
    const auto total = std::llround(realTicks_);
    step = static_cast<float>(static_cast<double>(total - stepTicks_) / kTicksPerSecond);
    stepTicks_ = total;
  }
  if (!Full()) replay_.frameSeconds.push_back(step);
  // The caller has to play this step, not the live one, or the recorded game and its replay would
  // run on different times.
  return step;
}

void ReplaySession::Focus(bool focused) {
  // In a replay the live window's focus is ignored here; the Player applies the recorded changes.
  if (!recording_) return;
  ReplayEvent event;
  event.kind = ReplayEvent::Kind::Focus;
  event.focused = focused;
  Record(std::move(event));
}

void ReplaySession::NoteStart() {
  // Callers need not know whether a recording is on: without one this does nothing.
  if (!active || !active->recording_) return;
  ReplayEvent event;
  event.kind = ReplayEvent::Kind::Start;
  active->Record(std::move(event));
}

void ReplaySession::Record(ReplayEvent event) {
  if (Full()) return;
  // Stamped here for every kind of event, so that all of them share the clock the Player reads.
  event.stamp = engine::Input::FramesBegun();
  replay_.events.push_back(std::move(event));
}

bool ReplaySession::Full() const {
  // Reaching either limit stops both lists, because frames and events are added only after this
  // check. Neither grows afterwards, so a full recording stays full.
  if (replay_.frameSeconds.size() < kMaxFrames && replay_.events.size() < kMaxEvents) return false;
  if (!fullLogged_) {
    // Only the log-once flag changes, which is why a const method may set it.
    const_cast<ReplaySession*>(this)->fullLogged_ = true;
    engine::Log::Warning("Replay: the recording stops here, at " + std::to_string(replay_.frameSeconds.size()) +
                         " frames and " + std::to_string(replay_.events.size()) + " events");
  }
  return true;
}

bool ReplaySession::WriteTo(const std::string& path, std::string& error) const {
  if (engine::Files::WriteTextAtomic(path, EncodeReplay(replay_), &error)) return true;
  error = "cannot write the replay \"" + path + "\": " + error;
  return false;
}

// Encoding happens here, on the caller's thread, so the writer gets bytes of its own and does not
// read replay_ while it grows. Failures of earlier writes are logged on the way.
void ReplaySession::Keep(const std::string& path) {
  if (!writer_) writer_ = std::make_unique<Writer>();
  for (const std::string& error : writer_->TakeErrors()) engine::Log::Warning("Replay: " + error);
  writer_->Submit(path, EncodeReplay(replay_));
}

void ReplaySession::RunEnded(bool lost, std::int64_t level) {
  // Overwrites the session's one file with everything recorded so far, so a session that ends
  // abruptly still leaves a replay up to its last finished run.
  if (!keptFile_.empty()) Keep(keptFile_);
  // The checker names its own losses (SaveLoss from its report).
  if (lost && autoplay_ && !checking_) SaveLoss("level-" + std::to_string(level + 1));
}

// Returns the path as soon as the bytes are queued, so the file may not exist yet. An empty string
// means that nothing was saved.
std::string ReplaySession::SaveLoss(const std::string& name) {
  if (!recording_ || !engine::PersistentDataFolder::WritesAllowed()) return {};
  const std::string replays = engine::Files::Join(engine::PersistentDataFolder::Path(), kReplaysFolder);
  if (!engine::Files::CreateDirectories(replays)) return {};
  // The frame number, zero-padded, keeps the names in the order of the losses.
  char frame[24];
  // Prune sorts by name, so the padding matters: frame 4200 becomes 0000004200 and sorts before
  // frame 15000.
  std::snprintf(frame, sizeof frame, "%010zu", replay_.frameSeconds.size());
  Prune(replays, "lost-", kKeptLosses - 1);
  const std::string path =
      engine::Files::Join(replays, "lost-f" + std::string(frame) + "-" + FileNamePart(name) + ".replay");
  Keep(path);
  engine::Log::Info("Replay of the loss saved: " + path);
  return path;
}

bool ReplaySession::Finish(std::string& error) {
  // A replay being played stops here. Its file_ names the file it was read from, which must not be
  // written over.
  if (!recording_) return true;
  // Adds what was played since the last run ended.
  if (!keptFile_.empty()) Keep(keptFile_);
  if (writer_) {
    // The last copies have to reach the disk before their errors can be collected. A failed kept
    // copy is only logged, whereas a failure of the file asked for makes this return false.
    writer_->Flush();
    for (const std::string& e : writer_->TakeErrors()) engine::Log::Warning("Replay: " + e);
  }
  if (file_.empty()) return true;
  if (!WriteTo(file_, error)) return false;
  engine::Log::Info("Replay written: " + file_ + ", " + std::to_string(replay_.frameSeconds.size()) + " frames, " +
                    std::to_string(replay_.events.size()) + " input events, " +
                    std::to_string(EncodeReplay(replay_).size()) + " bytes");
  return true;
}
