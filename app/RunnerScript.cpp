// Parsing and frame-by-frame playing of runner scripts.
#include "RunnerScript.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace {

// Turns script text into a list of steps, then plays the list through callbacks in the input phase
// of each frame. Parsing comes first and stops at the first bad line. OnInput settles a running
// hold or wait before it takes new steps, and RunStep's result tells it whether another step may
// follow in the same frame. The index of the next step and the time left are what carries over
// between frames. A failed tap records the reason, skips the remaining steps and asks the
// application to quit.
bool ReadNumber(std::istringstream& in, float& out) {
  std::string token;
  if (!(in >> token)) return false;
  try {
    std::size_t used = 0;
    out = std::stof(token, &used);
    // Requires the whole word to be the number, so "1.5s" is refused rather than read as 1.5.
    return used == token.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Consumes a word to find out, so it has to be the last read on a line.
bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace

bool ParseRunnerScript(const std::string& text, const std::string& fileName, std::vector<ScriptStep>& steps,
                       std::string& error) {
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not a command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word)) continue;
    auto fail = [&](const std::string& why) {
      error = fileName + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    ScriptStep step;
    step.kind = ScriptStep::Kind::Start;
    step.line = lineNo;
    if (word == "start" || word == "up" || word == "back") {
      step.kind = word == "start" ? ScriptStep::Kind::Start
                  : word == "up"  ? ScriptStep::Kind::Up
                                  : ScriptStep::Kind::Back;
    } else if (word == "wait") {
      step.kind = ScriptStep::Kind::Wait;
      if (!ReadNumber(in, step.seconds) || step.seconds < 0) return fail("\"wait\" expects a number of seconds");
    } else if (word == "down" || word == "move") {
      step.kind = word == "down" ? ScriptStep::Kind::Down : ScriptStep::Kind::Move;
      if (!ReadNumber(in, step.x) || !ReadNumber(in, step.y)) return fail("\"" + word + "\" expects X Y in pixels");
      step.hasPosition = true;
    } else if (word == "hold") {
      step.kind = ScriptStep::Kind::Hold;
      if (!ReadNumber(in, step.seconds) || step.seconds < 0) return fail("\"hold\" expects a number of seconds");
      std::istringstream::pos_type mark = in.tellg();
      float x = 0;
      if (ReadNumber(in, x)) {
        step.x = x;
        if (!ReadNumber(in, step.y)) return fail("\"hold\" expects both X and Y, or neither");
        step.hasPosition = true;
      } else {
        in.clear();
        in.seekg(mark);
      }
    } else if (word == "await") {
      step.kind = ScriptStep::Kind::Await;
      step.seconds = ScriptStep::kAwaitSeconds;
      if (!(in >> step.name)) return fail("\"await\" expects a name");
      std::string limit;
      if (in >> limit) {
        std::istringstream number(limit);
        if (!ReadNumber(number, step.seconds) || step.seconds < 0)
          return fail("\"await\" expects a name and at most a number of seconds");
      }
    } else if (word == "tap" || word == "key") {
      step.kind = word == "tap" ? ScriptStep::Kind::Tap : ScriptStep::Kind::Key;
      if (!(in >> step.name)) return fail("\"" + word + "\" expects a name");
      if (step.kind == ScriptStep::Kind::Key && !engine::Input::KeyCodeFromName(step.name))
        return fail("unknown key \"" + step.name + "\"");
    } else {
      return fail("unknown step \"" + word + "\"");
    }
    if (!AtEnd(in)) return fail("unexpected text after the \"" + word + "\" step");
    steps.push_back(step);
  }
  return true;
}

void ScriptRunner::OnInput() {
  // The previous frame's duration counts down waits and holds.
  const double dt = firstFrame_ ? 0.0 : engine::Time::UnscaledDeltaTime();
  gameStarted_ = !firstFrame_;
  firstFrame_ = false;
  if (holding_) {
    holdLeft_ -= dt;
    if (holdLeft_ > 1e-9) {
      actions_.touch(ScriptActions::Touch::Move, holdX_, holdY_);
      return;
    }
    holding_ = false;
    actions_.touch(ScriptActions::Touch::Up, holdX_, holdY_);
    return;
  }
  if (waitLeft_ > 0) {
    waitLeft_ -= dt;
    if (waitLeft_ > 1e-9) return;
    waitLeft_ = 0;
  }
  if (awaiting_) {
    if (!gameStarted_ || !actions_.tappable(awaiting_->name)) {
      awaitLeft_ -= dt;
      if (awaitLeft_ > 1e-9) return;
      const ScriptStep& step = *awaiting_;
      awaiting_ = nullptr;
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g", step.seconds);
      Fail(step, "await " + step.name + ": \"" + step.name + "\" was not shown to tap within " + limit + " s");
      return;
    }
    awaiting_ = nullptr;
  }
  // Steps other than waits and holds run at once, several in one frame if they follow each
  // other; a touch step ends the frame so each touch phase is seen by the game.
  while (next_ < steps_.size() && failure_.empty()) {
    const ScriptStep& step = steps_[next_++];
    if (!RunStep(step)) break;
  }
}

bool ScriptRunner::RunStep(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::Start:
      if (!actions_.start()) {
        --next_;  // try again next frame: the menu is not up yet
        return false;
      }
      engine::Log::Info("Script: start");
      return true;
    case Kind::Wait:
      waitLeft_ = step.seconds;
      return false;
    case Kind::Down:
    case Kind::Move:
      lastX_ = step.x;
      lastY_ = step.y;
      actions_.touch(step.kind == Kind::Down ? ScriptActions::Touch::Down : ScriptActions::Touch::Move, step.x, step.y);
      return false;
    case Kind::Up:
      actions_.touch(ScriptActions::Touch::Up, lastX_, lastY_);
      return false;
    case Kind::Hold: {
      float x = step.x, y = step.y;
      if (!step.hasPosition) actions_.screenCentre(x, y);
      holdX_ = lastX_ = x;
      holdY_ = lastY_ = y;
      holding_ = true;
      holdLeft_ = step.seconds;
      actions_.touch(ScriptActions::Touch::Down, x, y);
      return false;
    }
    case Kind::Tap:
      if (actions_.tapReady && !actions_.tapReady(step.name)) {
        --next_;  // try again next frame: the screen has just appeared
        return false;
      }
      // A tap on something missing or hidden means the script no longer matches the game:
      // the run stops rather than going on with a different story.
      if (!actions_.tap(step.name)) Fail(step, "tap " + step.name + ": nothing shown to tap at \"" + step.name + "\"");
      return false;
    case Kind::Await:
      // Checked at once, so an object already shown costs no frame.
      if (gameStarted_ && actions_.tappable(step.name)) return true;
      awaiting_ = &step;
      awaitLeft_ = step.seconds;
      return false;
    case Kind::Back:
      actions_.key("back");
      return false;
    case Kind::Key:
      if (!actions_.key(step.name))
        engine::Log::Warning(fileName_ + ":" + std::to_string(step.line) + ": unknown key \"" + step.name + "\"");
      return false;
  }
  return true;
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
  // The script no longer matches the game: the run stops rather than going on with a
  // different story.
  failure_ = fileName_ + ":" + std::to_string(step.line) + ": " + why;
  engine::Log::Error(failure_);
  next_ = steps_.size();
  engine::Application::Quit();
}
