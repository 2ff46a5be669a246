// Tests of AnimationCurve: Hermite segments with time-scaled tangents, step segments, wrap
// modes around an offset key range, key editing and the stored field names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

// Evaluates curves at chosen times and compares them with values worked out by hand from the key
// times, values and tangents. The first tests cover the shapes within the key range: constant,
// linear, eased and stepped. Next come the wrap modes outside it and keys that share a time. The
// editing tests check that AddKey and MoveKey keep the times ascending and unique, while keys
// assigned directly bypass both and are used for the irregular cases. The last test fixes the
// field names.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Gives the times in stored order, so comparing the result checks the sorting as well as the
// contents.
std::vector<float> Times(const AnimationCurve& curve) {
  std::vector<float> times;
  for (const Keyframe& k : curve.keys) times.push_back(k.time);
  return times;
}

// Records the names a Fields list visits, in order.
struct NameRecorder {
  std::vector<std::string> names;
  template <class F>
  void operator()(const char* name, F&) {
    names.emplace_back(name);
  }
};

// Takes the record by value so that a temporary can be passed; the recorder needs modifiable
// fields because its visitor takes F&.
template <class T>
std::vector<std::string> FieldNames(T record) {
  NameRecorder recorder;
  record.Fields(recorder);
  return recorder.names;
}

}  // namespace

TEST(AnimationCurve, NoKeysIsZeroAndOneKeyIsConstant) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  // Both tangents and both wrap modes are set to values that would bend or repeat a longer curve.
  // With one key the range has no length, so none of them may have an effect.
  AnimationCurve one({Keyframe{2, 7, 5, 5}});
  one.preWrapMode = WrapMode::Loop;
  one.postWrapMode = WrapMode::PingPong;
  for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, LinearFactoryIsAStraightLine) {
  const AnimationCurve line = AnimationCurve::Linear(1, 10, 5, 2);
  ASSERT_EQ(line.Length(), 2);
  // The slope is (2 - 10) / (5 - 1) = -2, and both ends of the segment get it.
  EXPECT_EQ(line.keys[0].outTangent, -2.0f);
  EXPECT_EQ(line.keys[1].inTangent, -2.0f);
  for (float t : {1.0f, 1.5f, 3.0f, 4.9f, 5.0f}) EXPECT_NEAR(line.Evaluate(t), 10 - 2 * (t - 1), 1e-5f) << t;
  EXPECT_FLOAT_EQ(line.Duration(), 4.0f);
  // Equal start and end times would make the slope a division by zero, so the factory returns a
  // single key.
  EXPECT_EQ(AnimationCurve::Linear(3, 1, 3, 9).Length(), 1);
}

