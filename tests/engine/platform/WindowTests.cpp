// The GLES window and backend on a real context (SDL's offscreen driver, no display needed):
// a known scene rendered to a PNG and checked pixel by pixel, instanced batches, dynamic
// geometry, blending and textures, and the window's event reporting.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Light.h"
#include "engine/render/OcclusionFade.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "support/LogCapture.h"
#include "support/MainDatabase.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using engine::Color;
using engine::Vec3;

namespace {

// Draws small scenes into a GLES window, saves each frame as a PNG, loads it again and compares
// chosen pixels with colours worked out by hand. The GlesWindow fixture opens the window and hands
// the backend to the engine's render system; a test then fills engine.scene() and calls Shoot,
// which steps one frame and returns the picture. World points are turned into pixels by the
// camera's WorldToScreenPoint followed by Image::AtScreen, and Near judges the colour. Draw-call
// and culling figures describe the latest frame, so they are read after Shoot. The event and
// failed-screenshot tests use the same window without reading pixels.
const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "render" / "fixtures";

/// An RGBA image read back from a PNG file, with pixel lookups in screen terms.
struct Image {
  // Null when the file could not be loaded. The lookups below dereference it unchecked, so tests
  // assert on it right after Shoot.
  std::unique_ptr<engine::Texture> texture;
  Color At(int x, int yFromTop) const {
    // Rows run from the top with four bytes per pixel: in a picture 540 wide, x = 2 in row 1
    // starts at byte (540 + 2) x 4 = 2168.
    const std::size_t i =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(texture->width) + static_cast<std::size_t>(x)) *
        4;
    return {texture->pixels[i] / 255.0f, texture->pixels[i + 1] / 255.0f, texture->pixels[i + 2] / 255.0f,
            texture->pixels[i + 3] / 255.0f};
  }
  /// The pixel a screen point (origin bottom left) falls on.
  Color AtScreen(Vec3 screen) const {
    // Screen y grows upward and rows grow downward, hence the flip: at height 960, y = 0 is row
    // 959 and y = 480.5 is truncated to 480, which is row 479.
    return At(static_cast<int>(screen.x), texture->height - 1 - static_cast<int>(screen.y));
  }
};

::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 4.0f / 255.0f) {
  // Alpha is left out of the comparison. Each colour channel is judged separately, by default
  // within four steps of 255, which leaves room for rounding to bytes.
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "found (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}

/// While alive, allocations are hidden from the leak checker: the system GL driver keeps a few
/// bytes for its own life (context set-up, shader compiles on first draw) that the checker
/// never sees freed because the driver is unloaded first. They are not ours to free.
struct IgnoreDriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
  // Turns leak tracking off for this thread until the end of the enclosing scope. Builds without
  // AddressSanitizer get an empty struct, which is why variables of this type are marked
  // maybe_unused.
  __lsan::ScopedDisabler disabler;
#endif
};

