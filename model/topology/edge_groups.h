#pragma once
// EdgeGroups: the three directed edges of every triangle of a surface, grouped
// by undirected edge. Slot 3t + i is the edge from corner i to corner i+1
// (cyclic) of triangle t. The topology routines walk these groups instead of
// looking every directed edge up in a tree: each of their verdicts depends
// only on the sequence of slots met on each edge, in triangle list order,
// which the groups keep.
//
// Events are bucketed by the edge's greater vertex number (a counting sort,
// linear and cache-friendly) and ordered inside each bucket by (smaller
// vertex number, slot) as they arrive. One event packs the smaller number
// (31 bits), the slot (32 bits) and whether the slot runs from the greater
// vertex to the smaller one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelle {

class Surface;

class EdgeGroups {
public:
    explicit EdgeGroups(const Surface& surface);

    std::size_t VertexCount() const { return bucketStart_.size() - 1; }
    // Events of the edges whose greater vertex is `greater`.
    std::size_t BucketBegin(std::size_t greater) const { return bucketStart_[greater]; }
    std::size_t BucketEnd(std::size_t greater) const { return bucketStart_[greater + 1]; }
    std::uint64_t Event(std::size_t i) const { return events_[i]; }
    std::size_t EventCount() const { return events_.size(); }

    static std::uint32_t Smaller(std::uint64_t event) { return static_cast<std::uint32_t>(event >> 33); }
    static std::uint32_t Slot(std::uint64_t event) { return static_cast<std::uint32_t>(event >> 1); }
    // True when the slot runs from the greater vertex to the smaller one.
    static bool Descending(std::uint64_t event) { return (event & 1) != 0; }

    // Calls visit(greater, smaller, begin, end) for every undirected edge, in
    // ascending (greater, smaller) order, with the range of its events in
    // slot order.
    template <class Visit>
    void ForEachEdge(Visit&& visit) const
    {
        const std::size_t vertexCount = VertexCount();
        for (std::size_t greater = 0; greater < vertexCount; ++greater) {
            const std::size_t end = bucketStart_[greater + 1];
            for (std::size_t i = bucketStart_[greater]; i < end;) {
                const std::uint32_t smaller = Smaller(events_[i]);
                std::size_t j = i + 1;
                while (j < end && Smaller(events_[j]) == smaller)
                    ++j;
                visit(static_cast<std::uint32_t>(greater), smaller, i, j);
                i = j;
            }
        }
    }

private:
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint64_t> events_;
};

}  // namespace tarvelle
