// The death recap: the last moments of a run (the runner's and the moving hazards' placements,
// sampled every frame) played again, slowed, on the scene's own objects when the run is lost,
// then everything put back where the run ended. It changes nothing the run's outcome reads.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

class CoreController;

class RunRecap : public engine::Component {
 public:
  engine::Ref<CoreController> core;
  /// How much of the run's end is kept and shown again, in seconds of game time.
  float seconds = 1.5f;
  /// How fast it plays against real time.
  float playbackRate = 0.4f;

  template <class V>
  void Fields(V& v) {
    v("core", core);
    v("seconds", seconds);
    v("playbackRate", playbackRate);
  }

  bool Playing() const { return playing_; }
  /// How far the playback is, from 0 to 1 (1 when not playing).
  float Progress() const;
  /// Ends the playback now and puts everything back where the run ended.
  void Skip();
  /// The seconds of run kept so far.
  float KeptSeconds() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Pose {
    engine::Ref<engine::Transform> transform;
    engine::Vec3 position;
    engine::Quat rotation;
  };
  struct Frame {
    float time = 0;
    std::vector<Pose> poses;
  };

  bool RunGoesOn() const;
  void Sample(Frame& into) const;
  void Record();
  void Begin();
  void ShowAt(float time);
  static void Put(const Pose& pose);
  void Clear();

  // Oldest first; frames dropped off the front are kept for reuse, so that a warm run does
  // not allocate.
  std::vector<Frame> frames_;
  std::size_t first_ = 0;
  std::vector<Frame> spare_;
  Frame end_;
  bool playing_ = false;
  float start_ = 0;
  float playTime_ = 0;
};
