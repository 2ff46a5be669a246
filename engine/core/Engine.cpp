// The frame loop: clocks, physics steps, component passes, routines, systems, destroys.
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}
bool Engine::HasCurrent() { return current != nullptr; }

Engine::Engine(EngineContext& context)
    : scope_(context), scene_(std::make_unique<Scene>(true, "game")), routines_(std::make_unique<RoutineScheduler>()) {
  previous_ = current;
  current = this;
  previousActiveScene_ = Scene::Active();
  Scene::SetActive(scene_.get());
  Time::Reset();
}

Engine::~Engine() {
  // Components may reach the engine from OnDisabled/OnDestroyed: it stays current meanwhile.
  Transform::SetStepBlending(false);
  scene_->Clear();
  systems_.clear();
  scene_.reset();
  routines_.reset();
  current = previous_;
  Scene::SetActive(previousActiveScene_);
}

void Engine::SetFixedFrame(float seconds) {
  fixedFrame_ = seconds > 0 ? seconds : 0;
  banked_ = 0;
}

float Engine::FrameRemainder() const {
  if (fixedFrame_ <= 0) return 0;
  const double share = banked_ / fixedFrame_;
  return static_cast<float>(share < 0 ? 0 : share > 1 ? 1 : share);
}

void Engine::Step(float unscaledDelta) {
  if (shutDown_) return;
  // The frame reads this engine's services, whatever context was entered since.
  EngineContext::Scope running(context());
  if (fixedFrame_ <= 0) {
    lastStepFrames_ = 1;
    RunGameFrame(unscaledDelta, true);
    return;
  }
  // A display frame far too long (a stall, a debugger) banks no more than the longest game
  // frame would have played: the game slows down rather than running a burst of frames.
  const float maxBank = Time::MaximumDeltaTime();
  banked_ += unscaledDelta < maxBank ? unscaledDelta : maxBank;
  // The tolerance keeps 1/30 s of real time, in float, from losing its second 1/60 s frame.
  constexpr double kTolerance = 1e-6;
  int frames = 0;
  while (banked_ + kTolerance >= fixedFrame_ * (frames + 1)) ++frames;
  banked_ -= static_cast<double>(fixedFrame_) * frames;
  if (banked_ < 0) banked_ = 0;
  lastStepFrames_ = frames;
  for (int i = 0; i < frames && !shutDown_; ++i) RunGameFrame(fixedFrame_, i + 1 == frames);
  if (frames == 0) Draw();
}

void Engine::RunGameFrame(float unscaledDelta, bool draw) {
  for (auto& s : systems_) s->OnInput();

  Time::State& t = Time::Mutable();
  ++t.frameCount;
  t.unscaledDeltaTime = unscaledDelta;
  t.unscaledTime += unscaledDelta;
  float scaledDelta = (unscaledDelta < t.maximumDeltaTime ? unscaledDelta : t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = scaledDelta;
  t.time += scaledDelta;

  RunPhysicsSteps();
  scene_->RunFirstFrames();
  scene_->RunFrame();
  routines_->ResumeFrame();
  for (auto& s : systems_) s->OnAnimate(*scene_);
  scene_->RunLateFrame();
  if (draw) Draw();
  routines_->ResumeEndOfFrame();
  scene_->FlushDestroys();
  for (auto& s : systems_) s->OnFrameEnd(*scene_);
}

void Engine::SetDrawBetweenSteps(bool on) { Transform::SetStepBlending(on); }

float Engine::StepShare() const {
  const Time::State& t = Time::Mutable();
  if (t.fixedDeltaTime <= 0) return 0;
  const double drawn = t.time + banked_ * t.timeScale;
  const double share = (drawn - t.fixedTime) / t.fixedDeltaTime;
  return static_cast<float>(share < 0 ? 0 : share > 1 ? 1 : share);
}

void Engine::Draw() {
  const bool between = Transform::StepBlending();
  if (between) Transform::ShowBetweenSteps(StepShare());
  for (auto& s : systems_) s->OnRender(*scene_);
  if (between) Transform::EndShowBetweenSteps();
}

void Engine::RunPhysicsSteps() {
  Time::State& t = Time::Mutable();
  // The physics clock catches up with the game clock in fixed steps; the small tolerance
  // keeps 1/60 s frames from losing a step to rounding.
  constexpr double kTolerance = 1e-7;
  int steps = 0;
  while (t.fixedTime + t.fixedDeltaTime <= t.time + kTolerance) {
    if (steps == maxPhysicsStepsPerFrame) {
      t.fixedTime = t.time;
      break;
    }
    t.fixedTime += t.fixedDeltaTime;
    ++t.physicsStepCount;
    Transform::BeginPhysicsStep();
    // What was enabled since the last pass has its first frame before its first step.
    scene_->RunFirstFrames();
    t.inPhysicsStep = true;
    scene_->RunPhysicsStep();
    for (auto& s : systems_) s->OnPhysicsStep(*scene_);
    t.inPhysicsStep = false;
    ++steps;
  }
}

void Engine::SetFocus(bool focused) { scene_->RunFocusChanged(focused); }

void Engine::Shutdown() {
  if (shutDown_) return;
  scene_->RunQuitting();
  scene_->Clear();
  shutDown_ = true;
}

}  // namespace engine