// gtest constructs a new fixture object for each test, so no scene, material or GL context carries
// over from one to the next.
class GlesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the window opens, because SDL picks its video driver when video starts.
    // The last argument 1 replaces a value from the environment; the 0 used for LP_NUM_THREADS
    // keeps one that the caller has set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The software rasterizer draws on the calling thread: these small frames gain nothing
    // from worker threads, and many test processes in parallel each starting one per core
    // only contend.
    setenv("LP_NUM_THREADS", "0", 0);
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    std::string error;
    // Declared before Open and alive to the end of SetUp, so it covers both context creation and
    // the backend's own set-up.
    [[maybe_unused]] IgnoreDriverAllocations driver;
    // A machine without such a context skips the test, but a backend that fails on a working
    // context is an error. Either way gtest does not run the test body, so no test meets a null
    // gles or system.
    if (!window.Open({}, &error))
      GTEST_SKIP() << "SDL cannot create an OpenGL ES 3.0 context here (" << error << "); the GLES tests need one";
    auto backend = engine::GlesBackend::Create(&error);
    ASSERT_NE(backend, nullptr) << error;
    // Taken before the move below, which empties the unique_ptr. The backend object itself stays
    // at the same address under its new owner, the render system.
    gles = backend.get();
    system = &engine.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  }

  /// Renders one frame and reads it back through a PNG file.
  Image Shoot(const std::string& name) {
    const std::string path = dir.File(name);
    {
      // The inner block ends the exemption before the picture is loaded, so the test's own image
      // memory is still checked for leaks.
      [[maybe_unused]] IgnoreDriverAllocations driver;
      engine.Step(rendertest::kFrame);
      // The frame is read before the swap, since the contents of a back buffer are undefined once
      // it has been swapped.
      EXPECT_TRUE(window.SaveScreenshot(path));
      window.SwapBuffers();
    }
    // Kept for a person to look at when asked to.
    if (const char* keep = std::getenv("RUNNER_KEEP_SCREENSHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    std::string error;
    Image image{engine::Texture::LoadFile(path, &error)};
    // EXPECT rather than ASSERT, because gtest's fatal checks need a void function. The image is
    // returned even with a null texture, and the caller decides to stop.
    EXPECT_NE(image.texture, nullptr) << error;
    return image;
  }

  // The returned pointer is borrowed from the materials list. Growing that vector moves only the
  // unique_ptrs, so pointers handed out earlier stay valid.
  engine::Material* NewMaterial(Color color, bool lit = false, bool transparent = false) {
    materials.push_back(engine::Material::Create(color));
    materials.back()->lit = lit;
    materials.back()->transparent = transparent;
    return materials.back().get();
  }

  testsupport::TempDir dir;
  // Declared before the engine and therefore destroyed after it, so the renderers in the scene
  // never outlive the materials they point to.
  std::vector<std::unique_ptr<engine::Material>> materials;
  // The window outlives the engine: the backend's GL objects go while the context exists.
  engine::Window window;
  engine::Engine engine;
  // This pointer and the next do not own anything: SetUp fills them in, and the engine holds the
  // objects behind them.
  engine::RenderSystem* system = nullptr;
  engine::GlesBackend* gles = nullptr;
};

}  // namespace

TEST_F(GlesWindow, RendersSkyGroundAndRunnerIntoAPortraitScreenshot) {
  EXPECT_EQ(window.width(), 540);
  EXPECT_EQ(window.height(), 960);
  EXPECT_EQ(engine::Screen::width(), 540);
  testsupport::MainDatabase db(kFixtures.string());
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/runner_view.json", engine.scene(), &error)) << error;
  const Image image = Shoot("runner_view.png");
  ASSERT_NE(image.texture, nullptr);
  ASSERT_EQ(image.texture->width, 540);
  ASSERT_EQ(image.texture->height, 960);

  EXPECT_TRUE(Near(image.At(270, 0), *Color::ParseHex("#3366CC"))) << "sky top colour at the top";
  // Lit by ambient 0.3 plus the sun: 0.5 on the ground (sun 30 degrees down), 0.866 on the
  // runner's front face.
  const Color ground = *Color::ParseHex("#2E9E3A") * 0.8f;
  EXPECT_TRUE(Near(image.At(270, 955), ground, 6.0f / 255)) << "ground at the bottom";
  // The light factor is 1.166, which brings red to 0.85 x 1.166 = 0.991. The clamp below mirrors
  // the limit of 1 that a stored colour channel has.
  const Color runner = Color{0.85f, 0.2f, 0.1f, 1} * (0.3f + 0.8660254f);
  EXPECT_TRUE(Near(image.At(270, 480), {std::min(runner.r, 1.0f), runner.g, runner.b}, 6.0f / 255))
      << "runner at the centre";
  // Between the horizon and the top the sky blends toward its bottom colour.
  const Color mid = image.At(270, 60);
  // Red must lie strictly between the two bounds. A sky filled flat with its top colour would give
  // exactly 0x33 and fail.
  EXPECT_GT(mid.r, 0x33 / 255.0f);
  EXPECT_LT(mid.r, 0xBB / 255.0f);

  EXPECT_EQ(gles->LastFrameDrawCalls(), 3) << "sky, ground, runner";
}

