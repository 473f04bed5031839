#include "model/topology/edge_groups.h"

#include <algorithm>

#include "model/surface/surface.h"

namespace tarvelle {

namespace {

// Buckets up to this size are kept in order while they fill; larger ones (a
// vertex shared by very many triangles) are sorted once they are complete,
// so that no bucket costs more than n log n.
constexpr std::size_t InsertionLimit = 24;

}  // namespace

EdgeGroups::EdgeGroups(const Surface& surface)
{
    const std::size_t vertexCount = surface.vertices.Size();
    const std::size_t triangleCount = surface.triangles.Size();
    const std::size_t slotCount = triangleCount * 3;

    // Corner numbers once, so the second pass reads one compact array; the
    // buckets are counted on the way.
    std::vector<std::uint32_t> corners(slotCount);
    std::vector<std::uint32_t> next(vertexCount + 1, 0);
    std::size_t t = 0;
    for (const Triangle& triangle : surface.triangles) {
        const auto a = static_cast<std::uint32_t>(triangle.corner[0]->number);
        const auto b = static_cast<std::uint32_t>(triangle.corner[1]->number);
        const auto c = static_cast<std::uint32_t>(triangle.corner[2]->number);
        corners[t * 3] = a;
        corners[t * 3 + 1] = b;
        corners[t * 3 + 2] = c;
        ++next[std::max(a, b) + 1];
        ++next[std::max(b, c) + 1];
        ++next[std::max(c, a) + 1];
        ++t;
    }
    for (std::size_t v = 0; v < vertexCount; ++v)
        next[v + 1] += next[v];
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
            const std::uint64_t event = static_cast<std::uint64_t>(smaller) << 33 | slot << 1 | (descending ? 1u : 0u);
            std::uint64_t* const begin = events_.data() + bucketStart_[greater];
            std::uint64_t* place = events_.data() + next[greater]++;
            if (bucketStart_[greater + 1] - bucketStart_[greater] <= InsertionLimit) {
                // Sorting while the bucket's cache line is at hand saves a
                // second pass over all events, which on a large surface
                // comes back from memory.
                for (; place > begin && *(place - 1) > event; --place)
                    *place = *(place - 1);
            }
            *place = event;
        }
    }
    std::vector<std::uint32_t>().swap(corners);
    std::vector<std::uint32_t>().swap(next);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        if (bucketStart_[v + 1] - bucketStart_[v] > InsertionLimit)
            std::sort(events_.data() + bucketStart_[v], events_.data() + bucketStart_[v + 1]);
    }
}

}  // namespace tarvelle
