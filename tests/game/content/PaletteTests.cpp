// The shipped palette (assets/palette.json) keeps hazards, safe ground and collectibles apart for
// players with colour-vision deficiencies, and the materials and models draw with its colours.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "GlbJson.h"
#include "toolkit/math/ColourVision.h"

namespace {

using Rgb = std::array<double, 3>;
namespace cv = TAMRIK::PellorToolkit::ColourVision;
using Json = nlohmann::json;

// Smallest CIEDE2000 difference allowed between a hazard, a safe and a collectible colour under
// any simulated vision: about the gap between clearly different hues at a glance.
constexpr double kMinDeltaE = 20.0;

// Dichromat simulation on linear RGB (Machado, Oliveira and Fernandes 2009, severity 1.0).
struct Vision {
  const char* name;
  cv::Vision vision;
};
const std::array<Vision, 4> kVisions = {{{"normal", cv::Vision::Normal},
                                         {"protanopia", cv::Vision::Protanopia},
                                         {"deuteranopia", cv::Vision::Deuteranopia},
                                         {"tritanopia", cv::Vision::Tritanopia}}};

std::filesystem::path Assets() { return RUNNER_ASSETS; }

Json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << "cannot open " << path;
  return Json::parse(in, nullptr, false);
}

/// "#RRGGBB" -> sRGB in 0..1; false for anything else.
bool ParseHex(const std::string& text, Rgb& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    const std::string pair = text.substr(1 + 2 * i, 2);
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    out[i] = std::stoi(pair, nullptr, 16) / 255.0;
  }
  return true;
}

/// How a colour (sRGB, 0..1) looks under a vision, in L*a*b*.
Rgb Seen(const Rgb& srgb, const Vision& v) { return cv::ToLab(cv::Simulate(cv::ToLinear(srgb), v.vision)); }

double SeenDifference(const Rgb& a, const Rgb& b, const Vision& v) { return cv::DeltaE2000(Seen(a, v), Seen(b, v)); }

std::map<std::string, Rgb> LoadPalette() {
  std::map<std::string, Rgb> palette;
  const Json j = ReadJson(Assets() / "palette.json");
  if (!j.is_object()) {
    ADD_FAILURE() << "palette.json is not a JSON object";
    return palette;
  }
  for (const auto& [role, value] : j.items()) {
    Rgb c{};
    if (!value.is_string() || !ParseHex(value.get<std::string>(), c))
      ADD_FAILURE() << "palette role " << role << " is not a \"#RRGGBB\" colour";
    else
      palette[role] = c;
  }
  return palette;
}

/// The palette role whose colour is c (within half a step of 8-bit rounding), or "".
std::string RoleOf(const std::map<std::string, Rgb>& palette, const Rgb& c) {
  for (const auto& [role, p] : palette)
    if (std::abs(p[0] - c[0]) <= 0.6 / 255 && std::abs(p[1] - c[1]) <= 0.6 / 255 && std::abs(p[2] - c[2]) <= 0.6 / 255)
      return role;
  return "";
}