TEST_F(GlesWindow, InstancedBatchesPlaceEveryObjectAndCostOneCallPerMaterial) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -12});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  engine::Material* red = NewMaterial(Color::Red());
  engine::Material* blue = NewMaterial(Color::Blue());
  std::vector<engine::MeshRenderer*> boxes;
  // Three columns by four rows centred on the origin: box 0 sits at (-1.5, -2.25) and box 11 at
  // (1.5, 2.25). Colours alternate with the index, so batching has to group by material and not
  // merely join neighbours in creation order.
  for (int i = 0; i < 12; ++i)
    boxes.push_back(&rendertest::AddBox(
        engine.scene(), "box", {static_cast<float>(i % 3) * 1.5f - 1.5f, static_cast<float>(i / 3) * 1.5f - 2.25f, 0},
        i % 2 ? blue : red, {0.8f, 0.8f, 0.8f}));
  const Image image = Shoot("batches.png");
  ASSERT_NE(image.texture, nullptr);
  for (int i = 0; i < 12; ++i) {
    const Vec3 screen = cam.WorldToScreenPoint(boxes[static_cast<std::size_t>(i)]->transform().position());
    EXPECT_TRUE(Near(image.AtScreen(screen), i % 2 ? Color::Blue() : Color::Red())) << "box " << i;
  }
  // A corner no box reaches must keep the clear colour; an instance with a wrong transform could
  // cover it.
  EXPECT_TRUE(Near(image.At(2, 2), Color::Black()));

  // Twelve boxes share two materials, so one instanced call for each material is enough.
  EXPECT_EQ(gles->LastFrameDrawCalls(), 2);
  engine::RenderView predicted;
  system->BuildView(cam, engine.scene(), predicted);
  EXPECT_EQ(engine::DrawCallsFor(predicted), gles->LastFrameDrawCalls())
      << "the count tools predict is what GLES issued";
  EXPECT_GE(gles->CachedMeshCount(), 1u);
}

TEST_F(GlesWindow, TransparencyBlendsAndTexturesTint) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -10});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  // The wall fills the view behind everything else, so a see-through pixel shows red and not the
  // black background.
  rendertest::AddBox(engine.scene(), "wall", {0, 0, 5}, NewMaterial(Color::Red()), {20, 20, 1});
  rendertest::AddBox(engine.scene(), "glass", {-1.5f, 0, 0}, NewMaterial({0, 0, 1, 0.5f}, false, true), {2, 2, 0.1f});

  // A 4 x 4 magenta picture under a white textured material.
  std::vector<std::uint8_t> pixels(4 * 4 * 4);
  // Pixels are written in RGBA order, fully opaque, so only the colour channels decide the result.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 255;
    pixels[i + 1] = 0;
    pixels[i + 2] = 255;
    pixels[i + 3] = 255;
  }
  // The final 16 is the row stride in bytes: 4 pixels of 4 channels each.
  ASSERT_TRUE(stbi_write_png(dir.File("magenta.png").c_str(), 4, 4, 4, pixels.data(), 16));
  testsupport::MainDatabase db(dir.Path());
  engine::Material* textured = NewMaterial(Color::White());
  // The material names its picture by file; the database above is opened on the folder the picture
  // was just written to.
  textured->texture = "magenta.png";
  rendertest::AddBox(engine.scene(), "card", {1.5f, 0, 0}, textured, {2, 2, 0.1f});

  const Image image = Shoot("blend.png");
  ASSERT_NE(image.texture, nullptr);
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({-1.5f, 0, 0})), {0.5f, 0, 0.5f}, 6.0f / 255))
      << "half blue over red";
  // White times the texture leaves the magenta unchanged.
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({1.5f, 0, 0})), Color::Magenta()));
  // At y = 3 the ray passes above both cards, whose half height is 1, and reaches the wall.
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0, 3, 0})), Color::Red()));
}

