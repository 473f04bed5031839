#include "model/edges/edge_list.h"

#include <climits>

#include "model/edges/edge_set_internal.h"

namespace tarvelle {

void EdgeList::Clear()
{
    inserted_.Clear();
    std::vector<std::uint64_t>().swap(pairs_);
}

bool EdgeList::AssignInThreadOrder(const ChunkedVector<Vertex>& vertices, std::vector<std::uint64_t>& pairs)
{
    if (pairs.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    inserted_.Clear();
    pairs_.swap(pairs);
    std::vector<std::uint64_t>().swap(pairs);
    vertices_ = &vertices;
    return true;
}

bool EdgeList::InsertPairs(const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs)
{
    // The tree the list's edges would be in had they been assigned to one in
    // bulk: the same shape, so later keys land where they would have.
    if (!pairs_.empty()) {
        if (!AssignPairsInThreadOrder(inserted_, *vertices_, pairs_))
            return false;
        std::vector<std::uint64_t>().swap(pairs_);
    }
    tarvelle::InsertPairs(inserted_, vertices, pairs);
    return true;
}

}  // namespace tarvelle