TEST(AnimationCurve, TangentsAreScaledBySegmentLength) {
  // Over a 2 s segment, slopes +1 and -1 make a hump; unscaled tangents would give half the
  // height at the middle.
  const AnimationCurve hump({Keyframe{0, 0, 0, 1}, Keyframe{2, 0, -1, 0}});
  // Halfway, the Hermite weights of the tangents are 0.125 and -0.125. Scaled by the 2 s length,
  // the tangents are 2 and -2, so the height is 0.25 + 0.25 = 0.5. A quarter of the way, the
  // weights 0.140625 and -0.046875 give 0.375.
  EXPECT_NEAR(hump.Evaluate(1.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(hump.Evaluate(0.5f), 0.375f, 1e-6f);
  EXPECT_NEAR(hump.Evaluate(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(hump.Evaluate(2.0f), 0.0f, 1e-6f);
}

TEST(AnimationCurve, EaseInOutStartsAndEndsFlat) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
  EXPECT_NEAR(ease.Evaluate(1), 5.0f, 1e-5f);
  // The curve is symmetric about its middle, so two times equally far from it have values that add
  // up to the full 10.
  EXPECT_NEAR(ease.Evaluate(0.5f) + ease.Evaluate(1.5f), 10.0f, 1e-5f);
  // A flat start: 1% of the way in time covers far less than 1% of the way in value.
  EXPECT_LT(ease.Evaluate(0.02f), 0.01f);
  // Just before the end the curve must be close to 10 but still below it, which rules out a curve
  // that arrives early or overshoots.
  EXPECT_GT(10.0f - ease.Evaluate(1.98f), 0.0f);
  EXPECT_LT(10.0f - ease.Evaluate(1.98f), 0.01f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  // One infinite tangent facing into the segment is enough: the first pair has it leaving the left
  // key, the second, with a negative sign, entering the right key. Either way the left value holds
  // until exactly t = 1.
  for (const auto& keys :
       {std::vector<Keyframe>{{0, 1, 0, kInf}, {1, 5, 0, 0}}, std::vector<Keyframe>{{0, 1, 0, 0}, {1, 5, -kInf, 0}}}) {
    const AnimationCurve step(keys);
    EXPECT_EQ(step.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  }
}

TEST(AnimationCurve, WrapModesOutsideAnOffsetRange) {
  // Keys span 1..3, value 0..10 in a straight line.
  struct Case {
    const char* name;
    WrapMode pre, post;
    float t, want;
  };
  // The range is 2 long and starts at 1, so wrapping works on t - 1. Looping 6.5 gives 5.5, which
  // leaves 1.5 and the value 7.5; looping 0.5 gives -0.5, which wraps up to 1.5. Ping-pong repeats
  // every 4: 3.5 gives 2.5, reflected to 1.5, and 5.5 gives 4.5, which leaves 0.5 and the value
  // 2.5.
  const Case cases[] = {
      {"clamp before", WrapMode::Clamp, WrapMode::Clamp, -4, 0},
      {"clamp after", WrapMode::Clamp, WrapMode::Clamp, 9, 10},
      {"loop after", WrapMode::Clamp, WrapMode::Loop, 4, 5},
      {"loop after two laps", WrapMode::Clamp, WrapMode::Loop, 6.5f, 7.5f},
      {"loop before", WrapMode::Loop, WrapMode::Clamp, 0.5f, 7.5f},
      {"ping-pong after", WrapMode::Clamp, WrapMode::PingPong, 3.5f, 7.5f},
      {"ping-pong after, rising again", WrapMode::Clamp, WrapMode::PingPong, 5.5f, 2.5f},
      {"ping-pong before", WrapMode::PingPong, WrapMode::Clamp, 0.5f, 2.5f},
      {"pre mode does not touch the end", WrapMode::Loop, WrapMode::Clamp, 9, 10},
  };
  for (const Case& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.t), c.want, 1e-4f) << c.name;
  }
}

TEST(AnimationCurve, KeysSharingOneTimeAreAJumpNotADivisionByZero) {
  AnimationCurve jump;
  // Assigned directly because AddKey refuses a repeated time. The range has length 0, so there is
  // nothing to wrap: times after it give the last key's value and times before it the first key's.
  jump.keys = {{1, 2}, {1, 3}};
  jump.postWrapMode = WrapMode::Loop;
  jump.preWrapMode = WrapMode::PingPong;
  EXPECT_EQ(jump.Evaluate(5), 3.0f);
  EXPECT_EQ(jump.Evaluate(-5), 2.0f);
  // Inside a curve, a repeated time is a jump from the earlier key's value to the later one's.
  AnimationCurve cliff;
  // The segment from 0 to 1 ends at 4 and the next one starts at 8. At exactly t = 1 the later of
  // the two keys wins.
  cliff.keys = {{0, 0}, {1, 4}, {1, 8}, {2, 8}};
  EXPECT_NEAR(cliff.Evaluate(0.999f), 4.0f, 1e-3f);
  EXPECT_EQ(cliff.Evaluate(1.0f), 8.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesDuplicateTimes) {
  AnimationCurve curve;
  // The return value is the index at which the new key lands, not the count: 2 goes into an empty
  // curve, 0 goes in front of it, and 1 goes between them.
  EXPECT_EQ(curve.AddKey(2, 20), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(Keyframe{3, 30, 1, 1}), 3);
  // A taken time returns -1 and leaves the existing key alone, so its value is still 10 below.
  EXPECT_EQ(curve.AddKey(1, 99), -1);
  EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(curve.keys[1].value, 10.0f);
  EXPECT_EQ(curve.keys[1].inTangent, 0.0f);
  EXPECT_FLOAT_EQ(curve.Duration(), 3.0f);
}

TEST(AnimationCurve, MoveKeyResortsAndKeepsTimesUnique) {
  AnimationCurve curve({{0, 0}, {1, 10}, {2, 20}});
  // Moving key 0 from time 0 to 1.5 carries it past the key at 1, so its index becomes 1. A caller
  // holding the old index has to go on with the returned one.
  EXPECT_EQ(curve.MoveKey(0, Keyframe{1.5f, 15}), 1);
  EXPECT_EQ(Times(curve), (std::vector<float>{1, 1.5f, 2}));
  EXPECT_EQ(curve.keys[1].value, 15.0f);

  // Onto another key's time: the new value is taken, the old time kept.
  EXPECT_EQ(curve.MoveKey(2, Keyframe{1, 99}), 2);
  EXPECT_EQ(Times(curve), (std::vector<float>{1, 1.5f, 2}));
  EXPECT_EQ(curve.keys[2].value, 99.0f);

  // Moving a key to its own time is allowed.
  EXPECT_EQ(curve.MoveKey(0, Keyframe{1, 7}), 0);
  EXPECT_EQ(curve.keys[0].value, 7.0f);

  // Valid indices are 0 to 2. One past the end and a negative index both return -1 and change
  // nothing.
  EXPECT_EQ(curve.MoveKey(3, Keyframe{5, 5}), -1);
  EXPECT_EQ(curve.MoveKey(-1, Keyframe{5, 5}), -1);
  EXPECT_EQ(curve.Length(), 3);
}

TEST(AnimationCurve, RemoveKeyAndOutOfRangeIndices) {
  AnimationCurve curve({{0, 0}, {1, 10}, {2, 20}});
  curve.RemoveKey(1);
  EXPECT_EQ(Times(curve), (std::vector<float>{0, 2}));
  // After the removal above only indices 0 and 1 exist, so 2 is now out of range and is ignored,
  // as is -1.
  curve.RemoveKey(2);
  curve.RemoveKey(-1);
  EXPECT_EQ(curve.Length(), 2);
  curve.RemoveKey(0);
  // The remaining key has moved down to index 0, so the same call removes it too and leaves the
  // curve empty, with a duration of 0.
  curve.RemoveKey(0);
  EXPECT_EQ(curve.Length(), 0);
  EXPECT_EQ(curve.Duration(), 0.0f);
}

TEST(AnimationCurve, LoadedKeysAreSortedAndConstantHoldsItsValue) {
  AnimationCurve curve;
  // Direct assignment does no sorting. Loaded keys arrive the same way, so OnAfterLoad has to
  // restore the ascending order.
  curve.keys = {{2, 20}, {0, 0}, {1, 10}};
  curve.OnAfterLoad();
  EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2}));
  // The arguments are start time, end time and value. The samples at -1 and 8 lie outside the keys
  // and must give the same 3.
  const AnimationCurve flat = AnimationCurve::Constant(0, 4, 3);
  for (float t : {-1.0f, 0.0f, 1.3f, 4.0f, 8.0f}) EXPECT_EQ(flat.Evaluate(t), 3.0f) << t;
}

TEST(CurveAndGradientFields, NamesMatchTheContentFiles) {
  using Names = std::vector<std::string>;
  // The names and their order are spelled out as literals, so renaming, adding or reordering a
  // field in any of these Fields lists fails here.
  EXPECT_EQ(FieldNames(Keyframe{}), (Names{"time", "value", "inTangent", "outTangent"}));
  EXPECT_EQ(FieldNames(AnimationCurve{}), (Names{"keys", "preWrapMode", "postWrapMode"}));
  EXPECT_EQ(FieldNames(engine::Gradient{}), (Names{"colorKeys", "alphaKeys", "mode"}));
  EXPECT_EQ(FieldNames(engine::GradientColorKey{}), (Names{"color", "time"}));
  EXPECT_EQ(FieldNames(engine::GradientAlphaKey{}), (Names{"alpha", "time"}));
}
