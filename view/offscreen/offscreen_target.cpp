/*
 * Manages one offscreen framebuffer with a colour renderbuffer and a combined depth and stencil
 * renderbuffer, both with the same sample count. Bind reuses the buffers while size and sample
 * count stay the same, and otherwise Make builds them again. CopyTo blits the colour into another
 * framebuffer, and Read returns it as an image. Release deletes the GL objects, while Forget only
 * clears the handles.
 */
#include "view/offscreen/offscreen_target.h"

#include <initializer_list>

#include "view/gl/gl_headers.h"

namespace tarvelle {

bool OffscreenTarget::Make(int w, int h, int samples)
{
    // Any earlier buffers are deleted first, so rebuilding for a new size never leaks them.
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
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Releasing zeroes frame_, so the next Bind calls Make and tries again.
        Release();
        return false;
    }
    GLint made = 0;
    // This is queried while the new framebuffer is bound, so it gives the sample count actually
    // allocated.
    glGetIntegerv(GL_SAMPLES, &made);
    width_ = w;
    height_ = h;
    samples_ = samples;
    made_ = made;
    return true;
}

bool OffscreenTarget::Bind(int w, int h, int samples)
{
    if (frame_ != 0 && w == width_ && h == height_ && samples == samples_) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame_);
        return true;
    }
    return Make(w, h, samples);
}

bool OffscreenTarget::CopyTo(std::uint32_t frame)
{
    if (frame_ == 0)
        return false;
    // Errors left by earlier calls are not the copy's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    // Binding both read and draw to `frame` leaves it as the current framebuffer after the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    return copied;
}

QImage OffscreenTarget::Read()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_);
    // No destination alpha is drawn with: read as the window's grab does.
    QImage frame(width_, height_, QImage::Format_RGBX8888);
    // With 4-byte RGBA pixels, rows have no padding and match the QImage's 32-bit rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL returns the bottom row first, so the image is flipped vertically.
    return frame.mirrored();
}

void OffscreenTarget::Release()
{
    if (frame_ != 0)
        glDeleteFramebuffers(1, &frame_);
    for (std::uint32_t* buffer : {&colour_, &depth_}) {
        if (*buffer != 0)
            glDeleteRenderbuffers(1, buffer);
    }
    Forget();
}

void OffscreenTarget::Forget()
{
    // This makes no GL calls, so it works after the context is gone.
    frame_ = colour_ = depth_ = 0;
    width_ = height_ = samples_ = made_ = 0;
}

}  // namespace tarvelle
