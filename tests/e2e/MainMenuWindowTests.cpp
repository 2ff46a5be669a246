// The main menu as the window draws it, in two languages: the Play button's label is drawn
// inside the button, differs between the languages, and spills nowhere around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e/RunnerProcess.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

using e2e::RunRunner;
using testsupport::TempDir;

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  // The label's ink: the dark text colour on the yellow button, anti-aliased edges included.
  bool Ink(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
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
  std::string why;
  auto image = engine::Texture::LoadFile(png, &why);
  if (!image) {
    ADD_FAILURE() << "no screenshot at " << png << ": " << why;
    return s;
  }
  s.w = image->width;
  s.h = image->height;
  s.rgba = std::move(image->pixels);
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
