#include "model/inspection/surface_inspection.h"

#include <optional>
#include <utility>

#include "model/edges/run_both.h"
#include "model/inspection/edge_flaws.h"
#include "model/inspection/self_intersections.h"
#include "model/inspection/sheet_nodes.h"
#include "model/inspection/vertex_fans.h"
#include "model/surface/surface.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

namespace {

// The vertex numbers of every triangle's corners, three by three: the parts
// of the inspection read these instead of following the corners' pointers.
std::vector<std::uint32_t> CornerNumbers(const Surface& surface)
{
    std::vector<std::uint32_t> corners;
    corners.reserve(surface.triangles.Size() * 3);
    for (const Triangle& triangle : surface.triangles) {
        for (const Vertex* corner : triangle.corner)
            corners.push_back(static_cast<std::uint32_t>(corner->number));
    }
    return corners;
}

// The inspection with groups made before (and then turned is null) or, when
// none are given, here.
SurfaceInspection Inspect(const Surface& surface, const std::vector<bool>* turned, std::optional<EdgeGroups> groups,
                          const InspectionOptions& options)
{
    SurfaceInspection inspection;
    if (options.places)
        inspection.places.emplace();
    if (surface.triangles.Empty())
        return inspection;
    const std::vector<std::uint32_t> corners = CornerNumbers(surface);
    // The tree for the self-intersections is built beside the rest, and its
    // walk, the longest part, then takes both threads.
    std::vector<std::uint32_t> fans;
    std::vector<std::uint32_t> across;
    std::optional<SelfIntersectionSearch> search;
    RunBoth(
        options.parallel, [&] { search.emplace(surface, corners); },
        [&] {
            if (!groups)
                groups.emplace(surface);
            InspectEdges(*groups, corners, turned, inspection);
            if (options.sheets)
                across = SheetNodes::TrianglesAcross(*groups, corners);
            groups.reset();
            fans = NonManifoldVertices(corners, surface.vertices.Size(), false);
        });
    if (options.sheets)
        search->UseSheets(std::move(across));
    std::vector<std::uint32_t> crossing = search->Run(options.parallel);
    search.reset();

    inspection.nonManifoldVertices = static_cast<std::int64_t>(fans.size());
    inspection.selfIntersectingTriangles = static_cast<std::int64_t>(crossing.size());
    inspection.solid = inspection.openEdges == 0 && inspection.nonManifoldEdges == 0 &&
                       inspection.nonManifoldVertices == 0 && inspection.orientable &&
                       inspection.duplicateTriangles == 0 && inspection.selfIntersectingTriangles == 0;
    if (inspection.places) {
        inspection.places->nonManifoldVertices = std::move(fans);
        inspection.places->selfIntersectingTriangles = std::move(crossing);
    }
    return inspection;
}

}  // namespace

SurfaceInspection InspectSurface(const Surface& surface, const std::vector<bool>* turned,
                                 const InspectionOptions& options)
{
    return Inspect(surface, turned, std::nullopt, options);
}

SurfaceInspection InspectSurfaceAsRead(const Surface& surface, EdgeGroups groupsAsRead,
                                       const InspectionOptions& options)
{
    return Inspect(surface, nullptr, std::move(groupsAsRead), options);
}

}  // namespace tarvelle
