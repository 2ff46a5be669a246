// --record and --replay: a session's replay is written from what the input layer takes (queued
// touches and keys, interface taps, the script's start, focus changes) and each frame's step;
// a replay is played back by feeding the same steps and input in at the same input passes. Every
// session also keeps its replay in the data folder, and the built-in player's losses theirs.
#pragma once

#include <memory>
#include <string>

#include "RunnerOptions.h"
#include "engine/core/Engine.h"
#include "game/replay/Replay.h"

class ReplaySession {
 public:
  ReplaySession();
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  /// Before the data folder is chosen. --record: checks the options it cannot go with and fixes
  /// the seed (drawn now when none is given). --replay: reads the replay, refuses one of another
  /// format or content or a damaged one, and sets the options it was recorded with (seed,
  /// frames, language, built-in player, ...) and a fresh temporary data folder holding its
  /// starting save. False with the reason in error.
  bool Prepare(RunnerOptions& options, const std::string& assetsDir, std::string& error);
  /// After the data folder is set, before the first game: the recording takes the starting
  /// save, the screen and the content's hash; a replay says what it plays.
  void Begin();

  bool Recording() const { return recording_; }
  bool Playing() const { return playing_; }
  /// A replay being played has no recorded display frame left: the session it recorded ended.
  bool Exhausted() const { return playing_ && nextFrame_ >= replay_.frameSeconds.size(); }

  /// Adds the recorder or player to a game's engine, before the input system.
  void AddTo(engine::Engine& loop);

  /// The unscaled seconds the next frame steps by: live (the clock's) while recording, kept
  /// to whole 0.1 ms ticks when it comes from the real clock so that the file stays small;
  /// the recorded step when playing.
  float FrameSeconds(float live, bool realClock);
  /// The window's focus changed (recorded; a replay brings its own).
  void Focus(bool focused);
  /// The script's or the main menu's start of a run.
  static void NoteStart();

  /// Saves the session so far as the replay of a lost level into the data folder ("replays/
  /// lost-NAME-fFRAME.replay", the oldest beyond a few removed); its path, or empty when the data
  /// folder takes no writes.
  std::string SaveLoss(const std::string& name);

  /// Writes the recording (--record's file and the data folder's copy); false with the reason
  /// in error.
  bool Finish(std::string& error);

  /// Sessions' and losses' replays kept in the data folder's "replays" folder.
  static constexpr std::size_t kKeptSessions = 5;
  /// This session's kept replay in the data folder (empty when none is kept).
  const std::string& KeptFile() const { return keptFile_; }
  static constexpr std::size_t kKeptLosses = 10;
  /// A recording stops growing after an hour at 60 frames a second, or this many events, so a
  /// kept replay stays within a few megabytes however long the game stays open.
  static constexpr std::size_t kMaxFrames = 60 * 60 * 60;
  static constexpr std::size_t kMaxEvents = 200000;

 private:
  class Recorder;
  class Player;
  class Writer;
  friend class Recorder;
  friend class Player;
  void Record(ReplayEvent event);
  /// A run ended (the recorder saw the game over or the win): the kept copy is brought up to
  /// date, and a loss of the built-in player is saved.
  void RunEnded(bool lost, std::int64_t level);
  bool Full() const;
  /// Writes the session so far to path; false with the reason in error.
  bool WriteTo(const std::string& path, std::string& error) const;
  /// Hands the session so far to the background writer for path.
  void Keep(const std::string& path);

  bool recording_ = false;
  bool playing_ = false;
  std::string file_;
  /// The data folder's copy of this session's replay; empty when the folder takes no writes.
  std::string keptFile_;
  bool autoplay_ = false;
  bool checking_ = false;
  bool fullLogged_ = false;
  std::string assetsDir_;
  /// The replay's data folder, removed at the end.
  std::string tempFolder_;
  Replay replay_;
  std::unique_ptr<Writer> writer_;
  std::size_t nextFrame_ = 0;
  std::size_t nextEvent_ = 0;
  double realTicks_ = 0;
  std::int64_t stepTicks_ = 0;
};
