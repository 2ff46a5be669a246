// The strength-and-delay rule and the switch of VibrationManager, and the API-level choice of
// AndroidVibrationManager between vibration effects and the old vibrator calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "support/LogCapture.h"
#include "support/RecordingAndroidBridge.h"
#include "toolkit/vibration/AndroidVibrationManager.h"
#include "toolkit/vibration/VibrationManager.h"

using TAMRIK::PellorToolkit::Vibration::VibrationManager;
using TAMRIK::PellorToolkit::Vibration::VibrationType;
using testsupport::LogCapture;
using testsupport::RecordingAndroidBridge;
using Lines = std::vector<std::string>;

namespace {

// The manager's settings live in the test's engine context: every test starts from the
// start-up values.
class Vibration : public ::testing::Test {};

// One call of Vibrate. The time counts from the start of the case, not from the request before.
struct Request {
  float at;  // game time in seconds
  VibrationType type;
};

// A named sequence of requests and the lines the bridge should record; a one-shot line gives the
// duration in milliseconds, then the amplitude, where -1 is Android's default amplitude.
struct DelayCase {
  const char* name;
  std::vector<Request> requests;
  Lines played;
};

}  // namespace

// A request is dropped when it is no stronger than the last one played and the delay since that
// one has not passed. The table brackets the delay: an equal request at 0.09 s is dropped and one
// at 0.12 s plays. In the last case MEDIUM is stronger than the SMALL at the start, but it is
// compared with the BIG played 0.06 s earlier and dropped.
TEST_F(Vibration, DelayRuleDropsEqualOrWeakerRequestsUntilTheDelayHasPassed) {
  const std::vector<DelayCase> cases = {
      {"two BIG 0.05 s apart", {{0, VibrationType::BIG}, {0.05f, VibrationType::BIG}}, {"oneShot 300 -1"}},
      {"SMALL then BIG 0.05 s later",
       {{0, VibrationType::SMALL}, {0.05f, VibrationType::BIG}},
       {"oneShot 25 64", "oneShot 300 -1"}},
      {"BIG then SMALL 0.2 s later",
       {{0, VibrationType::BIG}, {0.2f, VibrationType::SMALL}},
       {"oneShot 300 -1", "oneShot 25 64"}},
      {"MEDIUM then SMALL 0.05 s later",
       {{0, VibrationType::MEDIUM}, {0.05f, VibrationType::SMALL}},
       {"oneShot 100 128"}},
      {"equal SMALL just before the delay",
       {{0, VibrationType::SMALL}, {0.09f, VibrationType::SMALL}},
       {"oneShot 25 64"}},
      // A dropped request must not restart the delay: the third is 0.12 s after the played one.
      {"dropped request keeps the timer",
       {{0, VibrationType::BIG}, {0.05f, VibrationType::BIG}, {0.12f, VibrationType::BIG}},
       {"oneShot 300 -1", "oneShot 300 -1"}},
      {"weaker after a stronger interrupt",
       {{0, VibrationType::SMALL}, {0.02f, VibrationType::BIG}, {0.08f, VibrationType::MEDIUM}},
       {"oneShot 25 64", "oneShot 300 -1"}},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::EngineContext::Scope fresh;  // each case from the start-up values
    LogCapture logs;
    RecordingAndroidBridge bridge(30);
    engine::Engine engine;
    float now = 0;
    for (const Request& r : c.requests) {
      // Steps by the gap between requests, so times of 0.05 and 0.12 give steps of 0.05 and 0.07.
      // A request at 0 runs before any step, at game time zero.
      if (r.at > now) engine.Step(r.at - now);
      now = r.at;
      VibrationManager::Vibrate(r.type);
    }
    EXPECT_EQ(bridge.Vibrations(), c.played);
  }
}

