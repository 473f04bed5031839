/*
 * Keeps two framebuffer sets: a multisampled one with a depth and stencil renderbuffer that frames
 * are drawn into, and a single-sample colour one that it is resolved into. Bind makes both again
 * only when the size changes or none exist. Read blits the drawn set into the resolved one and
 * reads that back. Release deletes every name and zeroes the size, so the next Bind makes them
 * afresh.
 */
#include "view/headless/frame_target.h"

#include "view/extension_search.h"
#include "view/gl_headers.h"

namespace tarvelle {

namespace {

// The window's choice, from the same extension string and limit.
int SampleCount()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint limit = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &limit);
    // When no extension string is returned the count is zero, which gives plain single-sample
    // storage.
    return extensions ? ChooseMultisampleCount(extensions, limit) : 0;
}

}  // namespace

bool FrameTarget::MakeBuffers(Buffers& buffers, int w, int h, int samples, bool withDepth)
{
    glGenFramebuffers(1, &buffers.frame);
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.frame);
    glGenRenderbuffers(1, &buffers.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers.colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers.colour);
    if (withDepth) {
        glGenRenderbuffers(1, &buffers.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The new framebuffer is still bound here, so its completeness is what gets checked; names
    // made before a failure stay in buffers for Release to delete.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool FrameTarget::Make(int w, int h)
{
    // Old names are deleted first, so a size change does not leak them.
    Release();
    if (!MakeBuffers(drawn_, w, h, SampleCount(), true) || !MakeBuffers(resolved_, w, h, 0, false)) {
        Release();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

bool FrameTarget::Bind(int w, int h)
{
    // The zero name catches a first Bind at 0 by 0, which would otherwise match the zeroed size
    // and skip Make.
    if ((w != width_ || h != height_ || drawn_.frame == 0) && !Make(w, h))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_.frame);
    return true;
}

QImage FrameTarget::Read()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_.frame);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.frame);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.frame);
    // No destination alpha is drawn with: read as the window's grab does,
    // alpha ignored.
    QImage frame(width_, height_, QImage::Format_RGBX8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glReadPixels gives the bottom row first, so the image is flipped to put the top row first.
    return frame.mirrored();
}

void FrameTarget::Release()
{
    for (Buffers* buffers : {&drawn_, &resolved_}) {
        if (buffers->frame != 0)
            glDeleteFramebuffers(1, &buffers->frame);
        if (buffers->colour != 0)
            glDeleteRenderbuffers(1, &buffers->colour);
        if (buffers->depth != 0)
            glDeleteRenderbuffers(1, &buffers->depth);
        *buffers = {};
    }
    width_ = height_ = 0;
}

}  // namespace tarvelle
