#pragma once
// SliceTarget: the off-screen framebuffer a sliced frame is drawn into,
// made like the view's own: colour RGBA8, depth 24 with stencil 8, and the
// view framebuffer's sample count, so that copying it there sample for
// sample shows the pixels a one-shot frame draws. The context must be
// current.

#include <cstdint>

namespace tarvelle {

class SliceTarget {
public:
    SliceTarget() = default;
    SliceTarget(const SliceTarget&) = delete;
    SliceTarget& operator=(const SliceTarget&) = delete;

    // Binds a target of w by h pixels and `samples` samples, made again
    // only when one of them changes; false when the GL refuses it or gives
    // another sample count.
    bool Bind(int w, int h, int samples);
    // Copies the colour into framebuffer `frame`, of the same size and
    // samples, and leaves it bound; false when the GL refuses the copy.
    bool CopyTo(std::uint32_t frame);
    // Deletes the buffers; the context must be current.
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
    int samples_ = 0;
};

}  // namespace tarvelle
