/*
 * Groups the directed edges of a surface's triangles by undirected edge. Each triangle slot
 * becomes one 64-bit event filed in a bucket under the greater of its two vertex numbers. Sorting
 * each bucket then puts the events of the same edge next to each other. One pass counts the
 * buckets, a second fills them, and bucketStart_ keeps where each bucket begins in events_.
 */
#include "model/edge_groups.h"

#include <algorithm>

#include "model/surface.h"

namespace tarvelle {

namespace {

void SortBucket(std::uint64_t* begin, std::uint64_t* end)
{
    // Buckets of more than 24 events go to std::sort; smaller ones get an insertion sort.
    if (end - begin > 24) {
        std::sort(begin, end);
        return;
    }
    for (std::uint64_t* i = begin + 1; i < end; ++i) {
        const std::uint64_t value = *i;
        std::uint64_t* j = i;
        for (; j > begin && *(j - 1) > value; --j)
            *j = *(j - 1);
        *j = value;
    }
}

}  // namespace

EdgeGroups::EdgeGroups(const Surface& surface)
{
    const std::size_t vertexCount = surface.vertices.Size();
    const std::size_t triangleCount = surface.triangles.Size();
    const std::size_t slotCount = triangleCount * 3;

    // Corner numbers once, so the second pass reads one compact array; the
    // buckets are counted on the way.
    std::vector<std::uint32_t> corners(slotCount);
    // next[v + 1] counts the edges whose greater vertex is v, so every corner number must be below
    // vertexCount; after the prefix sums, next[v] is where bucket v starts.
    std::vector<std::uint32_t> next(vertexCount + 1, 0);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const Triangle& triangle = surface.triangles[t];
        const auto a = static_cast<std::uint32_t>(triangle.corner[0]->number);
        const auto b = static_cast<std::uint32_t>(triangle.corner[1]->number);
        const auto c = static_cast<std::uint32_t>(triangle.corner[2]->number);
        corners[t * 3] = a;
        corners[t * 3 + 1] = b;
        corners[t * 3 + 2] = c;
        ++next[std::max(a, b) + 1];
        ++next[std::max(b, c) + 1];
        ++next[std::max(c, a) + 1];
    }
    for (std::size_t v = 0; v < vertexCount; ++v)
        next[v + 1] += next[v];
    // This is copied before the fill pass advances next to the end of each bucket.
    bucketStart_ = next;

    events_.resize(slotCount);
    for (std::size_t t = 0; t < slotCount; t += 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint32_t from = corners[t + i];
            const std::uint32_t to = corners[t + (i == 2 ? 0 : i + 1)];
            const std::uint64_t slot = t + i;
            const bool descending = from > to;
            const std::uint32_t greater = descending ? from : to;
            const std::uint32_t smaller = descending ? to : from;
            // The smaller number sits in bits 33 and up, the slot in bits 1 to 32 and the
            // direction in bit 0, so a sorted bucket runs by other vertex, then slot; corners 5,
            // 2, 7 of triangle 0 file 5 to 2 in bucket 5 as 2<<33|1.
            events_[next[greater]++] = static_cast<std::uint64_t>(smaller) << 33 | slot << 1 | (descending ? 1u : 0u);
        }
    }
    // Swapping with an empty vector releases the memory before the buckets are sorted.
    std::vector<std::uint32_t>().swap(corners);
    std::vector<std::uint32_t>().swap(next);
    for (std::size_t v = 0; v < vertexCount; ++v)
        SortBucket(events_.data() + bucketStart_[v], events_.data() + bucketStart_[v + 1]);
}

}  // namespace tarvelle
