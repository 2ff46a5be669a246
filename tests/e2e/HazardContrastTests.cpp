// The hazard contrast report from rendered pixels, in the offscreen window: every obstacle the
// first level brings within warning distance stands out from the ground behind it by at least
// 3:1 in both palettes, for normal vision and each simulated colour vision deficiency.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunnerProcess.h"
#include "support/TempDir.h"

using e2e::RunResult;
using e2e::RunRunner;
using e2e::Slurp;

// Plays the same seeded run once in each palette, has the runner write its contrast figures to a
// JSON report, and holds them to fixed floors. Against the ground, a hazard needs a contrast ratio
// of 3 and a colour difference of 20 in each of the four kinds of vision. Against gems only the
// colour difference counts. Where the renderer cannot start, the test is skipped.
TEST(HazardContrast, EveryHazardInWarningDistanceStandsOutFromTheGroundInBothPalettes) {
  for (const bool highContrast : {false, true}) {
    testsupport::TempDir dir;
    std::vector<std::string> args = {"--autoplay",
                                     "--fixed-step",
                                     "--seed",
                                     "3",
                                     "--msaa",
                                     "0",
                                     "--frames",
                                     "900",
                                     "--data-dir",
                                     dir.Path(),
                                     "--contrast-report",
                                     dir.File("contrast.json")};
    if (highContrast) args.push_back("--hazard-contrast");
    const RunResult r = RunRunner(args, dir, "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    // Only this message leads to a skip; any other failing exit goes on to the assertion below and
    // fails the test.
    if (r.exitCode != 0 && r.err.find("cannot start the renderer") != std::string::npos)
      GTEST_SKIP() << "no GLES context here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json report = nlohmann::json::parse(Slurp(dir.File("contrast.json")));
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(report["hazards"].empty()) << "the run met no hazard";
    for (const auto& hazard : report["hazards"]) {
      EXPECT_GT(hazard["samples"].get<int>(), 0);
      for (const char* vision : {"normal", "protanopia", "deuteranopia", "tritanopia"}) {
        const auto& figures = hazard[vision];
        // Reading a double from a JSON null throws, so the type is asserted first and the whole
        // hazard printed if it is wrong.
        ASSERT_TRUE(figures["groundContrast"].is_number()) << hazard.dump();
        EXPECT_GE(figures["groundContrast"].get<double>(), 3.0)
            << hazard["kind"] << " " << vision << (highContrast ? " (high contrast)" : "");
        EXPECT_GE(figures["groundDeltaE"].get<double>(), 20.0) << hazard["kind"] << " " << vision;
      }
    }
    // Unlike the ground figures, a gem figure that is not a number is passed over without failing.
    for (const char* vision : {"normal", "protanopia", "deuteranopia", "tritanopia"})
      if (report["gemDeltaE"][vision].is_number())
        EXPECT_GE(report["gemDeltaE"][vision].get<double>(), 20.0) << "hazards told from gems, " << vision;
  }
}
