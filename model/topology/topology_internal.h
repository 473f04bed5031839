#pragma once
// The topology operations with their intermediate results passed in: the
// post-load analysis computes one vertex order and one grouping of the edges
// per surface and hands them to every step that needs them. Only the model
// layer and its tests use these; everyone else calls the operations of
// closedness.h, orientation.h and triangle_edges.h, which build what they
// need themselves.

#include <cstdint>
#include <vector>

#include "model/edges/vertex_ranks.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

class Surface;

// TestClosed, replayed edge by edge from the groups alone (no walk).
bool TestClosed(const Surface& surface, const EdgeGroups& groups, std::int32_t& code);

// The keys of a surface's triangle edges, taken from its groups, for
// BuildTriangleEdges to build the set from: pairs of vertex numbers packed by
// PackEdgeNumbers. When inThreadOrder, the distinct keys in thread order, for
// one bulk build; otherwise (vertices without a consistent order, or within
// tolerance of each other) every triangle's three keys in the order the
// triangles listed them when the groups were made, to go in one at a time.
struct TriangleEdgeKeys {
    std::vector<std::uint64_t> pairs;
    bool inThreadOrder = false;
};

// Reads the groups, the ranks and the vertices only: the triangles may be
// reversed meanwhile, and the groups may go before the set is built.
TriangleEdgeKeys TakeTriangleEdges(const Surface& surface, const EdgeGroups& groups, const VertexRanks& ranks);

// Replaces the surface's triangle edges with the keys taken; reads the
// vertices, not the triangles.
void BuildTriangleEdges(Surface& surface, TriangleEdgeKeys keys);

// OrientConsistently and OrientOutward from the groups of the surface as it
// is before the call. turned, when given, is left holding, by triangle, the
// ones the propagation reversed an odd number of times (empty when it
// reversed none); the overall flip of OrientOutward is not in it.
std::int32_t OrientConsistently(Surface& surface, const EdgeGroups& groups, std::vector<bool>* turned = nullptr);
std::int32_t OrientOutward(Surface& surface, const EdgeGroups& groups, bool outward,
                           std::vector<bool>* turned = nullptr);

}  // namespace tarvelle
