// Window: the desktop (and Android) window with an OpenGL ES 3.0 context through SDL2,
// portrait by default. It reports focus, close and back-key events, paces frames, and reads
// back the drawn frame for screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Runner";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  /// Multisample anti-aliasing samples a pixel asked of the context; 0 or 1 for none. When the
  /// display offers no such format the window opens without it. They are fixed for the
  /// context's life; a renderer that anti-aliases its own target can change them as it runs.
  int samples = 0;
};

/// What happened since the last PollEvents.
struct WindowEvents {
  /// The window was closed or the program asked to quit.
  bool quit = false;
  /// The back key (Escape on desktop, the system back button on Android) was pressed.
  bool back = false;
  bool focusChanged = false;
  /// Focus after the last focus change (meaningful when focusChanged).
  bool focused = true;
  bool resized = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Starts SDL's video, opens the window and makes its GLES 3.0 context current (SDL is
  /// asked for GLES through EGL). False with the reason in error when any step fails, in
  /// which case nothing is left open. Sets Screen's size to the drawable size.
  bool Open(const WindowOptions& options = {}, std::string* error = nullptr);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  /// Handles the pending SDL events: focus changes also go to Engine::SetFocus when an engine
  /// is running, resizes to Screen. Every event is passed to the raw callback first, except
  /// mouse events that SDL made up from touches (touch input arrives as finger events, so
  /// desktop clicks and phone touches take the same path).
  WindowEvents PollEvents();
  /// Whether PollEvents passes focus changes to the running engine (not while a replay brings
  /// its own).
  void SetForwardsFocus(bool forwards) { forwardsFocus_ = forwards; }
  /// Receives each raw SDL event during PollEvents (the input layer listens here).
  void SetEventCallback(std::function<void(const SDL_Event&)> callback) { callback_ = std::move(callback); }

  /// Shows the drawn frame. Waits for the display when vsync works; otherwise sleeps so that
  /// frames come no faster than Application::targetFrameRate() (when set).
  void SwapBuffers();
  /// Seconds the last frame took from the end of the previous SwapBuffers to its own swap,
  /// without the pacing wait: the frame's work, what decides whether the frame rate holds.
  double lastFrameWorkSeconds() const { return lastFrameWork_; }
  /// Whether the display paces the frames (vsync was granted).
  bool HasVsync() const { return vsync_; }
  /// Samples a pixel the drawn frame has (0 without multisampling).
  int samples() const { return samples_; }

  /// Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  /// The frame drawn so far (call it after rendering and before SwapBuffers), RGBA, rows
  /// from the top of the screen down, alpha 255. False when no window is open.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const;
  /// Writes the frame drawn so far as a PNG file. False (with a log line) when the window is
  /// not open or the file cannot be written.
  bool SaveScreenshot(const std::string& path) const;

  SDL_Window* sdlWindow() const { return window_; }

 private:
  void UpdateSize();
  /// Sleeps what is left of the frame's share of the target frame rate.
  void Pace();
  /// Refreshes a frame waits for (the swap interval), matched to the frame rate.
  void MatchSwapInterval();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  int swapInterval_ = 1;
  int samples_ = 0;
  bool ownsVideo_ = false;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t lastSwap_ = 0;
  std::uint64_t lastReturn_ = 0;
  double lastFrameWork_ = 0;
  std::function<void(const SDL_Event&)> callback_;
  bool forwardsFocus_ = true;
};

}  // namespace engine
