/*
 * Steps the flaw tour by rebuilding, at each call, a list of runs, one per visible item and flaw
 * kind with flaws, and moving one flaw along that list, wrapping at either end. Nothing is kept
 * between steps: the current flaw is found again by item, kind and index.
 */
#include "view/flaws/flaw_tour.h"

#include <vector>

#include "model/geometry_item.h"
#include "model/model.h"

namespace tarvelle {

namespace {

// The flaws of one kind of one item, as a run of the tour.
struct Run {
    const GeometryItem* item;
    FlawKind kind;
    std::size_t count;
};

// Items with no inspection, no kept places or no surface give no runs; nor does a kind with no
// flaws, or a kind other than only when only is given.
std::vector<Run> Runs(const Model& model, const ModelInspection& inspection, std::optional<FlawKind> only)
{
    std::vector<Run> runs;
    for (const GeometryItem* item : model.VisibleItems()) {
        const SurfaceInspection* found = InspectionOf(&inspection, item);
        if (!found || !found->places || !item->SurfaceOrNull())
            continue;
        for (const FlawKind kind : AllFlawKinds) {
            const std::size_t count = FlawCount(*found->places, kind);
            if (count > 0 && (!only || *only == kind))
                runs.push_back({item, kind, count});
        }
    }
    return runs;
}

}  // namespace

std::optional<FlawRef> StepFlaw(const Model& model, const ModelInspection& inspection,
                                const std::optional<FlawRef>& current, std::optional<FlawKind> only, bool backward)
{
    const std::vector<Run> runs = Runs(model, inspection, only);
    if (runs.empty())
        return std::nullopt;
    std::size_t at = runs.size();
    // A current whose index is not below its run's count matches no run.
    for (std::size_t i = 0; current && i < runs.size(); ++i) {
        if (runs[i].item == current->item && runs[i].kind == current->kind && current->index < runs[i].count)
            at = i;
    }
    // No match: the first flaw of the first run, or going backward the last flaw of the last run.
    if (at == runs.size()) {
        const Run& run = backward ? runs.back() : runs.front();
        return FlawRef{run.item, run.kind, backward ? run.count - 1 : 0};
    }
    const Run& run = runs[at];
    if (!backward && current->index + 1 < run.count)
        return FlawRef{run.item, run.kind, current->index + 1};
    if (backward && current->index > 0)
        return FlawRef{run.item, run.kind, current->index - 1};
    // Off the end of a run, go to the neighbouring run modulo the run count. With a single run
    // this is the same run, so stepping forward past its last flaw gives index 0.
    const Run& next = runs[backward ? (at + runs.size() - 1) % runs.size() : (at + 1) % runs.size()];
    return FlawRef{next.item, next.kind, backward ? next.count - 1 : 0};
}

}  // namespace tarvelle
