// Desktop stand-in for the Android vibrator: log lines for every request and a rumble on the
// first connected game controller.
#include "engine/platform/HostAndroidBridge.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <sstream>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// What a phone's default amplitude feels like on a controller: strong, not the maximum.
constexpr Uint16 kDefaultStrength = 0xC000;

std::string ListText(const auto& values) {
  std::ostringstream out;
  out << '[';
  for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
  out << ']';
  return out.str();
}

std::string ArgumentText(const AndroidEffectArgument& argument) {
  return std::visit(
      [](const auto& value) -> std::string {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_integral_v<V>)
          return std::to_string(value);
        else
          return ListText(value);
      },
      argument);
}

std::int64_t TotalOf(const std::vector<std::int64_t>& timings) {
  return std::accumulate(timings.begin(), timings.end(), std::int64_t{0});
}

}  // namespace

HostAndroidBridge::HostAndroidBridge(int apiLevel) : apiLevel_(apiLevel) {}

HostAndroidBridge::~HostAndroidBridge() {
  // After SDL_Quit the controller is already gone with the subsystem.
  if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerClose(controller_);
}

void HostAndroidBridge::Vibrate(std::int64_t milliseconds) {
  Log::Info("Android bridge: vibrate " + std::to_string(milliseconds) + " ms");
  Rumble(milliseconds, -1);
}

void HostAndroidBridge::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  Log::Info("Android bridge: vibrate pattern " + ListText(pattern) + " repeat " + std::to_string(repeat));
  // One pass of the pattern as a single rumble: a controller has no pattern playback.
  Rumble(TotalOf(pattern), -1);
}

void HostAndroidBridge::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
  Log::Info("Android bridge: vibrate one-shot " + std::to_string(milliseconds) + " ms amplitude " +
            std::to_string(amplitude));
  Rumble(milliseconds, amplitude);
}

void HostAndroidBridge::VibrateEffect(const std::string& factory, const std::vector<AndroidEffectArgument>& arguments) {
  std::string text = "Android bridge: vibrate effect " + factory + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) text += (i ? ", " : "") + ArgumentText(arguments[i]);
  Log::Info(text + ")");
  // The first duration list (waveforms) or the first long (one-shots) tells how long to rumble.
  for (const AndroidEffectArgument& argument : arguments) {
    if (const auto* timings = std::get_if<std::vector<std::int64_t>>(&argument)) {
      Rumble(TotalOf(*timings), -1);
      return;
    }
    if (const auto* milliseconds = std::get_if<std::int64_t>(&argument)) {
      Rumble(*milliseconds, -1);
      return;
    }
  }
}

void HostAndroidBridge::Cancel() {
  Log::Info("Android bridge: cancel vibration");
  if (SDL_GameController* controller = Controller()) SDL_GameControllerRumble(controller, 0, 0, 0);
}

std::optional<int> HostAndroidBridge::GetSystemSettingInt(const std::string&) { return std::nullopt; }

void HostAndroidBridge::Rumble(std::int64_t milliseconds, int amplitude) {
  if (milliseconds <= 0) return;
  SDL_GameController* controller = Controller();
  if (!controller) return;
  const Uint16 strength = amplitude < 0 ? kDefaultStrength : static_cast<Uint16>(std::clamp(amplitude, 0, 255) * 257);
  const auto duration = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, std::numeric_limits<Uint32>::max()));
  SDL_GameControllerRumble(controller, strength, strength, duration);
}

SDL_GameController* HostAndroidBridge::Controller() {
  // Opening a controller needs the subsystem; initialising it here would start device
  // polling behind the program's back.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  return controller_;
}

}  // namespace engine
