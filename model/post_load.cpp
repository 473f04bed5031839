#include "model/post_load.h"

#include <cmath>

#include "model/topology/edge_groups.h"
#include "model/model.h"
#include "model/topology/orientation.h"
#include "model/topology/triangle_edges.h"
#include "model/topology/vertex_ranks.h"

namespace tarvelle {

namespace {

void CommitAllFaceEdges(const ModelGroup& group)
{
    for (const GeometryItem* item : group.items) {
        const Surface* surface = item->SurfaceOrNull();
        if (surface && surface->HasQueuedFaceEdges())
            surface->CommitFaceEdges();
    }
    for (const ModelGroup* child : group.children)
        CommitAllFaceEdges(*child);
}

void WidenBy(ModelBounds& box, const Surface& surface)
{
    for (const Vertex& vertex : surface.vertices)
        box.Extend(vertex);
}

}  // namespace

bool RunPostLoadSteps(Model& model, const StageCallback& steps, const std::atomic<bool>* cancel)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const auto report = [&steps](LoadStage stage, std::size_t done, std::size_t total) {
        if (steps)
            steps(stage, done, total);
    };
    model.RebuildShownItems();
    report(LoadStage::ShownItems, 1, 1);
    // The edge set does not depend on the orientation, and surfaces do not
    // depend on each other, so each surface gets its edge set and its
    // orientation from one grouping of its edges.
    const auto total = static_cast<std::size_t>(model.shownItems.Count());
    std::size_t done = 0;
    for (GeometryItem* item : model.shownItems) {
        if (cancelled())
            return false;
        ++done;
        Surface* surface = item->SurfaceOrNull();
        if (!surface) {
            report(LoadStage::EdgeSets, done, total);
            report(LoadStage::Orientation, done, total);
            continue;
        }
        if (surface->triangles.Empty()) {
            BuildTriangleEdges(*surface);
            report(LoadStage::EdgeSets, done, total);
            OrientOutward(*surface, true);
            report(LoadStage::Orientation, done, total);
            continue;
        }
        // One vertex order serves both edge sets.
        const VertexRanks ranks(surface->vertices);
        surface->CommitFaceEdges(ranks);
        const EdgeGroups groups(*surface);
        BuildTriangleEdges(*surface, groups, ranks);
        report(LoadStage::EdgeSets, done, total);
        if (cancelled())
            return false;
        OrientOutward(*surface, groups, true);
        report(LoadStage::Orientation, done, total);
    }
    if (cancelled())
        return false;
    // Hidden groups are shown at load time too; this only covers callers that
    // hid some before the steps ran.
    CommitAllFaceEdges(model);
    ComputeBounds(model);
    report(LoadStage::Bounds, 1, 1);
    return true;
}

void ComputeBounds(Model& model)
{
    ModelBounds box;
    if (!model.shownItems.Empty()) {
        const Surface* first = model.shownItems.Head()->element->SurfaceOrNull();
        if (first && !first->vertices.Empty()) {
            box.Set(first->vertices[0], first->vertices[0]);
            WidenBy(box, *first);
        }
    }
    for (const GeometryItem* item : model.shownItems) {
        const Surface* surface = item->SurfaceOrNull();
        if (surface && !surface->triangles.Empty())
            WidenBy(box, *surface);
    }
    model.bounds = box;
    model.centre = box.Center();
}

void CentreModel(Model& model)
{
    if (model.centre.x == 0.0 && model.centre.y == 0.0 && model.centre.z == 0.0)
        return;
    // A coordinate read as infinity makes the centre infinite or NaN; moving
    // by it would turn every vertex of the model into infinities and NaNs.
    if (!std::isfinite(model.centre.x) || !std::isfinite(model.centre.y) || !std::isfinite(model.centre.z))
        return;
    const Vector3D offset(0.0 - model.centre.x, 0.0 - model.centre.y, 0.0 - model.centre.z);
    for (GeometryItem* item : model.shownItems) {
        if (Surface* surface = item->SurfaceOrNull())
            surface->TranslateSurface(offset);
    }
    ComputeBounds(model);
}

}  // namespace tarvelle
