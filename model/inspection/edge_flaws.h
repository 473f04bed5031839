#pragma once
// The flaws the edges tell: shells, holes and open edges, non-manifold edges,
// duplicate triangles, turned triangles and orientability, and the Euler
// characteristic, all from one grouping of the surface's edges.

#include <cstdint>
#include <vector>

#include "model/inspection/surface_inspection.h"

namespace tarvelle {

class EdgeGroups;

// corners: the vertex numbers of triangle t at 3t, 3t + 1, 3t + 2, as the
// groups were made from. turned: as for InspectSurface. Fills every count
// of inspection but the vertices' and the self-intersections', and the
// places of those kinds when inspection.places is set.
void InspectEdges(const EdgeGroups& groups, const std::vector<std::uint32_t>& corners, const std::vector<bool>* turned,
                  SurfaceInspection& inspection);

}  // namespace tarvelle
