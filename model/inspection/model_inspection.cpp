/*
 * Walks a group tree depth first, inspecting each surface entry into a map keyed by its item, and
 * formats one inspection as ten labelled lines. A surface whose edge groups the analysis kept is
 * inspected from those groups, which are moved out of the analysis so they are freed once that
 * surface is done. Any other surface is inspected from scratch, using the triangles the analysis
 * turned. A raised cancel flag stops the walk, and the surfaces already inspected stay in the map.
 */
#include "model/inspection/model_inspection.h"

#include <utility>

#include "model/analysis/model_analysis.h"
#include "model/edges/run_both.h"
#include "model/geometry_item.h"
#include "model/surface/surface.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

namespace {

bool InspectGroup(const GroupEntry& group, ModelAnalysis& analysis, bool places,
                  const std::atomic<bool>* cancel, ModelInspection& inspection)
{
    for (const SurfaceEntry& entry : group.surfaces) {
        // Cancel is checked only between surfaces, so a surface whose inspection has begun is
        // finished before the walk stops.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        const Surface* surface = entry.item->SurfaceOrNull();
        if (!surface)
            continue;
        const InspectionOptions options{WorthTwoThreads(surface->triangles.Size()), places};
        // extract removes the entry from the map, so the kept groups are owned here and let go
        // after this surface.
        auto asRead = analysis.groupsAsRead.extract(surface);
        // emplace does not overwrite, so if the item already has an inspection, the earlier one is
        // kept.
        inspection.emplace(entry.item, asRead ? InspectSurfaceAsRead(*surface, std::move(asRead.mapped()), options)
                                              : InspectSurface(*surface, analysis.TurnedOf(*surface), options));
    }
    for (const GroupEntry& child : group.children) {
        // A cancel inside any child ends the whole walk at once, and false reaches the caller.
        if (!InspectGroup(child, analysis, places, cancel, inspection))
            return false;
    }
    return true;
}

std::string Counted(const char* label, std::int64_t value) { return label + std::to_string(value); }

}  // namespace

bool InspectModel(const GroupEntry& tree, ModelAnalysis& analysis, bool places, const std::atomic<bool>* cancel,
                  ModelInspection& inspection)
{
    return InspectGroup(tree, analysis, places, cancel, inspection);
}

const SurfaceInspection* InspectionOf(const ModelInspection* inspection, const GeometryItem* item)
{
    if (!inspection)
        return nullptr;
    const auto found = inspection->find(item);
    return found == inspection->end() ? nullptr : &found->second;
}

std::array<std::string, 10> InspectionLines(const SurfaceInspection& inspection)
{
    return {Counted("Shells: ", inspection.shells),
            Counted("Holes: ", inspection.holes),
            Counted("Open Edges: ", inspection.openEdges),
            Counted("Non-manifold Edges: ", inspection.nonManifoldEdges),
            Counted("Non-manifold Vertices: ", inspection.nonManifoldVertices),
            Counted("Duplicate Triangles: ", inspection.duplicateTriangles),
            Counted("Turned Triangles: ", inspection.turnedTriangles) +
                (inspection.orientable ? "" : " (not orientable)"),
            Counted("Self-intersecting Triangles: ", inspection.selfIntersectingTriangles),
            inspection.eulerCharacteristic ? Counted("Euler Characteristic: ", *inspection.eulerCharacteristic)
                                           : std::string("Euler Characteristic: N/A"),
            std::string("Solid: ") + (inspection.solid ? "Yes" : "No")};
}

}  // namespace tarvelle