TEST_F(GlesWindow, TrailsAndParticlesAreDrawnFromStreamedBuffers) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -10});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();

  engine::GameObject& mover = engine.scene().CreateGameObject("mover");
  mover.transform().SetPosition({-2, -3, 0});
  auto& trail = mover.AddComponent<engine::TrailRenderer>();
  trail.widthMultiplier = 0.6f;
  trail.materials.emplace_back(NewMaterial(Color::Green()));
  // Ten moves of 0.6 carry the object from y = -3 to y = 3, stepping after each one so the trail
  // grows along the way. The ribbon therefore crosses (-2, 0, 0), the point checked below, long
  // after the object has left it.
  for (int i = 0; i < 10; ++i) {
    mover.transform().Translate({0, 0.6f, 0}, engine::Space::World);
    [[maybe_unused]] IgnoreDriverAllocations driver;
    engine.Step(rendertest::kFrame);
  }

  engine::GameObject& effect = engine.scene().CreateGameObject("effect");
  effect.transform().SetPosition({2, 0, 0});
  auto& ps = effect.AddComponent<engine::ParticleSystem>();
  // Without steady emission or speed, the burst is the sole source of particles and they do not
  // drift away, so a fixed pixel can be checked.
  ps.rateOverTime = 0;
  ps.startSpeed = 0;
  ps.startSize = 1.5f;
  ps.startColor = Color::Yellow();
  ps.bursts = {{0, 3}};
  auto& pr = effect.AddComponent<engine::ParticleSystemRenderer>();
  engine::Material* spark = NewMaterial(Color::White());
  // The material is white, so the yellow expected below has to come from startColor by way of the
  // vertex colours.
  spark->vertexColors = true;
  pr.materials.emplace_back(spark);

  const Image image = Shoot("dynamic.png");
  ASSERT_NE(image.texture, nullptr);
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({-2, 0, 0})), Color::Green())) << "trail ribbon";
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({2, 0, 0})), Color::Yellow())) << "particle squares";
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0, 0, 0})), Color::Black()));
}

TEST_F(GlesWindow, FogHidesWhatLiesBeyondItsEnd) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -10});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  auto& settings = engine.scene().CreateGameObject("settings").AddComponent<engine::RenderSettings>();
  settings.fog = true;
  settings.fogColor = {0.5f, 0.5f, 0.5f, 1};
  // Distances count from the camera at z = -10: the near box is 5 away, before the fog starts, and
  // the far box is 50 away, past its end.
  settings.fogStartDistance = 10;
  settings.fogEndDistance = 30;
  engine::Material* white = NewMaterial(Color::White());
  rendertest::AddBox(engine.scene(), "near", {-1, 0, -5}, white);
  rendertest::AddBox(engine.scene(), "middle", {0, 0, 10}, white, {2, 2, 0.1f});
  // Moved aside so that it is not hidden: the ray to its centre crosses the middle box's depth at
  // x = 4 x 20 / 50 = 1.6, outside that box's half width of 1.
  rendertest::AddBox(engine.scene(), "far", {4, 0, 40}, white, {4, 4, 0.1f});

  const Image image = Shoot("fog.png");
  ASSERT_NE(image.texture, nullptr);
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({-1, 0, -5})), Color::White())) << "before the fog starts";
  // Half-way through the fog (20 of 10..30 units away) the colour is half fog.
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0, 0, 10})), {0.75f, 0.75f, 0.75f}, 6.0f / 255));
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({4, 0, 40})), {0.5f, 0.5f, 0.5f})) << "past its end";
}

TEST_F(GlesWindow, AShadowDarkensTheGroundUnderABoxAndNowhereElse) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 8, -8});
  // Looking down 45 degrees from (0, 8, -8) centres the view on the origin. The ray there has
  // dropped to y = 0.5 at z = -0.5, so it passes beneath the box centred at y = 2 and sees the
  // shadowed ground.
  cam.transform().SetEulerAngles({45, 0, 0});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  auto& settings = engine.scene().CreateGameObject("settings").AddComponent<engine::RenderSettings>();
  settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
  engine::GameObject& sun = engine.scene().CreateGameObject("sun");
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  auto& light = sun.AddComponent<engine::Light>();
  light.shadows = true;
  light.shadowStrength = 1;
  // The slab is 0.2 thick and centred at -0.1, which puts its top surface at y = 0, where the
  // checked points lie.
  rendertest::AddBox(engine.scene(), "ground", {0, -0.1f, 0}, NewMaterial({0.5f, 0.5f, 0.5f, 1}, true), {20, 0.2f, 20});
  rendertest::AddBox(engine.scene(), "box", {0, 2, 0}, NewMaterial(Color::Red(), true));

  // Lit ground: 0.5 x (0.2 ambient + 1 sun); in the shadow only the ambient is left. The same
  // drawn straight into the window and into the multisampled target, which the depth pass
  // must hand the frame back to.
  const Color lit{0.6f, 0.6f, 0.6f, 1}, shadowed{0.1f, 0.1f, 0.1f, 1};
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(std::to_string(samples) + " samples");
    gles->SetSceneSamples(samples);
    const Image image = Shoot("shadow-" + std::to_string(samples) + ".png");
    ASSERT_NE(image.texture, nullptr);
    EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0, 0, 0})), shadowed, 8.0f / 255)) << "under the box";
    EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0.3f, 0, -0.3f})), shadowed, 8.0f / 255));
    // Points on every side of the shadow. The one at z = 5 lies behind the box but is still
    // visible: the ray to it is at y = 3.1 when it crosses z = 0, above the box.
    for (const Vec3 p : {Vec3{2, 0, 0}, Vec3{-2, 0, 0}, Vec3{0, 0, 5}, Vec3{0, 0, -2}, Vec3{4, 0, 4}})
      EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint(p)), lit, 6.0f / 255))
          << "beside it at " << p.x << ", " << p.z;
    EXPECT_EQ(gles->LastFrameDrawCalls(), 4) << "two caster meshes' depth pass, ground, box";
  }

  // The same point without shadows must be fully lit, which shows that the darkness measured above
  // came from the shadow. The sample count is still 4 from the loop's last pass.
  light.shadows = false;
  const Image plain = Shoot("no_shadow.png");
  ASSERT_NE(plain.texture, nullptr);
  EXPECT_TRUE(Near(plain.AtScreen(cam.WorldToScreenPoint({0, 0, 0})), lit, 6.0f / 255)) << "without shadows";
}

