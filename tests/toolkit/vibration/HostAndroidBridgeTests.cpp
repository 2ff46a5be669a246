// The desktop bridge: vibration requests from the toolkit show up as log lines, and as a rumble
// of a connected game controller (a virtual one here) when the program uses controllers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/HostAndroidBridge.h"
#include "support/LogCapture.h"
#include "toolkit/vibration/AndroidVibrationManager.h"

using testsupport::LogCapture;

namespace {

// Installs a bridge for the test and restores the previous one.
class Installed {
 public:
  // The previous bridge is read in the initialiser, before the body replaces it; afterwards it
  // could no longer be found.
  explicit Installed(engine::AndroidBridge& bridge) : previous_(engine::AndroidBridge::Current()) {
    engine::AndroidBridge::SetCurrent(&bridge);
  }
  // Tests declare the guard after its bridge, so this runs first and the bridge is no longer
  // current when it is destroyed.
  ~Installed() { engine::AndroidBridge::SetCurrent(previous_); }

 private:
  engine::AndroidBridge* previous_;
};

struct RumbleRecord {
  std::vector<std::pair<Uint16, Uint16>> rumbles;
};

// SDL calls this with the descriptor's userdata; returning 0 reports success.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<RumbleRecord*>(userdata)->rumbles.emplace_back(low, high);
  return 0;
}

}  // namespace

TEST(HostAndroidBridge, LogsEachRequestAtTheConfiguredApiLevel) {
  LogCapture logs;
  engine::HostAndroidBridge bridge;  // level 0 by default: the old calls
  {
    Installed installed(bridge);
    AndroidVibrationManager::CreateOneShot(300, -1);
  }
  bridge.SetApiLevel(26);
  {
    // Installed a second time because AndroidVibrationManager keeps the API level it has read for
    // as long as a bridge stays installed.
    Installed installed(bridge);
    AndroidVibrationManager::CreateOneShot(25, 64);
    AndroidVibrationManager::CreateWaveform({0, 100}, {0, 255}, -1);
    AndroidVibrationManager::Cancel();
  }
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Android bridge: vibrate 300 ms"), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Android bridge: vibrate one-shot 25 ms amplitude 64"), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Android bridge: vibrate effect createWaveform([0, 100], [0, 255], -1)"),
            1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Android bridge: cancel vibration"), 1);
}

TEST(HostAndroidBridge, RumblesAConnectedGameControllerWithTheAmplitude) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controller support: " << SDL_GetError();
  RumbleRecord record;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  // SDL keeps this pointer, so record has to outlive the virtual pad, which is detached before the
  // test ends.
  desc.userdata = &record;
  desc.Rumble = &RecordRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  {
    // The inner scope takes the bridge down before the pad is detached and the SDL subsystem is
    // shut.
    LogCapture logs;
    engine::HostAndroidBridge bridge(26);
    Installed installed(bridge);
    AndroidVibrationManager::CreateOneShot(25, 64);
    AndroidVibrationManager::CreateOneShot(300, -1);
    AndroidVibrationManager::Cancel();
  }
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Multiplying by 257 stretches 0..255 to 0..65535, so 64 becomes 16448 on both motors. The
  // default amplitude -1 has no such value and rumbles at 0xC000, three quarters of the range.
  // Cancel sends zero to both.
  const std::vector<std::pair<Uint16, Uint16>> expected = {{64 * 257, 64 * 257}, {0xC000, 0xC000}, {0, 0}};
  EXPECT_EQ(record.rumbles, expected);
}
