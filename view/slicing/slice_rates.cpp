/*
 * KindOf maps each pass to one of three costed kinds, and SliceRates turns element counts into
 * seconds and corrects its per-kind rates from measured times.
 */
#include "view/slicing/slice_rates.h"

#include <algorithm>

namespace tarvelle {

ElementKind KindOf(DrawPass pass)
{
    switch (pass) {
    case DrawPass::Faces:
        return ElementKind::Triangles;
    case DrawPass::Points:
        return ElementKind::Spheres;
    default:
        return ElementKind::Lines;
    }
}

double SliceRates::Seconds(const ElementCounts& counts) const
{
    double seconds = 0.0;
    for (std::size_t k = 0; k < counts.size(); ++k)
        seconds += static_cast<double>(counts[k]) / perSecond_[k];
    return seconds;
}

void SliceRates::Measured(const ElementCounts& counts, double seconds)
{
    const double estimate = Seconds(counts);
    if (estimate <= 0.0 || seconds <= 0.0)
        return;
    // E.g. estimated 0.1 s but took 0.3 s: missed is 3, so each drawn kind's rate drops to a
    // third; a frame 20 times slower is clamped to 8.
    const double missed = std::clamp(seconds / estimate, 1.0 / 8.0, 8.0);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] > 0)
            perSecond_[k] /= missed;
    }
}

}  // namespace tarvelle
