// Scripted input for headless runs: one step a line (start, wait S, down X Y, move X Y, up,
// hold S [X Y], tap NAME, await NAME [S], back, key NAME; '#' starts a comment), played frame
// by frame at the start of each frame, before the game reads its input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

struct ScriptStep {
  enum class Kind { Start, Wait, Down, Move, Up, Hold, Tap, Await, Back, Key };
  /// How long an "await" waits when its line gives no time, in seconds of real time.
  static constexpr float kAwaitSeconds = 10;
  Kind kind = Kind::Start;
  int line = 0;
  float seconds = 0;
  float x = 0, y = 0;
  bool hasPosition = false;
  std::string name;
};

/// Parses a whole script; on the first bad line returns false with "FILE:LINE: reason".
bool ParseRunnerScript(const std::string& text, const std::string& fileName, std::vector<ScriptStep>& steps,
                       std::string& error);

/// What the script's steps do in the program.
struct ScriptActions {
  /// Starts the run; false while the game is not ready for it (no run warmed up yet).
  std::function<bool()> start;
  enum class Touch { Down, Move, Up };
  std::function<void(Touch, float x, float y)> touch;
  /// Taps the interface object at a "/" path; false when there is none or it is not shown.
  std::function<bool(const std::string& path)> tap;
  /// False while the object at a "/" path is on a screen that has just appeared and takes no
  /// tap yet: the tap waits for it, as a player's would.
  std::function<bool(const std::string& path)> tapReady;
  /// Whether a tap at the "/" path would reach the object now (shown and taking taps).
  std::function<bool(const std::string& path)> tappable;
  /// Presses and releases a key by name ("back" is the back key).
  std::function<bool(const std::string& key)> key;
  /// Centre of the screen, where a hold without a position touches.
  std::function<void(float& x, float& y)> screenCentre;
};

class ScriptRunner final : public engine::EngineSystem {
 public:
  ScriptRunner(std::vector<ScriptStep> steps, ScriptActions actions, std::string fileName)
      : steps_(std::move(steps)), actions_(std::move(actions)), fileName_(std::move(fileName)) {}
  void OnInput() override;
  bool Done() const { return next_ >= steps_.size() && !holding_ && !awaiting_; }
  /// Why the script stopped the run ("FILE:LINE: ..."), empty while it has not.
  const std::string& failure() const { return failure_; }

 private:
  bool RunStep(const ScriptStep& step);
  /// Stops the run at step's line with why.
  void Fail(const ScriptStep& step, const std::string& why);

  std::vector<ScriptStep> steps_;
  ScriptActions actions_;
  std::string fileName_;
  std::string failure_;
  std::size_t next_ = 0;
  double waitLeft_ = 0;
  /// The "await" step being waited on, if any, and the time it has left.
  const ScriptStep* awaiting_ = nullptr;
  double awaitLeft_ = 0;
  bool holding_ = false;
  double holdLeft_ = 0;
  float holdX_ = 0, holdY_ = 0;
  float lastX_ = 0, lastY_ = 0;
  bool firstFrame_ = true;
  // Whether the game has run a frame since the script started: before that its components
  // have not started (their first frame comes after this input step), so nothing takes a tap.
  bool gameStarted_ = false;
};
