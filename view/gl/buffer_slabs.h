#pragma once
// BufferSlabs: the small arrays of many surfaces packed into a few large GL
// buffers, each array at its own offset. A GL buffer costs the driver its
// own bookkeeping whatever its size; a model of 20,000 small groups made
// three or more buffers a surface, 60,000 in all, and the light picture as
// many again. An array too large to share (LargestShared) keeps a buffer of
// its own. A slab whose arrays are all let go is filled again from its
// start. The same data at other offsets draws the same pixels
// (BufferedDrawing.PackedBuffersDrawTheSamePixels); GLView::SetPackedBuffers
// turns it off. Justified by bench/window_motion/run (peak memory of the
// 20,000 groups dragged).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelle {

// Where an array lies: a buffer of its own (shared false) or an offset in
// a slab.
struct BufferPlace {
    std::uint32_t buffer = 0;
    std::uint32_t at = 0;  // within a slab: 0 in a buffer of its own
    bool shared = false;
};

class BufferSlabs {
public:
    static constexpr std::size_t SlabBytes = std::size_t{1} << 20;
    static constexpr std::size_t LargestShared = SlabBytes / 16;

    BufferSlabs() = default;
    BufferSlabs(const BufferSlabs&) = delete;
    BufferSlabs& operator=(const BufferSlabs&) = delete;

    bool Enabled() const { return enabled_; }
    // Off, every array made from now on gets a buffer of its own.
    void SetEnabled(bool on) { enabled_ = on; }
    // Room for `bytes`, bound to target, to be filled with glBufferSubData at
    // `at`; a buffer of its own, made and bound but not filled, when they
    // are too many to share or slabs are off. The context must be current.
    BufferPlace Place(std::uint32_t target, std::size_t bytes);
    // Lets the array go: its own buffer is deleted, a slab's room kept until
    // every array in the slab is let go. The context must be current.
    void Free(BufferPlace& place);
    // Deletes every slab; the arrays placed in them must be forgotten too.
    void Release();
    // Forgets the slabs of a context already gone.
    void Forget() { slabs_.clear(); }
    // The GL buffers the slabs are (tests).
    std::size_t Slabs() const { return slabs_.size(); }

private:
    struct Slab {
        std::uint32_t buffer = 0;
        std::size_t used = 0;  // bytes from the start handed out
        std::size_t live = 0;  // arrays not yet let go
    };

    bool enabled_ = true;
    std::vector<Slab> slabs_;
};

}  // namespace tarvelle
