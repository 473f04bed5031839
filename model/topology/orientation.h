#pragma once
// Orientation of a surface's triangles: consistent by propagation across
// shared edges from the first triangle, then outward by the sign of the
// enclosed volume.

#include <cstdint>

namespace tarvelle {

class Surface;

// Breadth-first from the first triangle, reversing every neighbour that runs
// along a shared edge in the same direction as its partner. Returns -4
// without triangles, -2 when some edges were never crossed (boundary edges,
// or parts not connected to the first triangle), else the number of flips.
std::int32_t OrientConsistently(Surface& surface);

// Divergence theorem with the field (x, 0, 0): positive when the triangles
// run counter-clockwise seen from outside. 0.0 for 3 triangles or fewer;
// meaningful only for a closed surface. Its sign orients; its size is the
// volume the measures show.
double SignedVolume(const Surface& surface);

// OrientConsistently, then, when that did not fail, all triangles flipped if
// the signed volume is negative (outward set) or positive (outward clear).
// Returns the result of OrientConsistently.
std::int32_t OrientOutward(Surface& surface, bool outward);

}  // namespace tarvelle
