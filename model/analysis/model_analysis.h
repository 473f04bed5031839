#pragma once
// ModelAnalysis: what the post-load analysis measured on its way, handed to
// the object tree's walk: the shape of each large surface, taken beside its
// edge set. A value of one load, valid while nothing has changed the
// triangles since; the walk right after the analysis is its one reader.

#include <unordered_map>

#include "model/analysis/measures.h"

namespace tarvelle {

class Surface;

struct ModelAnalysis {
    std::unordered_map<const Surface*, ShapeMeasures> shapes;

    // The measures taken of surface; null when it was not measured.
    const ShapeMeasures* ShapeOf(const Surface& surface) const
    {
        const auto found = shapes.find(&surface);
        return found == shapes.end() ? nullptr : &found->second;
    }
};

}  // namespace tarvelle
