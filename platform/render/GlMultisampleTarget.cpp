/*
 * Keeps one multisampled framebuffer, with a colour and a depth-stencil renderbuffer, and rebuilds
 * it when the requested size changes. The constructor settles the sample count; a Begin that
 * succeeds binds and clears the target, and Resolve blits its colour into framebuffer 0. A
 * samples_ of 0 is the off switch: the constructor or a refused Begin leaves it so, and later
 * calls to Begin then return false at once.
 */
#include "platform/render/GlMultisampleTarget.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

GlMultisampleTarget::GlMultisampleTarget(int samples) {
  if (samples < 2) return;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 where the driver's most is 4 gives 4; a most of 1 falls into the off state below.
  samples_ = std::min(samples, static_cast<int>(most));
  if (samples_ < 2) {
    samples_ = 0;
    LogInfo("Render", "the driver offers no multisampling; edges are drawn unsmoothed");
  }
}

GlMultisampleTarget::~GlMultisampleTarget() {
  Release();
}

void GlMultisampleTarget::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  const GLuint buffers[] = {colour_, depth_};
  if (colour_ != 0 || depth_ != 0) glDeleteRenderbuffers(2, buffers);
  framebuffer_ = colour_ = depth_ = 0;
  // A size of 0 differs from any size Begin accepts, so the next Begin builds the buffers again.
  width_ = height_ = 0;
}

bool GlMultisampleTarget::Begin(int width, int height) {
  active_ = false;
  if (samples_ == 0 || width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) {
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      LogInfo("Render", "the driver refuses a " + std::to_string(samples_) +
                            "x multisampled framebuffer (status " + std::to_string(status) +
                            "); edges are drawn unsmoothed");
      Release();
      // Later frames neither retry nor log again. The size is recorded below, once the framebuffer
      // has proved complete.
      samples_ = 0;
      return false;
    }
    width_ = width;
    height_ = height;
  }
  // The window has just been cleared; the target starts the same, so a frame with nothing on
  // some part of it shows the window's colour there, as it would without the target.
  GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  active_ = true;
  return true;
}

void GlMultisampleTarget::Resolve() {
  if (!active_) return;
  active_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor cuts blits too, so a rectangle left enabled would copy only part of the picture. A
  // multisampled source also needs equal source and destination sizes, hence no scaling here.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
