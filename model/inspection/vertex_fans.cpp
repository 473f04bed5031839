/*
 * Finds the vertices whose triangles fall into more than one fan joined by shared edges.
 * TrianglesAtVertices first builds a compact table of the triangles at each vertex. SplitsIntoFans
 * then joins, for one vertex, the triangles that name the same vertex across an edge, and counts
 * the groups left. FindInRange checks one contiguous range of vertices with its own scratch
 * vectors. NonManifoldVertices splits the vertices into two halves, hands them to RunBoth and
 * appends the high half's results after the low half's.
 */
#include "model/inspection/vertex_fans.h"

#include <algorithm>

#include "model/edges/run_both.h"

namespace tarvelle {

namespace {

// The triangles at each vertex: those of vertex v are at [start[v], start[v + 1]).
struct VertexTriangles {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> triangles;
};

// A counting sort: start[c + 1] counts the corners at c, and the prefix sum turns the counts into
// offsets. For corners {0,1,2, 0,2,3} and 4 vertices, start becomes {0,2,3,5,6}, and vertex 2 gets
// triangles 0 and 1 at [3,5). Every corner must be below vertexCount.
VertexTriangles TrianglesAtVertices(const std::vector<std::uint32_t>& corners, std::size_t vertexCount)
{
    VertexTriangles at;
    at.start.assign(vertexCount + 1, 0);
    for (const std::uint32_t c : corners)
        ++at.start[c + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        at.start[v + 1] += at.start[v];
    at.triangles.resize(corners.size());
    std::vector<std::uint32_t> next(at.start.begin(), at.start.end() - 1);
    for (std::size_t slot = 0; slot < corners.size(); ++slot)
        at.triangles[next[corners[slot]]++] = static_cast<std::uint32_t>(slot / 3);
    return at;
}

// Whether the triangles at v make more than one fan. links: scratch.
bool SplitsIntoFans(const VertexTriangles& at, const std::vector<std::uint32_t>& corners, std::uint32_t v,
                    std::vector<std::uint64_t>& links, std::vector<std::uint32_t>& parent)
{
    const std::uint32_t begin = at.start[v];
    const std::uint32_t count = at.start[v + 1] - begin;
    // With no triangle or one triangle there is at most one fan.
    if (count < 2)
        return false;
    // Each triangle at v names the two vertices across its edges at v;
    // triangles naming the same one share that edge.
    links.clear();
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t t = at.triangles[begin + k];
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t other = corners[t * 3 + static_cast<std::uint32_t>(i)];
            if (other != v)
                links.push_back(static_cast<std::uint64_t>(other) << 32 | k);
        }
    }
    std::sort(links.begin(), links.end());
    parent.resize(count);
    for (std::uint32_t k = 0; k < count; ++k)
        parent[k] = k;
    // Finds the set's root, halving the path as it goes.
    const auto root = [&parent](std::uint32_t k) {
        while (parent[k] != k)
            k = parent[k] = parent[parent[k]];
        return k;
    };
    std::uint32_t fans = count;
    // Neighbouring links with equal high halves share an edge. Each join of two different sets
    // removes one fan. With four triangles where 0 and 1 share one edge and 2 and 3 share another,
    // fans goes from 4 to 2, and v is reported.
    for (std::size_t i = 1; i < links.size(); ++i) {
        if (links[i] >> 32 != links[i - 1] >> 32)
            continue;
        const std::uint32_t a = root(static_cast<std::uint32_t>(links[i - 1]));
        const std::uint32_t b = root(static_cast<std::uint32_t>(links[i]));
        if (a != b) {
            parent[std::max(a, b)] = std::min(a, b);
            --fans;
        }
    }
    return fans > 1;
}

void FindInRange(const VertexTriangles& at, const std::vector<std::uint32_t>& corners, std::uint32_t from,
                 std::uint32_t to, std::vector<std::uint32_t>& found)
{
    // Scratch vectors are reused for every vertex in the range, so each thread has its own.
    std::vector<std::uint64_t> links;
    std::vector<std::uint32_t> parent;
    for (std::uint32_t v = from; v < to; ++v) {
        if (SplitsIntoFans(at, corners, v, links, parent))
            found.push_back(v);
    }
}

}  // namespace

std::vector<std::uint32_t> NonManifoldVertices(const std::vector<std::uint32_t>& corners, std::size_t vertexCount,
                                               bool parallel)
{
    const VertexTriangles at = TrianglesAtVertices(corners, vertexCount);
    const auto count = static_cast<std::uint32_t>(vertexCount);
    // With 5 vertices, the low half checks 0 and 1 and the high half checks 2, 3 and 4.
    const std::uint32_t middle = count / 2;
    std::vector<std::uint32_t> low;
    std::vector<std::uint32_t> high;
    RunBoth(
        parallel, [&] { FindInRange(at, corners, 0, middle, low); },
        [&] { FindInRange(at, corners, middle, count, high); });
    // The low range comes first, so the result stays ascending whether or not the halves ran in
    // parallel.
    low.insert(low.end(), high.begin(), high.end());
    return low;
}

}  // namespace tarvelle
