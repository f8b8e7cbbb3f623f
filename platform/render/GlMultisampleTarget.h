#pragma once
// GlMultisampleTarget: the offscreen colour and depth buffers, several samples a pixel, that a
// frame's backdrop and 3D views draw into so the edges of the level and the knife come out
// smooth; resolved into the window's framebuffer before the UI draws over it. Made with the
// context's own framebuffer objects, so it works on any OpenGL 3.3 driver whatever the window's
// pixel format (a window asked for samples may get none, or a virtual display that only claims
// them). A driver that refuses gets one log line and frames drawn straight into the window.
// Needs the GL context current on this thread for every call, the destructor included.

#include <epoxy/gl.h>

namespace engine {

class GlMultisampleTarget {
 public:
  // `samples` below 2 turns it off; more than the driver offers is lowered to its most.
  explicit GlMultisampleTarget(int samples);
  ~GlMultisampleTarget();
  GlMultisampleTarget(const GlMultisampleTarget&) = delete;
  GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;

  // Binds the target at `width` x `height` (made anew when the size changes) and clears it to
  // the colour the window cleared to; false, with the window's framebuffer left bound, when off
  // or refused.
  bool Begin(int width, int height);
  // Copies the averaged samples into the window's framebuffer and binds that; nothing unless
  // the target is bound.
  void Resolve();
  // Bound by Begin and not resolved since.
  bool active() const { return active_; }
  // Samples a pixel in use; 0 when off or refused.
  int samples() const { return samples_; }

 private:
  void Release();

  int samples_ = 0;
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  bool active_ = false;
};

}  // namespace engine
