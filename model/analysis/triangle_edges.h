#pragma once
// BuildTriangleEdges: fills a surface's triangleEdges with the distinct edges
// of its triangles; their number is the surface's edge count.

namespace tarvelle {

class Surface;

void BuildTriangleEdges(Surface& surface);

}  // namespace tarvelle