TEST_F(GlesWindow, AntiAliasingSmoothsEdgesUnderTheInterfaceAndChangesWhileRunning) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -10});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  engine::MeshRenderer& box =
      rendertest::AddBox(engine.scene(), "box", {0, 0, 0}, NewMaterial(Color::White()), {3, 3, 1});
  box.transform().SetEulerAngles({0, 0, 20});  // slanted edges
  // A black interface square over the box's centre.
  const float cx = engine::Screen::width() / 2.0f, cy = engine::Screen::height() / 2.0f;
  // Added once, yet expected in each of the three frames drawn below.
  system->overlay().AddQuad(nullptr, cx - 10, cy - 10, cx + 10, cy + 10, 0, 0, 1, 1, 0xffffffff);
  // Pixels the edges only partly cover: only anti-aliasing blends them.
  const auto blended = [](const Image& image) {
    int n = 0;
    // Red alone is enough, since the scene is black and white. A hard edge gives 0 or 1, both
    // outside the counted range of 0.1 to 0.9.
    for (int y = 0; y < image.texture->height; ++y)
      for (int x = 0; x < image.texture->width; ++x)
        if (const float r = image.At(x, y).r; r > 0.1f && r < 0.9f) ++n;
    return n;
  };
  // Some software renderers (the emulated test run's) offer no multisampling at all: there the
  // views keep hard edges and the rest must hold.
  GLint most = 0;
  // Needs the context that SetUp made current.
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // The order switches multisampling on, off and on again with another count, so each change has
  // to take effect on a running backend.
  for (const int samples : {4, 0, 2}) {
    SCOPED_TRACE(std::to_string(samples) + " samples asked, " + std::to_string(most) + " at most");
    gles->SetSceneSamples(samples);
    const int offered = std::min(samples, static_cast<int>(most));
    // A count of one is no multisampling and is reported as 0. Asking for 4 where at most 4 are
    // offered gives 4; where the limit is 1 or 0 it gives 0.
    EXPECT_EQ(gles->SceneSamples(), offered > 1 ? offered : 0);
    const Image image = Shoot("edges-" + std::to_string(samples) + ".png");
    ASSERT_NE(image.texture, nullptr);
    if (gles->SceneSamples() > 1)
      EXPECT_GT(blended(image), 100);
    else
      EXPECT_EQ(blended(image), 0);
    EXPECT_TRUE(Near(image.At(static_cast<int>(cx), static_cast<int>(cy)), Color::Black())) << "the interface on top";
    // A point on the front face, which stays at z = -0.5 because the box turns only about z. It
    // lies clear of the small square in the middle.
    EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0.8f, 0.8f, -0.5f})), Color::White())) << "the box";
  }
}

