#pragma once
// EdgeList: the edges of a surface's triangles or of its faces' outlines,
// walked in the thread order an EdgeSet holding them would give. Nothing
// looks them up by key, so edges committed in one go are kept as their
// distinct pairs of vertex numbers in that order, 8 bytes an edge against a
// tree node's 40.
// Edges that went in one at a time stay in the tree they went into: where a
// later edge goes, or whether it is left out, can depend on that tree's
// shape (vertices within tolerance of each other, or without a consistent
// order), which a list does not keep. Measured by bench_window_motion
// (peak_mb on a large model) and BM_FaceEdgeCommit.

#include <cstdint>
#include <vector>

#include "core/containers/chunked_vector.h"
#include "model/edges/edge_set.h"

namespace tarvelle {

class EdgeList {
public:
    int Count() const { return inserted_.Count() > 0 ? inserted_.Count() : static_cast<int>(pairs_.size()); }
    void Clear();

    // Calls visit(first, second) with the vertices of every edge, in thread
    // order.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const auto& node : inserted_)
            visit(*node.key.first, *node.key.second);
        for (const std::uint64_t pair : pairs_)
            visit((*vertices_)[static_cast<std::size_t>(pair >> 32)],
                  (*vertices_)[static_cast<std::size_t>(pair & 0xFFFFFFFFu)]);
    }

    // Replaces the content with pairs (packed by PackEdgeNumbers over
    // vertices), distinct and in thread order (from EdgePairsInThreadOrder),
    // which the list takes. False, with nothing changed, when there are more
    // than a count can hold.
    bool AssignInThreadOrder(const ChunkedVector<Vertex>& vertices, std::vector<std::uint64_t>& pairs);

    // Inserts the keys of pairs one at a time, in their order, into the
    // edges held, as into an EdgeSet: a key equal within tolerance to one
    // already there is left out. False, with nothing changed, when memory
    // ran out before the first could go in.
    bool InsertPairs(const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs);

private:
    // One of the two is empty: the tree once an edge went in one at a time.
    EdgeSet inserted_{CompareEdges};
    std::vector<std::uint64_t> pairs_;
    const ChunkedVector<Vertex>* vertices_ = nullptr;
};

}  // namespace tarvelle
