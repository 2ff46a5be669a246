// SDL2 window and GLES context: creation, events, frame pacing and screenshots (PNG through
// stb_image_write, compiled here with private linkage).
#include "engine/platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScreenOrientationRequest.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    Close();
    return false;
  };
  if (window_) return true;
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // Mouse clicks become finger events too, so desktop and phone share the touch path.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  // The back key reaches the game as a key (the menus close with it) instead of ending the
  // activity; phones hold the game upright.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    ownsVideo_ = true;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Multisampled first; a display or driver without such a format gets a plain window rather
  // than none.
  const bool multisample = options.samples > 1;
  for (int attempt = multisample ? 0 : 1; attempt < 2 && !context_; ++attempt) {
    const bool withSamples = attempt == 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, withSamples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, withSamples ? options.samples : 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    if (withSamples) {
      Log::Info(std::string("No ") + std::to_string(options.samples) +
                "x multisampled GL context here, drawing without anti-aliasing: " + SDL_GetError());
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  if (!window_) return fail("cannot open the window");
  if (!context_) return fail("cannot create an OpenGL ES 3.0 context");
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) return fail("cannot use the GL context");
  vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  GLint sampleBuffers = 0, samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_SAMPLES, &samples);
  samples_ = sampleBuffers > 0 ? samples : 0;
  UpdateSize();
  lastSwap_ = SDL_GetPerformanceCounter();
  Log::Info(std::string("Window ") + std::to_string(width_) + "x" + std::to_string(height_) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            (samples_ > 1 ? ", " + std::to_string(samples_) + "x anti-aliasing" : std::string()));
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
  vsync_ = false;
  samples_ = 0;
}

void Window::UpdateSize() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Screen::SetSize(width_, height_);
}

WindowEvents Window::PollEvents() {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const bool fromTouch =
        (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) ||
        ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which == SDL_TOUCH_MOUSEID) ||
        (e.type == SDL_MOUSEWHEEL && e.wheel.which == SDL_TOUCH_MOUSEID);
    if (fromTouch) continue;
    if (callback_) callback_(e);
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) out.back = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            out.quit = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            out.focusChanged = true;
            out.focused = focused;
            if (forwardsFocus_ && Engine::HasCurrent()) Engine::Current().SetFocus(focused);
            break;
          }
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            out.resized = true;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // What the last frame's game code asked of the screen reaches the activity (Android).
  ScreenOrientationRequest::Apply();
  return out;
}

void Window::SwapBuffers() {
  if (!window_) return;
  MatchSwapInterval();
  SDL_GL_SwapWindow(window_);
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t swapped = SDL_GetPerformanceCounter();
  lastFrameWork_ = lastReturn_ ? static_cast<double>(swapped - lastReturn_) / static_cast<double>(frequency) : 0.0;
  Pace();
  lastReturn_ = SDL_GetPerformanceCounter();
}

void Window::MatchSwapInterval() {
  if (!vsync_) return;
  // A frame rate below the display's (30 on a 60 Hz screen in battery mode) waits for as many
  // refreshes a frame, so that every frame is shown for the same time.
  const int fps = Application::EffectiveFrameRate();
  SDL_DisplayMode mode{};
  const int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
  const int interval = fps > 0 && refresh > fps ? std::max(1, (refresh + fps / 2) / fps) : 1;
  if (interval == swapInterval_) return;
  if (SDL_GL_SetSwapInterval(interval) == 0) swapInterval_ = interval;
}

void Window::Pace() {
#if defined(__EMSCRIPTEN__)
  // In a browser page the animation frames pace the frames; a wait here would stall the page.
  lastSwap_ = SDL_GetPerformanceCounter();
  return;
#endif
  const int fps = Application::EffectiveFrameRate();
  // Pace even with vsync on: some drivers (virtual displays, software GL) accept a swap
  // interval but never wait. With a working vsync the swap already waited and no delay is left.
  if (fps > 0) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = frequency / static_cast<std::uint64_t>(fps);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t due = lastSwap_ + frame;
    if (now + frequency / 1000 < due) {
      SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
      lastSwap_ = due;
    } else {
      // A late frame banks no time: pacing restarts from now instead of rushing to catch up.
      lastSwap_ = now;
    }
    return;
  }
  lastSwap_ = SDL_GetPerformanceCounter();
}

bool Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  if (!window_) return false;
  w = width_;
  h = height_;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(h));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL hands rows from the bottom of the screen up; images are stored top row first.
  rgba.resize(bottomUp.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(h - 1 - y) * row], row);
  // The screen itself is opaque, whatever alpha blending left in the framebuffer.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

bool Window::SaveScreenshot(const std::string& path) const {
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  if (!ReadPixels(pixels, w, h)) {
    Log::Error("Screenshot \"" + path + "\" not taken: no frame to read");
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
    Log::Error("Screenshot \"" + path + "\" could not be written");
    return false;
  }
  return true;
}

}  // namespace engine