TEST_F(Vibration, EachDecisionIsLogged) {
  LogCapture logs;
  RecordingAndroidBridge bridge(30);
  engine::Engine engine;
  VibrationManager::Vibrate(VibrationType::BIG);
  engine.Step(0.05f);
  VibrationManager::Vibrate(VibrationType::MEDIUM);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Vibrate BIG"), 1);
  // The text names the dropped type first, then the type last played, then the seconds since that
  // one; the trailing space is part of the message.
  EXPECT_EQ(logs.Count(engine::LogLevel::Info,
                       "Vibration ignored (lower or equal type MEDIUM / BIG and delay not done 0.05) "),
            1);

  VibrationManager::LogEnabled = false;
  // This is 0.06 s after the BIG, so the SMALL is dropped as well and would log a line if logging
  // were on.
  engine.Step(0.01f);
  const std::size_t before = logs.entries.size();
  VibrationManager::Vibrate(VibrationType::SMALL);
  EXPECT_EQ(logs.entries.size(), before);
}

// No step comes before the request. The start-up value of the timer must not look like a vibration
// played at time zero, or this first one would be dropped.
TEST_F(Vibration, FirstRequestAfterStartUpPlaysEvenAtGameTimeZero) {
  LogCapture logs;
  RecordingAndroidBridge bridge(30);
  engine::Engine engine;
  VibrationManager::Vibrate(VibrationType::SMALL);
  EXPECT_EQ(bridge.Vibrations(), (Lines{"oneShot 25 64"}));
}

TEST_F(Vibration, SwitchedOffPlaysNothingAndLeavesTheTimer) {
  LogCapture logs;
  RecordingAndroidBridge bridge(30);
  engine::Engine engine;
  // The switch is tested ahead of the delay rule: the request logs its own message and is not
  // remembered as the last one played.
  VibrationManager::Enabled = false;
  VibrationManager::Vibrate(VibrationType::BIG);
  EXPECT_TRUE(bridge.Vibrations().empty());
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Vibration disabled"), 1);

  // Switched back on at once, a SMALL request plays: the dropped BIG left no trace.
  VibrationManager::Enabled = true;
  // No time has passed since the BIG, so had it been recorded, this weaker request would be
  // ignored.
  VibrationManager::Vibrate(VibrationType::SMALL);
  EXPECT_EQ(bridge.Vibrations(), (Lines{"oneShot 25 64"}));
}

TEST_F(Vibration, TuningFieldsAndUnknownTypesDecideDurationAndAmplitude) {
  LogCapture logs;
  RecordingAndroidBridge bridge(30);
  engine::Engine engine;
  const std::int64_t savedLen = VibrationManager::AndroidMediumLen;
  // The length is read at each call, so a change takes effect at once: 42 ms with MEDIUM's usual
  // amplitude of 128.
  VibrationManager::AndroidMediumLen = 42;
  VibrationManager::Vibrate(VibrationType::MEDIUM);
  VibrationManager::AndroidMediumLen = savedLen;
  // Waits out the delay, so the unknown type below plays whatever its rank against MEDIUM.
  engine.Step(0.2f);
  // A value outside the enum is not rejected: it plays with duration 0 and amplitude -1, and the
  // log shows its number in place of a name.
  VibrationManager::Vibrate(static_cast<VibrationType>(7));
  EXPECT_EQ(bridge.Vibrations(), (Lines{"oneShot 42 128", "oneShot 0 -1"}));
  EXPECT_TRUE(logs.Contains("Vibrate 7"));
}

