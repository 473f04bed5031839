#pragma once
// SliceRates: how many elements of each kind the GL draws in a second, as
// measured on the frames drawn, so that a slice can be sized to a share of
// the GUI thread's time before it is drawn.

#include <array>
#include <cstddef>

#include "model/display_passes.h"

namespace tarvelle {

// Triangles of the faces, lines of the line passes, spheres of the points:
// their costs differ by orders of magnitude.
enum class ElementKind { Triangles, Lines, Spheres };
ElementKind KindOf(DrawPass pass);

using ElementCounts = std::array<std::size_t, 3>;

class SliceRates {
public:
    double PerSecond(ElementKind kind) const { return perSecond_[static_cast<std::size_t>(kind)]; }
    // The time counts should take.
    double Seconds(const ElementCounts& counts) const;
    // counts took seconds: the rates of the kinds drawn are scaled by what
    // the estimate missed, at most eightfold at a time so that one odd
    // measure does not swing them.
    void Measured(const ElementCounts& counts, double seconds);

private:
    // Below Mesa's software rasteriser at about 800x600 on a busy machine,
    // so that the first slices stay short; a fast GL shows itself within a
    // few of them.
    std::array<double, 3> perSecond_{1.0e6, 5.0e5, 1.0e4};
};

}  // namespace tarvelle
