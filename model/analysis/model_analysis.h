#pragma once
// ModelAnalysis: what the post-load analysis measured on its way, handed to
// the object tree's walk: the shape of each large surface, taken beside its
// edge set; and for the inspection, the triangles the orientation reversed
// on surfaces that were not consistent as listed, and when asked for, each
// surface's edge groups as read. A value of one load, valid while nothing
// has changed the triangles since; the walk and the inspection right after
// the analysis are its readers.

#include <unordered_map>
#include <vector>

#include "model/analysis/measures.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

class Surface;

struct ModelAnalysis {
    std::unordered_map<const Surface*, ShapeMeasures> shapes;
    // By triangle, true where the orientation reversed it an odd number of
    // times; only surfaces where it reversed some are listed. The overall
    // flip to an outward orientation is not counted.
    std::unordered_map<const Surface*, std::vector<bool>> turned;
    // The edge groups the orientation went by, made of the triangles as
    // listed in the file; kept only when asked for.
    std::unordered_map<const Surface*, EdgeGroups> groupsAsRead;

    // The measures taken of surface; null when it was not measured.
    const ShapeMeasures* ShapeOf(const Surface& surface) const
    {
        const auto found = shapes.find(&surface);
        return found == shapes.end() ? nullptr : &found->second;
    }

    // The triangles the orientation reversed on surface; null when none.
    const std::vector<bool>* TurnedOf(const Surface& surface) const
    {
        const auto found = turned.find(&surface);
        return found == turned.end() ? nullptr : &found->second;
    }
};

}  // namespace tarvelle
