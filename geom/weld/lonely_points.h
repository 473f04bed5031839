#pragma once
// FindLonelyPoints: which points of a list have no other point of the list
// within tolerance on every axis (the test of a weld). A point that is
// lonely in a model file welds to nothing but its own copy, so a reader that
// knows it has not stored the point yet can store it without a search.
//
// The points are filed under the weld cells their tolerance boxes touch,
// the filings sorted by cell, and only points sharing a cell compared: in
// linear time and in memory order, where a weld index reaches into a table
// far larger than the cache for every point.

#include <cstdint>
#include <span>
#include <vector>

#include "geom/vector3d.h"

namespace tarvelle {

// One entry per point: 1 when it is lonely. A point with a coordinate that
// is not finite is never lonely. Points crowding one cell beyond a bound are
// counted as not lonely without being compared, which only costs their
// readers a search.
std::vector<std::uint8_t> FindLonelyPoints(std::span<const Vector3D> points);

}  // namespace tarvelle
