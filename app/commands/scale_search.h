#pragma once
// Finding a scale for a model drawn in small units. Points closer than the
// absolute tolerance 0.0001 weld and tiny triangles are refused; enlarging
// the coordinates keeps them, but no scale saves a triangle whose corners
// coincide or lie on one line. So the count of refused triangles falls with
// the scale until only those are left.

#include <atomic>
#include <optional>

#include "formats/model_load.h"

namespace tarvelle {

class Model;

struct ScaledLoad {
    double scale = 1.0;
    LoadResult result;
};

// Loads request at 1, 10, 100, ... 1000000, stopping at the first load that
// refuses no triangle, and keeps the smallest scale at which the fewest
// triangles were refused. A failed load ends the search with its result.
ScaledLoad LoadAtAutoScale(LoadRequest request);
// The same search, the load at scale 1 already made.
ScaledLoad ContinueAutoScale(LoadRequest request, LoadResult atOne);

// A model drawn in small units: when at least half of the triangles a
// succeeded load at scale read (kept ones and refused ones) were refused
// only for being small, the scale the load should have used, which keeps
// them all; none otherwise.
std::optional<double> SmallUnitsScale(const LoadReport& report, long long kept, double scale);

// The triangles of the model's visible surfaces: after a load, all of them.
long long KeptTriangles(const Model& model);

// How a command that shows a model picks its scale.
enum class ScaleRule {
    Given,       // the request's, as it is
    Search,      // LoadAtAutoScale's search
    SmallUnits,  // 1, or SmallUnitsScale's when it gives one
};

// What a load for a rule came to.
struct RuleOutcome {
    double scale = 1.0;
    // SmallUnits chose a larger scale: what the load at 1 read and refused
    // only for being small.
    bool rescaled = false;
    long long readAtOne = 0;
    long long smallAtOne = 0;
};

// Run after request's load at scale 1 ended in result (on the load's
// thread, cancel its flag): carries out rule, replacing result with the
// load it settles on. The loads after the first tell no warnings (the first
// told them) and take cancel as theirs.
RuleOutcome FollowScaleRule(ScaleRule rule, LoadRequest request, LoadResult& result, const std::atomic<bool>& cancel);

// Of refused, the triangles refused at request's scale that a million times
// larger scale would keep: those lost only for being small. Loads again,
// without the request's callbacks.
long long RefusedForSize(const LoadRequest& request, long long refused);

}  // namespace tarvelle
