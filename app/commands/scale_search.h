#pragma once
// Finding a scale for a model drawn in small units. Points closer than the
// absolute tolerance 0.0001 weld and tiny triangles are refused; enlarging
// the coordinates keeps them, but no scale saves a triangle whose corners
// coincide or lie on one line. So the count of refused triangles falls with
// the scale until only those are left.

#include "formats/model_load.h"

namespace tarvelle {

struct ScaledLoad {
    double scale = 1.0;
    LoadResult result;
};

// Loads request at 1, 10, 100, ... 1000000, stopping at the first load that
// refuses no triangle, and keeps the smallest scale at which the fewest
// triangles were refused. A failed load ends the search with its result.
ScaledLoad LoadAtAutoScale(LoadRequest request);

// Of refused, the triangles refused at request's scale that a million times
// larger scale would keep: those lost only for being small. Loads again,
// without the request's callbacks.
long long RefusedForSize(const LoadRequest& request, long long refused);

}  // namespace tarvelle
