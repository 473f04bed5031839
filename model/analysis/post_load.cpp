#include "model/analysis/post_load.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/memory/free_memory.h"
#include "model/analysis/measures.h"
#include "model/edges/run_both.h"
#include "model/analysis/triangle_edges.h"
#include "model/model.h"
#include "model/surface/surface_internal.h"
#include "model/topology/orientation.h"
#include "model/topology/topology_internal.h"

#if defined(__GLIBC__)
#endif

namespace tarvelle {

namespace {

// The allocator keeps blocks freed by the steps so far (the tables those
// steps used while they built their results, the file's own lists) for
// reuse, while the edge sets about to be built come in block sizes of their
// own: handing the free blocks back to the system lowers the peak memory of
// a large model by about 7%. The call walks every free block, so small
// surfaces, which gain nothing, skip it.
void ReturnFreedMemory(const Surface& surface)
{
    if (WorthTwoThreads(surface.triangles.Size()))
        ReturnFreeMemory();
}

using Report = std::function<void(LoadStage)>;
using Cancelled = std::function<bool()>;

// The steps both analyses take on a surface with triangles: one vertex order
// serves both edge sets, and one grouping of the edges serves the
// orientation and, beside it, what the caller takes from the groups.
// Answers the vertex order, or nothing when cancelled.
// turned: where the triangles the orientation reversed are noted, if at all;
// kept: where the groups go afterwards, if they are wanted.
template <typename BesideOrientation>
std::optional<VertexRanks> OrientThroughGroups(Surface& surface, bool parallel, const Cancelled& cancelled,
                                               BesideOrientation beside, std::vector<bool>* turned = nullptr,
                                               std::optional<EdgeGroups>* kept = nullptr)
{
    std::optional<VertexRanks> ranks;
    std::optional<EdgeGroups> groups;
    RunBoth(parallel, [&] { ranks.emplace(surface.vertices); }, [&] { groups.emplace(surface); });
    ReturnFreedMemory(surface);
    if (cancelled())
        return std::nullopt;
    beside(*groups, *ranks, [&] { OrientOutward(surface, *groups, true, turned); });
    if (kept)
        *kept = std::move(groups);
    return ranks;
}

// The end both analyses share once the groups are gone.
void FinishSurface(Surface& surface, const VertexRanks& ranks, const Report& report)
{
    report(LoadStage::EdgeSets);
    report(LoadStage::Orientation);
    ReturnFreedMemory(surface);
    // Last, once the groups are gone: of the two edge sets built here, the
    // second meets the other's memory at its peak.
    CommitFaceEdgesWithRanks(surface, ranks);
}

// The full analysis of one surface: its triangle edge set, its orientation
// and its measures, each told to report as it is built; false when
// cancelled before the surface was finished.
bool AnalyseSurface(Surface& surface, const Report& report, const Cancelled& cancelled, bool keepGroups,
                    ModelAnalysis& analysis)
{
    // Welding is over: the indexes' memory goes before the analysis takes
    // its own.
    surface.ReleaseWeldIndexes();
    if (surface.triangles.Empty()) {
        BuildTriangleEdges(surface);
        report(LoadStage::EdgeSets);
        OrientOutward(surface, true);
        report(LoadStage::Orientation);
        return true;
    }
    const bool parallel = WorthTwoThreads(surface.triangles.Size());
    TriangleEdgeKeys keys;
    std::vector<bool> turned;
    std::optional<EdgeGroups> kept;
    // The keys of the edge set are taken from the groups, which keep the
    // triangles as they were listed, while the orientation reverses them.
    const std::optional<VertexRanks> ranks = OrientThroughGroups(
        surface, parallel, cancelled,
        [&](EdgeGroups& groups, VertexRanks& order, auto orient) {
            RunBoth(parallel, [&] { keys = TakeTriangleEdges(surface, groups, order); }, orient);
        },
        &turned, keepGroups ? &kept : nullptr);
    if (!ranks)
        return false;
    if (!turned.empty())
        analysis.turned.emplace(&surface, std::move(turned));
    if (kept)
        analysis.groupsAsRead.emplace(&surface, std::move(*kept));
    // The groups are gone: the edge set reaches its peak in the memory they
    // leave, while the oriented surface is measured for the object tree.
    std::optional<ShapeMeasures> shape;
    RunBoth(parallel, [&] { BuildTriangleEdges(surface, std::move(keys)); },
            [&] {
                if (parallel)
                    shape = MeasureShape(surface, false);
            });
    if (shape)
        analysis.shapes.emplace(&surface, *shape);
    FinishSurface(surface, *ranks, report);
    return true;
}

// What a picture needs of one surface: its orientation and its committed
// outline edges.
bool OrientForPicture(Surface& surface, const Report& report, const Cancelled& cancelled)
{
    surface.ReleaseWeldIndexes();
    if (surface.triangles.Empty()) {
        report(LoadStage::EdgeSets);
        OrientOutward(surface, true);
        report(LoadStage::Orientation);
        return true;
    }
    const std::optional<VertexRanks> ranks = OrientThroughGroups(
        surface, WorthTwoThreads(surface.triangles.Size()), cancelled, [](EdgeGroups&, VertexRanks&, auto orient) { orient(); });
    if (!ranks)
        return false;
    FinishSurface(surface, *ranks, report);
    return true;
}

void FinishAllSurfaces(ModelGroup& group)
{
    for (GeometryItem* item : group.items) {
        if (Surface* surface = item->SurfaceOrNull())
            surface->FinishEditing();
    }
    for (ModelGroup* child : group.children)
        FinishAllSurfaces(*child);
}

void WidenBy(ModelBounds& box, const Surface& surface)
{
    for (const Vertex& vertex : surface.vertices)
        box.Extend(vertex);
}

}  // namespace

namespace {

// The steps of both analyses around the surfaces': the shown items first,
// then each shown surface by analyse(surface, report), then the bounds.
template <typename AnalyseOne>
bool AnalyseShownSurfaces(Model& model, const StageCallback& steps, const std::atomic<bool>* cancel,
                          const PeakPassed& peakPassed, AnalyseOne analyse)
{
    const Cancelled cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const auto report = [&steps](LoadStage stage, std::size_t done, std::size_t total) {
        if (steps)
            steps(stage, done, total);
    };
    model.RebuildShownItems();
    report(LoadStage::ShownItems, 1, 1);
    // Surfaces do not depend on each other.
    const auto total = static_cast<std::size_t>(model.shownItems.Count());
    std::size_t done = 0;
    for (GeometryItem* item : model.shownItems) {
        if (cancelled())
            return false;
        ++done;
        const Report reportSurface = [&](LoadStage stage) {
            report(stage, done, total);
            if (stage == LoadStage::Orientation && done == total && peakPassed)
                peakPassed();
        };
        Surface* surface = item->SurfaceOrNull();
        if (!surface) {
            reportSurface(LoadStage::EdgeSets);
            reportSurface(LoadStage::Orientation);
        } else if (!analyse(*surface, reportSurface, cancelled)) {
            return false;
        }
    }
    if (total == 0 && peakPassed)
        peakPassed();
    if (cancelled())
        return false;
    // Hidden groups are shown at load time too; this covers callers that hid
    // some before the steps ran. Afterwards nothing in the model is left to
    // bring up to date, so it can be drawn while nothing edits it.
    FinishAllSurfaces(model);
    ComputeBounds(model);
    report(LoadStage::Bounds, 1, 1);
    return true;
}

}  // namespace

std::optional<ModelAnalysis> RunPostLoadSteps(Model& model, const StageCallback& steps,
                                              const std::atomic<bool>* cancel, const PeakPassed& peakPassed,
                                              bool keepGroups)
{
    ModelAnalysis analysis;
    const bool finished = AnalyseShownSurfaces(
        model, steps, cancel, peakPassed,
        [&analysis, keepGroups](Surface& surface, const Report& report, const Cancelled& cancelled) {
            return AnalyseSurface(surface, report, cancelled, keepGroups, analysis);
        });
    if (!finished)
        return std::nullopt;
    return analysis;
}

bool AnalyseForPicture(Model& model, const StageCallback& steps, const std::atomic<bool>* cancel,
                       const PeakPassed& peakPassed)
{
    return AnalyseShownSurfaces(model, steps, cancel, peakPassed, OrientForPicture);
}

void ComputeBounds(Model& model)
{
    ModelBounds box;
    const Surface* first = nullptr;
    if (!model.shownItems.Empty()) {
        first = model.shownItems.Head()->element->SurfaceOrNull();
        if (first && !first->vertices.Empty()) {
            box.Set(first->vertices[0], first->vertices[0]);
            WidenBy(box, *first);
        }
    }
    // The first surface, walked above, counts even without triangles. A
    // second walk over the same points would change nothing: a NaN
    // coordinate makes the box take the next point whole, so the box after
    // a walk depends only on the points after the last NaN.
    for (const GeometryItem* item : model.shownItems) {
        const Surface* surface = item->SurfaceOrNull();
        if (surface && surface != first && !surface->triangles.Empty())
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
    model.readOffset += offset;
    ComputeBounds(model);
}

}  // namespace tarvelle
