// GlesSceneTarget: the multisampled framebuffer the 3D views draw into when anti-aliasing is
// on, resolved into the window's framebuffer before the interface is drawn over it. Unlike a
// window's own samples, which are fixed when its context is made, the sample count can change
// while the game runs (a slow device gives anti-aliasing up to keep its frame rate).
#pragma once

#include <GLES3/gl3.h>

namespace engine {

class GlesSceneTarget {
 public:
  GlesSceneTarget() = default;
  ~GlesSceneTarget();
  GlesSceneTarget(const GlesSceneTarget&) = delete;
  GlesSceneTarget& operator=(const GlesSceneTarget&) = delete;

  /// Samples a pixel wanted from the next frame on; 0 or 1 draws straight into the window's
  /// framebuffer. More than the context offers is lowered to its maximum.
  void SetSamples(int samples);
  /// Samples in effect: 0 when anti-aliasing is off or the context refused the target.
  int samples() const { return samples_; }

  /// A new frame of this drawable size: nothing is bound yet.
  void BeginFrame(int width, int height);
  /// Binds the framebuffer the frame's views draw into: the multisampled one, made or resized
  /// on first use, or the window's.
  void BindForViews();
  /// The framebuffer the views draw into this frame (0 for the window's).
  GLuint framebuffer() const { return bound_ ? framebuffer_ : 0; }
  /// Copies what the views drew into the window's framebuffer and binds that; once a frame,
  /// and only when the views drew into the multisampled target.
  void Resolve();

 private:
  bool Make(int width, int height);
  void Release();

  int samples_ = 0;
  int width_ = 0, height_ = 0;
  int madeWidth_ = 0, madeHeight_ = 0, madeSamples_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  bool bound_ = false;
  bool checkResolve_ = false;
};

}  // namespace engine
