/*
 * Orders edge keys by their vertices' positions: equal within GeometryTolerance, otherwise by
 * CompareLex of the first vertices, then of the second.
 */
#include "model/edges/edge_key.h"

namespace tarvelle {

int EdgeOrder(const EdgeKey& x, const EdgeKey& y)
{
    const bool same = x.first->ApproxEqual(*y.first, GeometryTolerance) &&
                      x.second->ApproxEqual(*y.second, GeometryTolerance);
    const bool swapped = x.first->ApproxEqual(*y.second, GeometryTolerance) &&
                         x.second->ApproxEqual(*y.first, GeometryTolerance);
    if (same || swapped)
        return 0;
    const int byFirst = CompareLex(*x.first, *y.first);
    return byFirst != 0 ? byFirst : CompareLex(*x.second, *y.second);
}

int CompareEdges(const EdgeKey& search, const EdgeKey& stored)
{
    if (search.first->ApproxEqual(*stored.first, GeometryTolerance) &&
        search.second->ApproxEqual(*stored.second, GeometryTolerance))
        return 0;
    // Only a match in the same order gives 0 above; a swapped match makes EdgeOrder 0, and so the
    // answer is -1.
    return EdgeOrder(stored, search) > 0 ? 1 : -1;
}

}  // namespace tarvelle
