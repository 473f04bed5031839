/*
 * SliceTarget owns one framebuffer with multisampled colour and depth-stencil renderbuffers; Bind
 * reuses it or calls Make, which deletes the old objects and builds new ones, CopyTo blits its
 * colour into another framebuffer, and Release or Forget zero every handle so the next Bind builds
 * afresh.
 */
#include "view/slicing/slice_target.h"

#include <initializer_list>

#include "view/gl_headers.h"

namespace tarvelle {

bool SliceTarget::Make(int w, int h, int samples)
{
    Release();
    glGenFramebuffers(1, &frame_);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // GL_SAMPLES is read while the new framebuffer is bound, so it reports the count the GL
    // actually gave it.
    GLint made = -1;
    glGetIntegerv(GL_SAMPLES, &made);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || made != samples) {
        Release();
        return false;
    }
    width_ = w;
    height_ = h;
    samples_ = samples;
    return true;
}

bool SliceTarget::Bind(int w, int h, int samples)
{
    // A zero frame_, left by Release, Forget or a failed Make, always leads to Make.
    if (frame_ != 0 && w == width_ && h == height_ && samples == samples_) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame_);
        return true;
    }
    return Make(w, h, samples);
}

bool SliceTarget::CopyTo(std::uint32_t frame)
{
    if (frame_ == 0)
        return false;
    // Errors left by earlier calls are not the copy's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    // A multisampled read framebuffer can only be blitted with equal source and destination
    // rectangles, so both sides use the same one.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    // Binds frame for both reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    return copied;
}

void SliceTarget::Release()
{
    if (frame_ != 0)
        glDeleteFramebuffers(1, &frame_);
    for (std::uint32_t* buffer : {&colour_, &depth_}) {
        if (*buffer != 0)
            glDeleteRenderbuffers(1, buffer);
    }
    Forget();
}

void SliceTarget::Forget()
{
    frame_ = colour_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

}  // namespace tarvelle
