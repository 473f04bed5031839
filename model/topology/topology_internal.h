#pragma once
// The topology operations with their intermediate results passed in: the
// post-load analysis computes one vertex order and one grouping of the edges
// per surface and hands them to every step that needs them. Only the model
// layer and its tests use these; everyone else calls the operations of
// closedness.h, orientation.h and triangle_edges.h, which build what they
// need themselves.

#include <cstdint>
#include <functional>

#include "model/topology/edge_groups.h"
#include "model/topology/vertex_ranks.h"

namespace tarvelle {

class Surface;

// TestClosed, replayed edge by edge from the groups alone (no walk).
bool TestClosed(const Surface& surface, const EdgeGroups& groups, std::int32_t& code);

// BuildTriangleEdges from the groups, in one bulk build keyed by the ranks.
// groupsDone, when given, is called once the groups are read no more, before
// the set is built.
void BuildTriangleEdges(Surface& surface, const EdgeGroups& groups, const VertexRanks& ranks,
                        const std::function<void()>& groupsDone = {});

// OrientConsistently and OrientOutward from the groups of the surface as it
// is before the call.
std::int32_t OrientConsistently(Surface& surface, const EdgeGroups& groups);
std::int32_t OrientOutward(Surface& surface, const EdgeGroups& groups, bool outward);

}  // namespace tarvelle
