#pragma once
// PlaneFit: the normal of a face and whether its corners lie flat enough to
// be triangulated in one plane.

#include <span>

#include "geom/vector3d.h"

namespace tarvelle {

// How far a face may deviate from its plane: the single-precision 0.1,
// widened to double.
inline constexpr double PlanarityTolerance = 0.10000000149011612;

// corners: the face's corner positions in order (a closed outline).
// With 3 or fewer corners the face is flat and nothing is written.
// Otherwise writes the unit normal (zero when no pair of neighbouring corners
// spans a direction from the centroid), the centroid of the corners and, when
// asked, the deviation: the summed sines between the per-corner normals, each
// formed from unit rays centroid -> corner, so it measures shape, not size.
// Returns deviation <= tolerance; a deviation that is not a number (a
// non-finite coordinate) is not flat.
bool PlaneFit(std::span<const Vector3D* const> corners, Vector3D& normal, Vector3D& centroid, double tolerance,
              double* deviation = nullptr);

}  // namespace tarvelle
