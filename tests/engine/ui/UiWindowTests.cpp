// The interface drawn by the GLES backend on a real context (SDL's offscreen driver): a small
// canvas with labels in English and in Russian, read back from the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

// The system GL driver keeps a few bytes for its own life that the leak checker never sees
// freed (the driver is unloaded first); they are not ours.
struct IgnoreDriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler disabler;
#endif
};

bool Bright(const Texture& t, int x, int yFromBottom) {
  const std::size_t i = (static_cast<std::size_t>(t.height - 1 - yFromBottom) * t.width + x) * 4;
  return t.pixels[i] > 150 && t.pixels[i + 1] > 150 && t.pixels[i + 2] > 150;
}

int BrightIn(const Texture& t, const Rect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) n += Bright(t, x, y) ? 1 : 0;
  return n;
}

}  // namespace

TEST(UiWindow, LabelsInLatinAndCyrillicDrawInsideTheirRectanglesOnly) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LP_NUM_THREADS", "0", 0);
  testsupport::TempDir dir;
  Window window;
  std::string error;
  {
    [[maybe_unused]] IgnoreDriverAllocations driver;
    if (!window.Open({}, &error)) GTEST_SKIP() << "no OpenGL ES 3.0 context here (" << error << ")";
  }
  uitest::UiFixture ui(window.width(), window.height());
  auto backend = GlesBackend::Create(&error);
  ASSERT_NE(backend, nullptr) << error;
  GlesBackend* gles = backend.get();
  ui.engine.AddSystem(std::make_unique<UiSystem>());
  ui.engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));

  // A 540 x 960 window: the scaler halves the 1080 x 1920 layout.
  GameObject& canvas = ui.Canvas("canvas");
  Image& panel = ui.Element<Image>("panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  panel.color = {0.08f, 0.12f, 0.3f, 1};
  Text& english = ui.Element<Text>("english", panel.gameObject(), {0, 300}, {900, 160});
  Text& russian = ui.Element<Text>("russian", panel.gameObject(), {0, -100}, {900, 160});
  for (Text* t : {&english, &russian}) {
    t->fontSize = 72;
    t->alignment = TextAlignment::Center;
  }
  english.SetText("Play again");
  russian.SetText("Играть снова");

  auto shoot = [&](const std::string& name) {
    const std::string path = dir.File(name);
    {
      [[maybe_unused]] IgnoreDriverAllocations driver;
      ui.engine.Step(1.0f / 60);
      EXPECT_TRUE(window.SaveScreenshot(path));
      window.SwapBuffers();
    }
    if (const char* keep = std::getenv("RUNNER_KEEP_SCREENSHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return Texture::LoadFile(path, &error);
  };
  auto shot = shoot("ui-text.png");
  ASSERT_NE(shot, nullptr) << error;
  const Rect en = english.rectTransform()->GetScreenRect();
  const Rect ru = russian.rectTransform()->GetScreenRect();
  EXPECT_EQ(en, (Rect{45, 590, 450, 80}));
  // Text pixels in both label rectangles, none anywhere else on the screen.
  EXPECT_GT(BrightIn(*shot, en), 300);
  EXPECT_GT(BrightIn(*shot, ru), 300);
  const int all = BrightIn(*shot, {0, 0, static_cast<float>(shot->width), static_cast<float>(shot->height)});
  EXPECT_EQ(all, BrightIn(*shot, en) + BrightIn(*shot, ru));
  // The panel's colour shows around the labels: the interface is drawn, not just cleared.
  const std::size_t corner = (static_cast<std::size_t>(10) * shot->width + 10) * 4;
  EXPECT_NEAR(shot->pixels[corner + 2], 0.3f * 255, 4);
  // Panel and both labels are one run of the glyph atlas: one draw call.
  EXPECT_EQ(gles->LastFrameDrawCalls(), 1);

  // Switching the English label to Russian moves its pixels with the new text: the two labels
  // now show the same word, so their rectangles hold the same picture.
  english.SetText("Играть снова");
  auto again = shoot("ui-text-ru.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(BrightIn(*again, en), BrightIn(*again, ru));

  // Over a camera's view: the scene is drawn first, the interface on top of it.
  GameObject& cameraObject = ui.engine.scene().CreateGameObject("camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.8f, 0.1f, 0.1f, 1};
  panel.color.a = 0;
  auto over = shoot("ui-over-scene.png");
  ASSERT_NE(over, nullptr);
  EXPECT_NEAR(over->pixels[corner], 0.8f * 255, 4);
  EXPECT_GT(BrightIn(*over, en), 300);
}
