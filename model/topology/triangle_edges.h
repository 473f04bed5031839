#pragma once
// BuildTriangleEdges: fills a surface's triangleEdges with the distinct edges
// of its triangles; their number is the surface's edge count.

namespace tarvelle {

class Surface;
class EdgeGroups;
class VertexRanks;

void BuildTriangleEdges(Surface& surface);
void BuildTriangleEdges(Surface& surface, const EdgeGroups& groups, const VertexRanks& ranks);

}  // namespace tarvelle
