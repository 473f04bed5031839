#pragma once
// SliceCursor: hands out one slice of a frame's walk. Every slice walks the
// whole frame and sets all of its GL state; the cursor lets through the
// elements from where the last slice stopped, in walk order, until the
// slice's time (or, for tests, its fixed number of elements) is spent, so
// that the slices draw each element once and in the one-shot order.
// ElementCounter lets none through and counts them: the frame's cost.

#include <cstddef>

#include "view/drawing/draw_buffers.h"
#include "view/slicing/slice_rates.h"

namespace tarvelle {

class SliceCursor : public PassShare {
public:
    // Goes on from element `done` of the walk with what `seconds` buy at
    // `rates`, or with `fixed` elements when that is not 0; a slice takes
    // at least one element.
    SliceCursor(std::size_t done, double seconds, const SliceRates& rates, std::size_t fixed);

    ElementRange Take(DrawPass pass, std::size_t elements) override;
    // The walk ended inside the slice: the frame is complete.
    bool Finished() const { return !stopped_; }
    // Where the next slice goes on.
    std::size_t End() const { return stopped_ ? end_ : position_; }
    const ElementCounts& Taken() const { return taken_; }

private:
    std::size_t done_;
    double secondsLeft_;
    const SliceRates& rates_;
    std::size_t fixed_;
    std::size_t position_ = 0;
    std::size_t takenTotal_ = 0;
    ElementCounts taken_{};
    bool stopped_ = false;
    std::size_t end_ = 0;
};

class ElementCounter : public PassShare {
public:
    ElementRange Take(DrawPass pass, std::size_t elements) override;
    const ElementCounts& Counts() const { return counts_; }
    std::size_t Total() const { return counts_[0] + counts_[1] + counts_[2]; }

private:
    ElementCounts counts_{};
};

}  // namespace tarvelle
