// The hazard watch: which boxes stand within warning distance ahead of the runner, and on
// which side; in the shipped game, each hazard coming within it raises one cue, panned to it.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/def/Accessibility.h"
#include "game/core/run/HazardWatch.h"
#include "game/core/run/RunScene.h"
#include "game/ui/ShippedScene.h"
#include "toolkit/audio/SFXInstance.h"

using engine::Aabb;
using engine::Vec3;

TEST(HazardWatch, ABoxCountsWhenItsNearSideIsWithinTheDistanceAheadAndItsNearEdgeWithinTheReach) {
  struct Case {
    const char* what;
    Aabb box;
    bool in;
    float ahead, side;
  };
  // The runner at the origin running along +z, its right +x; 14 m ahead, 4 m to each side.
  const Case cases[] = {
      {"straight ahead", {{-1, 0, 5}, {1, 1, 6}}, true, 5, 0},
      {"just inside the distance", {{-1, 0, 13.9f}, {1, 1, 20}}, true, 13.9f, 0},
      {"past the distance", {{-1, 0, 14.5f}, {1, 1, 20}}, false, 0, 0},
      {"behind", {{-1, 0, -3}, {1, 1, -1}}, false, 0, 0},
      {"around the runner", {{-1, 0, -1}, {1, 1, 1}}, true, 0, 0},
      {"to the right", {{2, 0, 5}, {3, 1, 6}}, true, 5, 0.5f},
      {"to the left, at the reach", {{-5, 0, 5}, {-4, 1, 6}}, true, 5, -1},
      {"too far to the side", {{4.5f, 0, 5}, {6, 1, 6}}, false, 0, 0},
      {"across the line, mostly right", {{-1, 0, 5}, {3, 1, 6}}, true, 5, 0.25f},
  };
  for (const Case& c : cases) {
    float ahead = -1, side = -9;
    EXPECT_EQ(HazardWatch::Measure(c.box, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 14, 4, ahead, side), c.in) << c.what;
    if (!c.in) continue;
    EXPECT_NEAR(ahead, c.ahead, 1e-4) << c.what;
    EXPECT_NEAR(side, c.side, 1e-4) << c.what;
  }
}

namespace {

/// Every hazard the watch reports entering during the first seconds of level 1's run.
struct WatchedRun : testsupport::ShippedScene {
  HazardWatch* watch = nullptr;
  std::multiset<const Obstacle*> entered;
  int cues() {
    engine::GameObject* anchor = engine->scene().Find("Toolkit/Audio/HazardCue");
    if (!anchor) return 0;
    std::vector<TAMRIK::PellorToolkit::SFXInstance*> playing;
    anchor->GetComponentsInChildren(playing, true);
    return static_cast<int>(playing.size());
  }
  WatchedRun() {
    watch = engine->scene().Find("Game/Core")->GetComponent<HazardWatch>();
    // Removed with the scene's watch; this fixture outlives neither.
    watch->HazardEntered.SubscribeUnowned([this](const HazardWatch::Hazard& h) { entered.insert(h.obstacle.Get()); });
  }
};

}  // namespace

TEST(HazardWatch, EachHazardEntersOnceAndWithSoundCuesOnItsCueSoundsBesideTheListener) {
  for (bool cuesOn : {false, true}) {
    Accessibility::SetSoundCues(cuesOn);
    WatchedRun g;
    ASSERT_NE(g.watch, nullptr);
    g.StartRun();
    int most = 0;
    for (int i = 0; i < 60 * 6 && g.core->GameStateMachine.CurrentState() == g.core->GS_STARTED; ++i) {
      g.Frames(1);
      most = std::max(most, g.cues());
    }
    ASSERT_FALSE(g.entered.empty()) << "level 1 has hazards in its first seconds";
    for (const Obstacle* o : g.entered) EXPECT_EQ(g.entered.count(o), 1u) << "entered once";
    if (cuesOn) {
      EXPECT_GT(most, 0) << "a cue played";
      engine::GameObject* anchor = g.engine->scene().Find("Toolkit/Audio/HazardCue");
      ASSERT_NE(anchor, nullptr);
      std::vector<engine::AudioSource*> sources;
      anchor->GetComponentsInChildren(sources, true);
      for (const engine::AudioSource* s : sources) EXPECT_EQ(s->spatialBlend, 1.0f) << "placed, so it pans";
    } else {
      EXPECT_EQ(most, 0) << "no cue without the choice";
    }
  }
  Accessibility::SetSoundCues(false);
}