TEST_F(GlesWindow, AnOccluderBetweenTheCameraAndItsTargetIsDrawnTranslucent) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -10});
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  auto& fade = cam.gameObject().AddComponent<engine::OcclusionFade>();
  fade.targetCenter = {0, 0, 0};
  fade.targetExtents = {0.4f, 0.4f, 0.4f};
  fade.fadedAlpha = 0.25f;
  // With no fade time the bar reaches its faded alpha within the single frame that Shoot steps.
  fade.fadeTime = 0;
  engine::MeshRenderer& runner = rendertest::AddBox(engine.scene(), "runner", {0, 0, 5}, NewMaterial(Color::Red()));
  fade.target = &runner.transform();
  rendertest::AddBox(engine.scene(), "bar", {0, 0, 0}, NewMaterial(Color::Blue()), {4, 2, 0.5f});
  // Starts at x = 2.2 while the bar ends at x = 2, so it stands next to the bar without touching
  // the line of sight to the runner.
  rendertest::AddBox(engine.scene(), "aside", {2.6f, 0, 0}, NewMaterial(Color::Green()), {0.8f, 2, 0.5f});

  const Image image = Shoot("occluder.png");
  ASSERT_NE(image.texture, nullptr);
  // A quarter of blue over red: 0.25 x blue + 0.75 x red = (0.75, 0, 0.25).
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({0, 0, 5})), {0.75f, 0, 0.25f}, 6.0f / 255))
      << "the runner through a quarter of the bar";
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({-1.7f, 0.8f, 0})), {0, 0, 0.25f}, 6.0f / 255))
      << "the rest of the bar is faded too, over the background";
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({2.6f, 0, 0})), Color::Green())) << "not in the way";

  // Once out of the way it is opaque again.
  fade.fadeTime = 0.1f;
  // At its new height the bar covers y from 2 to 4, which clears the view to the runner at y = 0.
  engine.scene().Find("bar")->transform().SetPosition({0, 3, 0});
  // Fading now takes time, so the frames needed to return to opaque are stepped through before the
  // next picture.
  for (int i = 0; i < 10; ++i) {
    [[maybe_unused]] IgnoreDriverAllocations driver;
    engine.Step(rendertest::kFrame);
  }
  const Image after = Shoot("occluder_moved.png");
  ASSERT_NE(after.texture, nullptr);
  EXPECT_TRUE(Near(after.AtScreen(cam.WorldToScreenPoint({0, 0, 5})), Color::Red()));
  EXPECT_TRUE(Near(after.AtScreen(cam.WorldToScreenPoint({0, 3, 0})), Color::Blue()));
}

TEST_F(GlesWindow, ASkyColouredFogMeltsDistantGeometryIntoTheSky) {
  engine::Camera& cam = rendertest::AddCamera(engine.scene(), {0, 0, -10});
  cam.clearFlags = engine::CameraClearFlags::SkyGradient;
  cam.skyTopColor = *Color::ParseHex("#2050A0");
  cam.skyBottomColor = *Color::ParseHex("#F0E0C0");
  auto& settings = engine.scene().CreateGameObject("settings").AddComponent<engine::RenderSettings>();
  settings.fog = true;
  settings.fogSky = true;
  settings.fogColor = Color::Red();  // not used under a sky-coloured fog
  settings.fogStartDistance = 10;
  settings.fogEndDistance = 30;
  engine::Material* white = NewMaterial(Color::White());
  rendertest::AddBox(engine.scene(), "near", {-1, 1, -5}, white);
  // From the camera at z = -10 the three boxes are 5, 30 and 55 away. This one stands right at the
  // fog's end and is still drawn in full fog; the next lies past it and is culled.
  rendertest::AddBox(engine.scene(), "atTheEnd", {-2, 0, 20}, white, {4, 4, 0.1f});
  rendertest::AddBox(engine.scene(), "beyond", {8, 0, 45}, white, {8, 8, 0.1f});

  const Image image = Shoot("fog_sky.png");
  ASSERT_NE(image.texture, nullptr);
  EXPECT_TRUE(Near(image.AtScreen(cam.WorldToScreenPoint({-1, 1, -5})), Color::White())) << "before the fog";
  // Compared with the sky at the same height, beside the box.
  const Vec3 end = cam.WorldToScreenPoint({-2, 0, 20});
  // The sky changes only with height, so a pixel 200 to the side on the same row shows what the
  // fog colour should be here. AtScreen ignores the z of 0.
  EXPECT_TRUE(Near(image.AtScreen(end), image.AtScreen({end.x + 200, end.y, 0}), 6.0f / 255)) << "at the fog's end";
  const Vec3 far = cam.WorldToScreenPoint({8, 0, 45});
  EXPECT_TRUE(Near(image.AtScreen(far), image.AtScreen({far.x - 300, far.y, 0}))) << "beyond it";
  EXPECT_EQ(system->lastStats().culled, 1) << "what lies beyond the fog is not drawn";
}