// Level 26 is the first with effects. Below it, and when the level is unknown (-1), the old call
// takes a duration only, so the amplitude of 64 for SMALL is lost and its 25 ms alone sets it
// apart from BIG.
TEST_F(Vibration, ApiLevelChoosesBetweenTheOldCallAndEffects) {
  struct Case {
    int apiLevel;
    Lines bigThenSmall;  // BIG, then SMALL after the delay
  };
  const std::vector<Case> cases = {
      {25, {"vibrate 300", "vibrate 25"}},
      {-1, {"vibrate 300", "vibrate 25"}},  // the level could not be read
      {26, {"oneShot 300 -1", "oneShot 25 64"}},
      {33, {"oneShot 300 -1", "oneShot 25 64"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apiLevel);
    engine::EngineContext::Scope fresh;  // each case from the start-up values
    LogCapture logs;
    RecordingAndroidBridge bridge(c.apiLevel);
    engine::Engine engine;
    VibrationManager::Vibrate(VibrationType::BIG);
    engine.Step(0.2f);
    VibrationManager::Vibrate(VibrationType::SMALL);
    EXPECT_EQ(bridge.Vibrations(), c.bigThenSmall);
  }
}

// The same seven calls are made at both levels. At 25 a one-shot loses its amplitude and a
// waveform its amplitude list, keeping the timings and the repeat index. OldVibrate and
// CreateVibrationEffect do not depend on the level and record the same line in both cases.
TEST(AndroidVibration, EffectCallsFallBackToOldCallsBelowLevel26) {
  struct Case {
    int apiLevel;
    Lines calls;
  };
  const std::vector<Case> cases = {
      {30,
       {"oneShot 40 77", "effect createWaveform [0,100,50,100] -1", "effect createWaveform [0,100] [0,255] 0",
        "vibrate 15", "vibrate [0,10] 1", "effect createPredefined 5", "cancel"}},
      {25,
       {"vibrate 40", "vibrate [0,100,50,100] -1", "vibrate [0,100] 0", "vibrate 15", "vibrate [0,10] 1",
        "effect createPredefined 5", "cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apiLevel);
    RecordingAndroidBridge bridge(c.apiLevel);
    // Differs from the usual -1, so the 77 in the expected line shows that a one-shot without an
    // amplitude asks the bridge for its default.
    bridge.defaultAmplitude = 77;
    AndroidVibrationManager::CreateOneShot(40);
    AndroidVibrationManager::CreateWaveform({0, 100, 50, 100}, -1);
    AndroidVibrationManager::CreateWaveform({0, 100}, {0, 255}, 0);
    AndroidVibrationManager::OldVibrate(15);
    AndroidVibrationManager::OldVibrate({0, 10}, 1);
    AndroidVibrationManager::CreateVibrationEffect("createPredefined", {std::int32_t{5}});
    AndroidVibrationManager::Cancel();
    // Vibrations() leaves out the "query" lines, which the calls member records too; the caching
    // test below compares calls for that reason.
    EXPECT_EQ(bridge.Vibrations(), c.calls);
  }
}

// Three rounds of four questions must leave just four queries, one of each kind. The cached
// answers belong to one bridge, so installing another starts them afresh.
TEST(AndroidVibration, BridgeAnswersAreReadOncePerInstalledBridge) {
  {
    RecordingAndroidBridge bridge(30);
    bridge.hasAmplitudeControl = true;
    bridge.hasVibrator = false;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(AndroidVibrationManager::getSDKInt(), 30);
      EXPECT_TRUE(AndroidVibrationManager::HasAmplituideControl());
      EXPECT_FALSE(AndroidVibrationManager::HasVibrator());
      EXPECT_EQ(AndroidVibrationManager::GetDefaultAmplitude(), -1);
    }
    bridge.apiLevel = 20;  // a device does not change level: the first answer stands
    // Recorded as an effect although the bridge now reports level 20, which would lead to the old
    // call if the level were read again.
    AndroidVibrationManager::CreateOneShot(10, 5);
    EXPECT_EQ(bridge.calls, (Lines{"query apiLevel", "query hasAmplitudeControl", "query hasVibrator",
                                   "query defaultAmplitude", "oneShot 10 5"}));
  }
  // Another bridge is asked again, and below 26 amplitude control is false without asking.
  RecordingAndroidBridge older(24);
  EXPECT_EQ(AndroidVibrationManager::getSDKInt(), 24);
  EXPECT_FALSE(AndroidVibrationManager::HasAmplituideControl());
  // The level alone settles the amplitude question here, so the bridge sees a single query.
  EXPECT_EQ(older.calls, (Lines{"query apiLevel"}));
}

// With no bridge the queries answer -1 or false and the commands do nothing. Four calls are made
// in all, and they share one warning between them.
TEST(AndroidVibration, WithoutABridgeCallsAreDroppedWithOneWarning) {
  engine::AndroidBridge::SetCurrent(nullptr);
  LogCapture logs;
  EXPECT_EQ(AndroidVibrationManager::getSDKInt(), -1);
  AndroidVibrationManager::CreateOneShot(300, -1);
  AndroidVibrationManager::Cancel();
  EXPECT_FALSE(AndroidVibrationManager::HasVibrator());
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 1);
}
