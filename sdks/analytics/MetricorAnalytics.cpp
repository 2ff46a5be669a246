// The analytics stand-in: events kept until initialization, then appended to the data folder's
// "analytics.jsonl", one compact JSON object a line.
#include "sdks/analytics/MetricorAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentDataFolder.h"
#include "sdks/SdkClock.h"

namespace Metricor {

namespace {

constexpr const char* kFileName = "analytics.jsonl";
// Bounds the events kept while the SDK waits for a consent answer that may never come.
constexpr std::size_t kMaxKeptEvents = 1000;

// Everything the SDK remembers sits in this one object, so Reset can replace it whole. A new field
// needs a default that means "not initialized".
struct AnalyticsState {
  bool initialized = false;
  std::string build;
  std::string sessionId;
  // Finished JSON lines, oldest first, written before a session exists; their "session" is still
  // empty.
  std::vector<std::string> kept;
  bool writeFailureLogged = false;
#if defined(__APPLE__)
  ITrackingListener* trackingListener = nullptr;
  int trackingFramesLeft = 0;
#endif
};

AnalyticsState& State() { return engine::EngineContext::Current().Get<AnalyticsState>(); }

// UTC time with milliseconds, both taken from one clock reading so they belong together. tm_year
// counts from 1900 and tm_mon from 0, hence the additions; 7 ms prints as ".007Z".
std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return text;
}

std::string NewSessionId() {
  std::random_device device;
  // Two 32-bit numbers of eight hex digits each, plus the terminating zero: 8 + 8 + 1 = 17.
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

// Opens the file to append to, never through a link planted under its name (which would write
// wherever it points): such a link is replaced by the file itself.
int OpenForAppend(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0644);
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0644);
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void Write(const std::string& line) {
  AnalyticsState& s = State();
  // The instance that holds the data folder owns the file; this one only logs its events.
  if (!engine::PersistentDataFolder::WritesAllowed()) return;
  const std::string path = MetricorAnalytics::FilePath();
  const std::string text = line + '\n';
  int fd = OpenForAppend(path);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 &&
      static_cast<std::uintmax_t>(st.st_size) + text.size() > MetricorAnalytics::kMaxFileBytes) {
    // Full: the file becomes the previous one (replacing the one before) and a new one starts.
    ::close(fd);
    fd = ::rename(path.c_str(), MetricorAnalytics::PreviousFilePath().c_str()) == 0 ? OpenForAppend(path) : -1;
  }
  const bool ok = fd >= 0 && WriteAll(fd, text);
  if (fd >= 0) ::close(fd);
  if (!ok && !s.writeFailureLogged) {
    s.writeFailureLogged = true;
    engine::Log::Error("Metricor : cannot write the analytics file " + path + "; events are only logged");
  }
}

// Adds the build and session, logs the event and writes it (or keeps it until initialization).
void Send(nlohmann::ordered_json& j) {
  AnalyticsState& s = State();
  j["build"] = s.build;
  j["session"] = s.sessionId;
  // Replacement characters keep an event with a broken name a valid line.
  const std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  engine::Log::Info("Metricor : " + line);
  if (s.initialized) {
    Write(line);
  } else if (s.kept.size() < kMaxKeptEvents) {
    s.kept.push_back(line);
  }
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "start";
}

void MetricorAnalytics::Initialize() {
  AnalyticsState& s = State();
  // A repeated call keeps the first session id.
  if (s.initialized) return;
  s.initialized = true;
  s.sessionId = NewSessionId();
  engine::Log::Info("Metricor : initialized, session " + s.sessionId);
  std::vector<std::string> kept = std::move(s.kept);
  // A moved-from vector has an unspecified content, so it is emptied explicitly.
  s.kept.clear();
  for (std::string& line : kept) {
    // Kept events get the session they are sent in.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
    // The key already exists, so ordered_json replaces its value in place and the field order
    // matches that of events written directly.
    j["session"] = s.sessionId;
    // A plain dump throws on invalid UTF-8; the kept line already had such bytes replaced when it
    // was first dumped.
    Write(j.dump());
  }
}

bool MetricorAnalytics::IsInitialized() { return State().initialized; }

void MetricorAnalytics::ConfigureBuild(const std::string& build) { State().build = build; }

const std::string& MetricorAnalytics::Build() { return State().build; }

void MetricorAnalytics::AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& names,
                                            std::optional<int> score) {
  nlohmann::ordered_json j;
  j["time"] = UtcNow();
  j["status"] = ProgressionStatusName(status);
  j["names"] = names;
  if (score) j["score"] = *score;
  Send(j);
}

void MetricorAnalytics::AddDeathEvent(const DeathEvent& death) {
  nlohmann::ordered_json j;
  j["event"] = "death";
  j["time"] = UtcNow();
  j["level"] = death.level;
  j["section"] = death.section;
  j["section_index"] = death.sectionIndex;
  j["obstacle"] = death.obstacle;
  j["distance"] = death.distance;
  j["x"] = death.x;
  j["z"] = death.z;
  j["content"] = death.content;
  Send(j);
}

#if defined(__APPLE__)
void MetricorAnalytics::RequestTrackingAuthorization(ITrackingListener* listener) {
  sdks::SdkClock::EnsureInstalled();
  State().trackingListener = listener;
  State().trackingFramesLeft = 3;
}
#endif

const std::string& MetricorAnalytics::SessionId() { return State().sessionId; }

std::string MetricorAnalytics::FilePath() {
  return engine::Files::Join(engine::PersistentDataFolder::Path(), kFileName);
}

std::string MetricorAnalytics::PreviousFilePath() { return FilePath() + ".1"; }

void MetricorAnalytics::Update() {
#if defined(__APPLE__)
  AnalyticsState& s = State();
  // The count is lowered before the test: 3 becomes 2, 1, then 0, so the third Update delivers the
  // answer.
  if (s.trackingListener && --s.trackingFramesLeft <= 0) {
    ITrackingListener* listener = s.trackingListener;
    // Cleared before the call, so a request made from inside the callback is not wiped out.
    s.trackingListener = nullptr;
    // The stand-in's user allows tracking.
    listener->TrackingAuthorized();
  }
#endif
}

// Also drops a pending tracking request and lets a write failure be logged again.
void MetricorAnalytics::Reset() { State() = AnalyticsState{}; }

}  // namespace Metricor
