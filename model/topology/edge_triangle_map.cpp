/*
 * Keeps, for each triangle edge slot, the slot across the same edge and a removed flag. The
 * builder pairs the slots from the edge groups. The orientation walk then reads entries, removes
 * them, and keeps the partners in step when a triangle's corners swap.
 */
#include "model/topology/edge_triangle_map.h"

#include <utility>

#include "model/surface/surface.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

void EdgeTriangleMap::Clear()
{
    // Swapping with empty vectors frees the memory as well as the size; Holds tests count_ first,
    // so an empty map never indexes removed_.
    std::vector<std::uint32_t>().swap(partner_);
    std::vector<bool>().swap(removed_);
    count_ = 0;
}

EdgeTriangles EdgeTriangleMap::EntryAt(std::size_t t, int i) const
{
    const auto self = static_cast<std::int32_t>(t);
    // The triangle across is the partner slot divided by three: for t = 5 and partner slot 7 it is
    // triangle 2, giving {2, 5}, smaller index first.
    const std::uint32_t across = partner_[Slot(t, i)];
    if (across == NoSlot)
        return {self, NoTriangle};
    const auto other = static_cast<std::int32_t>(across / 3);
    return other < self ? EdgeTriangles{other, self} : EdgeTriangles{self, other};
}

void EdgeTriangleMap::Remove(std::size_t t, int i)
{
    const std::size_t slot = Slot(t, i);
    // Both slots of an edge share one entry, so count_ drops once per edge even when the partner's
    // side removes it again.
    if (removed_[slot])
        return;
    removed_[slot] = true;
    if (partner_[slot] != NoSlot)
        removed_[partner_[slot]] = true;
    --count_;
}

void EdgeTriangleMap::FollowCornerSwap(std::size_t t, int i)
{
    // Swapping corners i and i+1 keeps edge i in place, reversed, while the other two trade slots:
    // (c0,c1,c2) becomes (c1,c0,c2), and slot 1 now holds c0–c2, slot 2's old edge.
    const std::size_t a = Slot(t, (i + 1) % 3);
    const std::size_t b = Slot(t, (i + 2) % 3);
    std::swap(partner_[a], partner_[b]);
    const bool removedA = removed_[a];
    removed_[a] = removed_[b];
    removed_[b] = removedA;
    // The partners still point at the old slots, so each is pointed back at where its edge moved.
    for (const std::size_t slot : {a, b}) {
        if (partner_[slot] != NoSlot)
            partner_[partner_[slot]] = static_cast<std::uint32_t>(slot);
    }
}

std::int32_t BuildEdgeTriangleMap(const Surface& surface, EdgeTriangleMap& map)
{
    return BuildEdgeTriangleMap(surface, EdgeGroups(surface), map);
}

std::int32_t BuildEdgeTriangleMap(const Surface& surface, const EdgeGroups& groups, EdgeTriangleMap& map)
{
    map.Clear();
    map.partner_.assign(surface.triangles.Size() * 3, EdgeTriangleMap::NoSlot);
    // A third triangle on an edge ends the fill wherever it happens, so the
    // edges can be filled one after the other.
    bool crowded = false;
    std::size_t edges = 0;
    groups.ForEachEdge([&](std::uint32_t, std::uint32_t, std::size_t begin, std::size_t end) {
        if (crowded || end - begin > 2) {
            crowded = true;
            return;
        }
        // Every edge counts, including those met by one triangle, so those stay held after the
        // walk.
        ++edges;
        if (end - begin == 2) {
            const std::uint32_t first = EdgeGroups::Slot(groups.Event(begin));
            const std::uint32_t second = EdgeGroups::Slot(groups.Event(begin + 1));
            map.partner_[first] = second;
            map.partner_[second] = first;
        }
    });
    if (crowded) {
        map.Clear();
        return -1;
    }
    // removed_ is sized only on success; a crowded surface leaves both vectors empty.
    map.removed_.assign(map.partner_.size(), false);
    map.count_ = edges;
    return 1;
}

}  // namespace tarvelle
