#include "engine/render/GlesSceneTarget.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

GlesSceneTarget::~GlesSceneTarget() { Release(); }

void GlesSceneTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  madeWidth_ = madeHeight_ = madeSamples_ = 0;
}

void GlesSceneTarget::SetSamples(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples_ = std::min(samples, static_cast<int>(most));
  if (samples_ <= 1) samples_ = 0;
  if (samples_ == 0) Release();
}

void GlesSceneTarget::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  bound_ = false;
}

bool GlesSceneTarget::Make(int width, int height) {
  Release();
  // A multisampled copy must match the window's format exactly, so the colour storage follows
  // the window's: with or without alpha, 8 or fewer bits a channel.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint red = 8, alpha = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  const GLenum colorFormat = red < 8 ? GL_RGB565 : (alpha > 0 ? GL_RGBA8 : GL_RGB8);
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colorFormat, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("No " + std::to_string(samples_) + "x anti-aliasing: the context refused its framebuffer (status " +
                 std::to_string(status) + ")");
    Release();
    return false;
  }
  madeWidth_ = width;
  madeHeight_ = height;
  madeSamples_ = samples_;
  checkResolve_ = true;
  return true;
}

void GlesSceneTarget::BindForViews() {
  if (!bound_ && samples_ > 1 && width_ > 0 && height_ > 0) {
    const bool current = framebuffer_ && madeWidth_ == width_ && madeHeight_ == height_ && madeSamples_ == samples_;
    if (current || Make(width_, height_))
      bound_ = true;
    else
      samples_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
}

void GlesSceneTarget::Resolve() {
  if (!bound_) return;
  bound_ = false;
  // Errors left by earlier calls are not the copy's (the frame's own check reports them).
  if (checkResolve_)
    while (glGetError() != GL_NO_ERROR) continue;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The samples are not needed once copied: tiled phone GPUs then skip writing them back.
  const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (checkResolve_) {
    // The first copy of a new target tells whether the context can copy it at all; one that
    // cannot leaves anti-aliasing off rather than a black screen.
    checkResolve_ = false;
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      Log::Warning("No " + std::to_string(samples_) + "x anti-aliasing: the context cannot resolve it (GL error " +
                   std::to_string(e) + ")");
      Release();
      samples_ = 0;
    }
  }
}

}  // namespace engine
