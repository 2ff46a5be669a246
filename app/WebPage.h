// The game in a browser page: the browser calls one frame per animation frame, a hidden page
// pauses the run as a focus loss does, and saved files are copied out to the browser's storage.
#pragma once

namespace engine {
class Engine;
class Window;
}  // namespace engine

/// Hands the frame loop to the browser and returns at once without unwinding: loop and window
/// (main's own objects) stay alive for the page's life. With fixedStep every frame moves game
/// time by 1/60 s whatever its real length (--fixed-step: bots and tests on slow machines).
[[noreturn]] void RunWebPage(engine::Engine& loop, engine::Window& window, bool fixedStep);
