// The main menu as the window draws it, in two languages: the Play button's label is drawn
// inside the button, differs between the languages, and spills nowhere around it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <string>
#include <vector>

#include "e2e/RunnerProcess.h"
#include "support/TempDir.h"

// The decoder with private linkage, for reading the screenshots back.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using e2e::RunRunner;
using testsupport::TempDir;

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // The label's ink: the dark text colour on the yellow button, anti-aliased edges included.
  bool Ink(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    return p[0] < 110 && p[1] < 110 && p[2] < 130;
  }
};

Shot MainMenuIn(const std::string& lang, const TempDir& dir) {
  const std::string png = dir.File("menu-" + lang + ".png");
  auto r = RunRunner(
      {"--fixed-step", "--frames", "40", "--lang", lang, "--data-dir", dir.File("data-" + lang), "--screenshot", png},
      dir, "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Shot s;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &s.w, &s.h, &channels, 3);
  if (!data) {
    ADD_FAILURE() << "no screenshot at " << png;
    return s;
  }
  s.rgb.assign(data, data + static_cast<std::size_t>(s.w) * s.h * 3);
  stbi_image_free(data);
  return s;
}

// The Play button at 540 x 960: 640 x 200 reference units centred 420 above the bottom, at half scale.
constexpr int kLeft = 110, kRight = 430, kTop = 700, kBottom = 800;
constexpr int kRing = 40;

}  // namespace

TEST(MainMenuWindow, ThePlayLabelIsDrawnInsideTheButtonInEachLanguageAndDiffersBetweenThem) {
  TempDir dir;
  const Shot en = MainMenuIn("en", dir);
  const Shot ru = MainMenuIn("ru", dir);
  ASSERT_EQ(en.w, 540);
  ASSERT_EQ(en.h, 960);
  ASSERT_EQ(ru.w, en.w);
  ASSERT_EQ(ru.h, en.h);
  int inkEn = 0, inkRu = 0, differ = 0, outsideDiffer = 0;
  for (int y = kTop - kRing; y < kBottom + kRing; ++y)
    for (int x = kLeft - kRing; x < kRight + kRing; ++x) {
      const bool inside = x >= kLeft && x < kRight && y >= kTop && y < kBottom;
      const bool e = en.Ink(x, y), r = ru.Ink(x, y);
      if (inside) {
        inkEn += e;
        inkRu += r;
        differ += e != r;
      } else {
        // The runner stands behind the menu in dark clothes, the same in both shots (fixed
        // steps): only a label spilling out of the button makes the two differ here.
        outsideDiffer += e != r;
      }
    }
  EXPECT_GT(inkEn, 1500) << "the English label is drawn in the button";
  EXPECT_GT(inkRu, 1500) << "the Russian label is drawn in the button";
  EXPECT_GT(differ, 1000) << "the two labels are different words";
  EXPECT_EQ(outsideDiffer, 0) << "nothing of either label around the button";
}
