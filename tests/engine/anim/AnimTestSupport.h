// Shared set-up of the animation tests: a content folder in a temp dir with its asset
// database, and short JSON builders for clips whose values are easy to predict.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "support/TempDir.h"

namespace animtest {

/// Content written to a temp folder and loaded through a real asset database.
class Content {
 public:
  Content() {
    engine::RegisterEngineTypes();
    engine::RegisterAnimationTypes();
    db = std::make_unique<engine::AssetDatabase>(dir.Path());
  }

  void Write(const std::string& path, const std::string& json) { dir.Write(path, json); }

  /// Writes and loads a controller; fails the test (and returns null) when it does not load.
  engine::AnimatorController* Controller(const std::string& json) {
    const std::string path = "controllers/c" + std::to_string(++count_) + ".json";
    dir.Write(path, json);
    std::string error;
    auto* c = db->Load<engine::AnimatorController>(path, &error);
    EXPECT_NE(c, nullptr) << error;
    return c;
  }

  /// The error of loading json as a controller (empty when it loads).
  std::string ControllerError(const std::string& json) {
    const std::string path = "bad/c" + std::to_string(++count_) + ".json";
    dir.Write(path, json);
    std::string error;
    db->Load(path, &error);
    return error;
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::AssetDatabase> db;

 private:
  int count_ = 0;
};

/// A clip curve that runs in a straight line from (0, from) to (length, to).
inline std::string LinearCurve(const std::string& path, const std::string& property, float from, float to,
                               float length) {
  const float slope = (to - from) / length;
  return R"({"path": ")" + path + R"(", "property": ")" + property + R"(", "curve": {"keys": [)" +
         R"({"time": 0, "value": )" + std::to_string(from) + R"(, "inTangent": )" + std::to_string(slope) +
         R"(, "outTangent": )" + std::to_string(slope) + "}, " + R"({"time": )" + std::to_string(length) +
         R"(, "value": )" + std::to_string(to) + R"(, "inTangent": )" + std::to_string(slope) + R"(, "outTangent": )" +
         std::to_string(slope) + "}]}}";
}

/// A clip curve that holds one value.
inline std::string ConstantCurve(const std::string& path, const std::string& property, float value) {
  return R"({"path": ")" + path + R"(", "property": ")" + property + R"(", "curve": {"keys": [{"time": 0, "value": )" +
         std::to_string(value) + "}]}}";
}

inline std::string Clip(float length, bool loop, const std::string& curves) {
  return R"({"$type": "AnimationClip", "length": )" + std::to_string(length) + R"(, "loop": )" +
         (loop ? "true" : "false") + R"(, "curves": [)" + curves + "]}";
}

}  // namespace animtest
