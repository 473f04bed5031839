#pragma once
// OffscreenTarget: a framebuffer made as the view's own is, colour RGBA8 and
// a combined 24-bit depth and stencil buffer, with the samples asked for. A
// headless frame is drawn into one and resolved into another to be read; a
// sliced frame is drawn into one and copied sample for sample into the
// view's. The context must be current for every call but Forget.

#include <QImage>

#include <cstdint>

namespace tarvelle {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds a target of w by h pixels and `samples` samples (0: none), made
    // again only when one of them changes; false when the GL refuses it.
    bool Bind(int w, int h, int samples);
    // The samples the GL made, which may not be the ones asked for.
    int Samples() const { return made_; }
    // The framebuffer, 0 until one is made.
    std::uint32_t Frame() const { return frame_; }
    // Copies the colour into framebuffer `frame` of the same size, sample
    // for sample or resolving the samples when it has none, and leaves it
    // bound; false when the GL refuses the copy.
    bool CopyTo(std::uint32_t frame);
    // Reads the colour of a target without samples, top row first, alpha
    // ignored, and leaves framebuffer 0 bound.
    QImage Read();
    // Deletes the buffers.
    void Release();
    // Forgets the buffers of a context already gone.
    void Forget();

private:
    bool Make(int w, int h, int samples);

    std::uint32_t frame_ = 0;
    std::uint32_t colour_ = 0;
    std::uint32_t depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;  // asked for
    int made_ = 0;     // given
};

}  // namespace tarvelle
