#pragma once
// FrameTarget: the framebuffer objects a headless frame is drawn into, as
// the window's view has them: colour RGBA8 and a combined 24-bit depth and
// stencil buffer, multisampled with the count the window would choose, then
// resolved into a plain one that is read. The context must be current.

#include <QImage>

#include <cstdint>

namespace tarvelle {

class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds a target of w by h pixels for drawing, made again only when the
    // size changes; false when the GL refuses it.
    bool Bind(int w, int h);
    // Resolves the samples and reads the frame, top row first.
    QImage Read();
    // Deletes the buffers; the context must be current.
    void Release();

private:
    struct Buffers {
        std::uint32_t frame = 0;
        std::uint32_t colour = 0;
        std::uint32_t depth = 0;
    };

    bool Make(int w, int h);
    static bool MakeBuffers(Buffers& buffers, int w, int h, int samples, bool withDepth);

    Buffers drawn_;
    Buffers resolved_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tarvelle
