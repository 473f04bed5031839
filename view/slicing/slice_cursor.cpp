/*
 * Each Take call is one pass of the walk, in order: SliceCursor tracks the walk position across
 * calls, skips what earlier slices drew and grants elements until its budget runs out, while
 * ElementCounter grants none and only tallies each kind.
 */
#include "view/slicing/slice_cursor.h"

#include <algorithm>

namespace tarvelle {

SliceCursor::SliceCursor(std::size_t done, double seconds, const SliceRates& rates, std::size_t fixed)
    : done_(done), secondsLeft_(seconds), rates_(rates), fixed_(fixed)
{
}

ElementRange SliceCursor::Take(DrawPass pass, std::size_t elements)
{
    const std::size_t at = position_;
    position_ += elements;
    if (stopped_ || at + elements <= done_)
        return {};
    // E.g. done_ 100, at 80, 50 elements: first 20 and wanted 30; with 10 allowed the range is
    // {20,30} and end_ becomes 110.
    const std::size_t first = done_ > at ? done_ - at : 0;
    const std::size_t wanted = elements - first;
    const ElementKind kind = KindOf(pass);
    const double rate = rates_.PerSecond(kind);
    std::size_t allowed = fixed_ != 0 ? fixed_ - takenTotal_
                                      : static_cast<std::size_t>(std::max(0.0, secondsLeft_ * rate));
    // The slice's first element is always granted, so every slice moves the frame forward.
    if (takenTotal_ == 0)
        allowed = std::max<std::size_t>(allowed, 1);
    const std::size_t take = std::min(wanted, allowed);
    taken_[static_cast<std::size_t>(kind)] += take;
    takenTotal_ += take;
    secondsLeft_ -= static_cast<double>(take) / rate;
    if (take < wanted) {
        stopped_ = true;
        end_ = at + first + take;
    }
    return {first, first + take};
}

ElementRange ElementCounter::Take(DrawPass pass, std::size_t elements)
{
    counts_[static_cast<std::size_t>(KindOf(pass))] += elements;
    return {};
}

}  // namespace tarvelle
