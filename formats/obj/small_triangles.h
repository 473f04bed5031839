#pragma once
// SmallTriangles: of the triangles a load refuses as degenerate, those that a
// larger scale would keep, and by how much the scale must grow to keep them
// all. The tolerance is absolute, so a model drawn in small units loses
// triangles that are only small; a caller can offer a scale from this tally
// without loading the file again.

#include "geom/vector3d.h"

namespace tarvelle {

// The largest growth offered: a scale beyond it is a typing slip, not a unit.
inline constexpr double LargestScaleGrowth = 1e6;

class SmallTriangles {
public:
    // A refused triangle, by its corners as read (at the load's scale).
    void Note(const Vector3D& a, const Vector3D& b, const Vector3D& c);
    void Merge(const SmallTriangles& other);

    // Refused triangles that some growth up to LargestScaleGrowth keeps.
    long long Count() const { return count_; }
    // The smallest power of ten that keeps every one counted; 1 when none.
    double Growth() const { return growth_; }

private:
    long long count_ = 0;
    double growth_ = 1.0;
};

// The smallest power of ten from 10 to LargestScaleGrowth at which the
// triangle's corners are apart and off one line by more than the tolerance;
// 0 when none is (corners that coincide or lie exactly on one line).
double GrowthThatKeeps(const Vector3D& a, const Vector3D& b, const Vector3D& c);

}  // namespace tarvelle
