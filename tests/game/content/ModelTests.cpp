// The shipped models fit what the content places them on: obstacle meshes inside the unit box
// their collider is scaled from, the gem inside its pickup sphere, the ground tile on its
// footprint; and the runner stands 1.8 units tall on its feet with its five clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "GlbJson.h"

namespace {

using Json = nlohmann::json;

std::filesystem::path Model(const std::string& name) { return std::filesystem::path(RUNNER_ASSETS) / "models" / name; }

struct Box {
  std::array<double, 3> lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
};

/// The bounds of every primitive's positions (glTF requires their accessors' min and max).
Box BoundsOf(const Json& gltf) {
  Box box;
  for (const Json& mesh : gltf.at("meshes"))
    for (const Json& primitive : mesh.at("primitives")) {
      const Json& accessor = gltf.at("accessors").at(primitive.at("attributes").at("POSITION").get<std::size_t>());
      for (int i = 0; i < 3; ++i) {
        box.lo[i] = std::min(box.lo[i], accessor.at("min")[i].get<double>());
        box.hi[i] = std::max(box.hi[i], accessor.at("max")[i].get<double>());
      }
    }
  return box;
}

TEST(ShippedModels, FitWhatTheContentPlacesThemOn) {
  struct Case {
    const char* file;
    /// Largest |x|, |y| and |z| allowed (y is not checked when negative).
    std::array<double, 3> half;
  };
  // Obstacles, the turret and the bullet are drawn on colliders and boxes scaled from a unit
  // size; the gem is picked up within 0.6; the ground tile covers its 6 x 9.8868 footprint.
  const Case cases[] = {
      {"Sweeper.glb", {0.5, 0.5, 0.5}},      {"Gate.glb", {0.5, 0.5, 0.5}},       {"Drop.glb", {0.5, 0.5, 0.5}},
      {"Blade.glb", {0.5, 0.5, 0.5}},        {"TurretBase.glb", {0.5, 0.5, 0.5}}, {"TurretGun.glb", {0.5, 0.5, 0.5}},
      {"Bullet.glb", {0.27, 0.27, 0.27}},    {"Gem.glb", {0.6, 0.6, 0.6}},        {"Post.glb", {0.25, 0.8, 0.25}},
      {"GroundTile.glb", {3.0, -1, 4.9434}}, {"TurnTile.glb", {5.0, -1, 5.0}},
  };
  constexpr double kSlack = 1e-3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Json gltf = contenttest::GlbJson(Model(c.file));
    ASSERT_TRUE(gltf.is_object()) << "not a readable binary glTF";
    const Box box = BoundsOf(gltf);
    for (int i = 0; i < 3; ++i) {
      if (c.half[i] < 0) continue;
      EXPECT_LE(std::max(-box.lo[i], box.hi[i]), c.half[i] + kSlack) << "axis " << i;
    }
    // A model that shrank to a speck would fit too: each one spans at least a quarter of its box.
    EXPECT_GT(box.hi[0] - box.lo[0], 0.5 * c.half[0]) << "narrower than a quarter of its box";
  }
}

TEST(ShippedModels, TheRunnerStandsOnItsFeetWithItsFiveClips) {
  const Json gltf = contenttest::GlbJson(Model("runner.glb"));
  ASSERT_TRUE(gltf.is_object());
  const Box box = BoundsOf(gltf);
  EXPECT_NEAR(box.lo[1], 0.0, 0.01) << "feet at the origin";
  EXPECT_NEAR(box.hi[1], 1.8, 0.1) << "about 1.8 units tall";
  ASSERT_EQ(gltf.at("skins").size(), 1u);
  const std::size_t bones = gltf.at("skins")[0].at("joints").size();
  EXPECT_GE(bones, 15u);
  EXPECT_LE(bones, 20u);

  std::set<std::string> names;
  double runSeconds = 0;
  for (const Json& animation : gltf.at("animations")) {
    const std::string name = animation.at("name").get<std::string>();
    names.insert(name);
    for (const Json& sampler : animation.at("samplers")) {
      const Json& times = gltf.at("accessors").at(sampler.at("input").get<std::size_t>());
      EXPECT_GE(times.at("min")[0].get<double>(), 0.0) << name << " starts at 0";
      if (name == "run") runSeconds = std::max(runSeconds, times.at("max")[0].get<double>());
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"idle", "run", "freeze", "death", "win"}));
  EXPECT_GE(runSeconds, 0.6);
  EXPECT_LE(runSeconds, 0.7);
}

}  // namespace