namespace {

// Keeps each focus notification in order instead of just the latest state, so a repeated or
// missing call shows up in the comparison.
class FocusProbe : public engine::Component {
 public:
  std::vector<bool> calls;

 protected:
  void OnFocusChanged(bool focused) override { calls.push_back(focused); }
};

// SDL copies the event into its queue, so passing the address of the parameter is fine. The push
// returns 1 on success, 0 when an event filter drops it and a negative value on error.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

}  // namespace

TEST_F(GlesWindow, EventsReportFocusBackAndQuitAndDropMouseEventsMadeFromTouches) {
  auto& probe = engine.scene().CreateGameObject("probe").AddComponent<FocusProbe>();
  std::vector<Uint32> seen;
  window.SetEventCallback([&](const SDL_Event& e) { seen.push_back(e.type); });
  // Opening a window can leave events of its own waiting. Pumping first brings them into the
  // queue, and flushing then removes them, so the poll below is not mixed with a real focus
  // change.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(window.sdlWindow());
  Push(e);
  // SDL_Event is a union, so it is cleared before each reuse to keep fields of the previous kind
  // from being read as part of the next.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL gives this id to mouse events it makes up from touches. Handling them as well as the
  // finger event would count one touch twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  Push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  // The reverse case: a finger event SDL makes up from a real mouse. It has to come through, so a
  // mouse can act as a finger.
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Push(e);
  // One poll drains all four queued events and merges them into a single result.
  engine::WindowEvents events = window.PollEvents();
  EXPECT_TRUE(events.focusChanged);
  EXPECT_FALSE(events.focused);
  EXPECT_TRUE(events.back);
  EXPECT_FALSE(events.quit);
  EXPECT_EQ(probe.calls, (std::vector<bool>{false})) << "the engine hears about focus";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), SDL_MOUSEBUTTONDOWN), 0) << "a touch's mouse echo is dropped";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), SDL_FINGERDOWN), 1) << "finger events pass";

  e = {};
  e.type = SDL_QUIT;
  Push(e);
  events = window.PollEvents();
  EXPECT_TRUE(events.quit);
  // The result covers one poll only: the back press from the earlier poll must not appear again.
  EXPECT_FALSE(events.back);
}

TEST_F(GlesWindow, AScreenshotThatCannotBeWrittenIsReported) {
  testsupport::LogCapture logs;
  rendertest::AddCamera(engine.scene());
  [[maybe_unused]] IgnoreDriverAllocations driver;
  engine.Step(rendertest::kFrame);
  // The parent folders do not exist, so the file cannot be opened; the call has to return false
  // and leave a log message.
  EXPECT_FALSE(window.SaveScreenshot(dir.File("no/such/folder/shot.png")));
  EXPECT_TRUE(logs.Contains("could not be written"));
}

TEST(Window, OpensWithoutMultisamplingWhenTheAskedFormatIsNotOffered) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testsupport::LogCapture logs;
  // Opened without the fixture, whose SetUp always uses default options, so the driver variable is
  // set again here.
  engine::Window window;
  engine::WindowOptions options;
  options.samples = 64;  // more than any display offers
  std::string error;
  [[maybe_unused]] IgnoreDriverAllocations driver;
  if (!window.Open(options, &error)) GTEST_SKIP() << "no GLES context here: " << error;
  EXPECT_TRUE(window.IsOpen());
  EXPECT_LT(window.samples(), 64);
  // Fewer samples than asked is also a valid outcome, so the log message is required only when
  // multisampling was given up altogether.
  if (window.samples() == 0) {
    EXPECT_TRUE(logs.Contains("No 64x multisampled GL context here"));
  }
}
