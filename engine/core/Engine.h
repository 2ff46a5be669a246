// Engine: the frame loop over the playing scene, with its clocks, routines and the systems
// that later layers plug in (physics, animation, input, rendering, audio).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Scene.h"

namespace engine {

class RoutineScheduler;

/// A subsystem driven by the frame loop at fixed points of the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of the frame, before the clocks advance.
  virtual void OnInput() {}
  /// After every component's OnPhysicsStep: overlap detection and trigger dispatch.
  virtual void OnPhysicsStep(Scene&) {}
  /// After the frame's routines: animation state machines.
  virtual void OnAnimate(Scene&) {}
  /// After OnLateFrame: draw the frame.
  virtual void OnRender(Scene&) {}
  /// After the end-of-frame routines and destroys.
  virtual void OnFrameEnd(Scene&) {}
};

class Engine {
 public:
  /// Runs in the given context (by default the current one: a test's, the runner session's),
  /// which is current while the engine lives and which the static services read. A new engine
  /// starts the context's clocks at zero; the rest (data folder, asset database, flags) is
  /// the session's and carries over to the next engine, as a content reload needs.
  explicit Engine(EngineContext& context = EngineContext::Current());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that is running (the most recently constructed one still alive).
  static Engine& Current();
  static bool HasCurrent();

  /// Every service's state for this engine: EngineContext::Get<T>() for T's.
  EngineContext& context() { return scope_.context(); }
  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return *routines_; }

  /// Adds a system; systems run in the order they were added.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Runs the game for a frame that lasted unscaledDelta seconds of real time: one game frame
  /// of that length, or, with a fixed frame set, as many whole fixed frames as the banked
  /// real time holds (possibly none), drawing once after the last. Never blocks, so a host
  /// may call it once per display or browser animation frame.
  void Step(float unscaledDelta);
  /// Game frames of a fixed length (0: every Step is one frame of its own length). With a
  /// fixed frame, what the game decides does not depend on how long display frames are:
  /// the same input gives the same run at 60 and at 30 frames a second.
  void SetFixedFrame(float seconds);
  float FixedFrame() const { return fixedFrame_; }
  /// How far the banked real time is into the next fixed frame, 0 to 1: the drawn frame is
  /// that much older than real time.
  float FrameRemainder() const;
  /// Draws what physics steps move between its last two placements, as far as the display
  /// frame's time is past the latest step (see Transform::SetStepBlending); the drawn frame
  /// is then up to one physics step behind the game. Off by default, and off again when this
  /// engine ends.
  void SetDrawBetweenSteps(bool on);
  /// How far the time drawn is past the latest physics step, in steps, 0 to 1.
  float StepShare() const;
  /// Game frames the last Step ran.
  int LastStepFrames() const { return lastStepFrames_; }
  /// Application focus gained or lost: OnFocusChanged on every live component.
  void SetFocus(bool focused);
  /// Application quit: OnQuitting on every live component, then the scene is destroyed.
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }

  /// Upper bound of physics steps in one frame; the remainder is dropped (the game slows
  /// down rather than spiralling when a frame takes far too long).
  int maxPhysicsStepsPerFrame = 20;

 private:
  void RunPhysicsSteps();
  /// One game frame of the given real length; draws only when draw is set.
  void RunGameFrame(float unscaledDelta, bool draw);
  /// Only the drawing of a frame (a display frame shorter than a fixed game frame).
  void Draw();

  // First member: the context stays current until every other member is gone.
  EngineContext::Scope scope_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  Engine* previous_ = nullptr;
  Scene* previousActiveScene_ = nullptr;
  bool shutDown_ = false;
  float fixedFrame_ = 0;
  double banked_ = 0;
  int lastStepFrames_ = 0;
};

}  // namespace engine
