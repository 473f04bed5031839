#pragma once
// The two measures of a surface, in the units of its coordinates. Both sum
// over the triangles in list order in plain double precision.

#include "model/topology/orientation.h"

namespace tarvelle {

class Surface;

// What the object tree shows of a surface's shape.
struct ShapeMeasures {
    bool closed = false;
    // SignedVolume when closed, else -1.0.
    double volume = -1.0;
    double area = 0.0;
};

// The closedness test and both measures; the test and the measures run side
// by side when parallel is set.
ShapeMeasures MeasureShape(const Surface& surface, bool parallel);

// Sum of the triangle areas; 0.0 without triangles.
double SurfaceArea(const Surface& surface);

}  // namespace tarvelle
