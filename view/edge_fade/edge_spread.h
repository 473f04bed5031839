#pragma once
// EdgeSpread: how far apart the edge lines of a surface lie, in model units,
// and where the surface is; measured once, then scaled to pixels at each
// camera (edge_strength.h). The spacing is twice the surface's area over the
// length of the edges drawn: for a grid of squares it is their side, and
// lines w wide cover about w / spacing of the surface, whatever the shape
// of its faces.

#include "geom/vector3d.h"

namespace tarvelle {

class EdgeList;
class IdlePacer;
class Surface;

struct EdgeSpread {
    // 0 when the surface has no area or no edge length: nothing crowds.
    double spacing = 0.0;
    // The centre of the box of its vertices.
    Vector3D centre;
};

// Each step through the pacer when one is given.
EdgeSpread MeasureEdgeSpread(const Surface& surface, const EdgeList& edges, IdlePacer* pacer = nullptr);

}  // namespace tarvelle