// Published CIEDE2000 test pairs (Sharma, Wu and Dalal 2005): the measure is the one the limit
// above is written in.
TEST(Palette, DeltaE2000MatchesPublishedPairs) {
  struct Case {
    Rgb a, b;
    double expected;
  };
  const Case cases[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
      {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(cv::DeltaE2000(c.a, c.b), c.expected, 1e-4) << c.a[0] << "," << c.a[1] << "," << c.a[2];
    EXPECT_NEAR(cv::DeltaE2000(c.b, c.a), c.expected, 1e-4) << "the difference is symmetric";
  }
}

// The simulation does what it is for: the old orange-on-green look, distinct for normal vision,
// collapses for a deuteranope, while black and white stay apart for everyone.
TEST(Palette, SimulationMergesRedGreenForDichromats) {
  const Rgb orange{0xF2 / 255.0, 0x70 / 255.0, 0x3A / 255.0}, green{0x6A / 255.0, 0xB8 / 255.0, 0x5F / 255.0};
  EXPECT_GT(SeenDifference(orange, green, kVisions[0]), 40.0);
  EXPECT_LT(SeenDifference(orange, green, kVisions[2]), 15.0);
  for (const Vision& v : kVisions) EXPECT_GT(SeenDifference({0, 0, 0}, {1, 1, 1}, v), 90.0) << v.name;
  // Blue against blue-green is the tritanope's confusion.
  const Rgb blue{0x40 / 255.0, 0x8C / 255.0, 0xE6 / 255.0}, teal{0x4D / 255.0, 0xB3 / 255.0, 0x99 / 255.0};
  EXPECT_GT(SeenDifference(blue, teal, kVisions[0]), 30.0);
  EXPECT_LT(SeenDifference(blue, teal, kVisions[3]), 15.0);
}

TEST(Palette, HazardSafeAndCollectibleStayApartUnderColourVisionDeficiencies) {
  const auto palette = LoadPalette();
  const std::map<std::string, std::vector<std::string>> groups = {
      {"hazard", {"hazard"}},
      {"safe", {"safeGround", "groundAlt", "turn", "safeZone"}},
      {"collectible", {"collectible"}},
  };
  for (auto g1 = groups.begin(); g1 != groups.end(); ++g1) {
    for (auto g2 = std::next(g1); g2 != groups.end(); ++g2) {
      for (const std::string& r1 : g1->second) {
        for (const std::string& r2 : g2->second) {
          ASSERT_TRUE(palette.count(r1) && palette.count(r2)) << "palette lacks " << r1 << " or " << r2;
          for (const Vision& v : kVisions) {
            const double d = SeenDifference(palette.at(r1), palette.at(r2), v);
            EXPECT_GE(d, kMinDeltaE) << r1 << " vs " << r2 << " under " << v.name << ": Delta E 2000 " << d;
          }
        }
      }
    }
  }
}

// Every material colour is a palette colour (the alpha of translucent ones is free).
TEST(Palette, MaterialsDrawWithPaletteColours) {
  const auto palette = LoadPalette();
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Assets() / "materials")) {
    if (entry.path().extension() != ".json") continue;
    const Json j = ReadJson(entry.path());
    if (!j.contains("color")) continue;
    Rgb c{};
    const Json& color = j["color"];
    if (color.is_string()) {
      ASSERT_TRUE(ParseHex(color.get<std::string>(), c)) << entry.path();
    } else {
      ASSERT_TRUE(color.is_array() && color.size() >= 3) << entry.path();
      for (int i = 0; i < 3; ++i) c[i] = color[i].get<double>();
    }
    EXPECT_NE(RoleOf(palette, c), "") << entry.path().filename() << " uses a colour outside the palette";
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no material was read";
}

// The models' materials are named after palette roles and carry that role's colour (glTF base
// colours are linear): a palette change without remaking the models shows here.
TEST(Palette, ModelsDrawWithPaletteColours) {
  const auto palette = LoadPalette();
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Assets() / "models")) {
    if (entry.path().extension() != ".glb") continue;
    ++models;
    const Json j = contenttest::GlbJson(entry.path());
    ASSERT_TRUE(j.is_object()) << entry.path() << " is not a readable binary glTF";
    ASSERT_TRUE(j.contains("materials")) << entry.path();
    for (const Json& m : j["materials"]) {
      const std::string role = m.value("name", "");
      ASSERT_TRUE(palette.count(role)) << entry.path().filename() << ": material \"" << role << "\" is no palette role";
      Rgb factor{1, 1, 1};
      if (m.contains("pbrMetallicRoughness") && m["pbrMetallicRoughness"].contains("baseColorFactor"))
        for (int i = 0; i < 3; ++i) factor[i] = m["pbrMetallicRoughness"]["baseColorFactor"][i].get<double>();
      const Rgb expected = cv::ToLinear(palette.at(role));
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(factor[i], expected[i], 2e-3) << entry.path().filename() << " " << role << " channel " << i;
    }
  }
  EXPECT_GT(models, 0) << "no model was read";
}

}  // namespace
