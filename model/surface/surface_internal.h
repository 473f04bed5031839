#pragma once
// Operations on a surface that only the analysis inside the model layer
// uses: they take intermediate results that callers outside never hold.

#include "model/surface/surface.h"

namespace tarvelle {

class VertexRanks;

// Surface::CommitFaceEdges with a vertex order already computed for the
// surface (the post-load analysis shares one between both edge sets).
void CommitFaceEdgesWithRanks(Surface& surface, const VertexRanks& ranks);

}  // namespace tarvelle
