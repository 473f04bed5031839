#include "model/topology/consistent_winding.h"

#include <numeric>
#include <vector>

#include "model/topology/closedness.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

namespace {

// Disjoint sets of triangles, joined across shared edges.
class TriangleSets {
public:
    explicit TriangleSets(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0u); }

    std::uint32_t Root(std::uint32_t t)
    {
        while (parent_[t] != t) {
            parent_[t] = parent_[parent_[t]];
            t = parent_[t];
        }
        return t;
    }

    void Join(std::uint32_t a, std::uint32_t b)
    {
        a = Root(a);
        b = Root(b);
        if (a != b)
            parent_[a > b ? a : b] = a > b ? b : a;
    }

    bool AllJoined()
    {
        for (std::uint32_t t = 0; t < parent_.size(); ++t) {
            if (Root(t) != 0)
                return false;
        }
        return true;
    }

private:
    std::vector<std::uint32_t> parent_;
};

}  // namespace

std::optional<std::int32_t> OrientationResultWithoutFlips(const EdgeGroups& groups, std::size_t triangleCount)
{
    bool consistent = true;
    bool boundary = false;
    TriangleSets sets(triangleCount);
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        if (!consistent)
            return;
        // A repeated corner makes an edge from a vertex to itself.
        if (greater == smaller || end - begin > 2) {
            consistent = false;
            return;
        }
        if (end - begin == 1) {
            boundary = true;
            return;
        }
        const std::uint64_t first = groups.Event(begin);
        const std::uint64_t second = groups.Event(begin + 1);
        if (EdgeGroups::Descending(first) == EdgeGroups::Descending(second)) {
            consistent = false;
            return;
        }
        sets.Join(EdgeGroups::Slot(first) / 3, EdgeGroups::Slot(second) / 3);
    });
    if (!consistent)
        return std::nullopt;
    // An edge with one triangle is never crossed, so its entry stays behind.
    if (boundary || !sets.AllJoined())
        return UnpairedDirectedEdge;
    return 0;
}

}  // namespace tarvelle
