#include "model/inspection/edge_flaws.h"

#include <algorithm>

#include "core/containers/disjoint_sets.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

namespace {

bool IsTurned(const std::vector<bool>* turned, std::uint32_t t) { return turned && (*turned)[t]; }

// The corner of triangle t on neither end of the edge (a, b).
std::uint32_t ThirdCorner(const std::vector<std::uint32_t>& corners, std::uint32_t t, std::uint32_t a, std::uint32_t b)
{
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t c = corners[t * 3 + static_cast<std::uint32_t>(i)];
        if (c != a && c != b)
            return c;
    }
    return a;
}

}  // namespace

void InspectEdges(const EdgeGroups& groups, const std::vector<std::uint32_t>& corners, const std::vector<bool>* turned,
                  SurfaceInspection& inspection)
{
    const std::size_t triangleCount = corners.size() / 3;
    const std::size_t vertexCount = groups.VertexCount();
    FlawPlaces* places = inspection.places ? &*inspection.places : nullptr;
    DisjointSets shells(triangleCount);
    ParitySets sides(triangleCount);
    std::vector<std::uint32_t> openEnds;  // pairs of vertex numbers
    std::int64_t edges = 0;
    std::vector<std::uint32_t> duplicates;
    std::vector<std::uint64_t> thirds;  // third corner and triangle, on one edge

    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        ++edges;
        const std::size_t count = end - begin;
        const std::uint32_t first = EdgeGroups::Slot(groups.Event(begin)) / 3;
        if (count == 1) {
            ++inspection.openEdges;
            openEnds.push_back(greater);
            openEnds.push_back(smaller);
            return;
        }
        if (count > 2) {
            ++inspection.nonManifoldEdges;
            if (places) {
                places->nonManifoldEdges.push_back(greater);
                places->nonManifoldEdges.push_back(smaller);
            }
        }
        for (std::size_t i = begin + 1; i < end; ++i)
            shells.Join(first, EdgeGroups::Slot(groups.Event(i)) / 3);
        if (count == 2) {
            // Two triangles agree when they run along the edge in opposite
            // directions, each as the file wrote it.
            const std::uint64_t a = groups.Event(begin);
            const std::uint64_t b = groups.Event(begin + 1);
            const std::uint32_t ta = EdgeGroups::Slot(a) / 3;
            const std::uint32_t tb = EdgeGroups::Slot(b) / 3;
            const bool downA = EdgeGroups::Descending(a) != IsTurned(turned, ta);
            const bool downB = EdgeGroups::Descending(b) != IsTurned(turned, tb);
            sides.Join(ta, tb, downA == downB);
        }
        // A copy of a triangle is found on the edge between its two smallest
        // vertex numbers, among the triangles there with the same third
        // corner: all but the first listed are copies.
        thirds.clear();
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t t = EdgeGroups::Slot(groups.Event(i)) / 3;
            const std::uint32_t third = ThirdCorner(corners, t, greater, smaller);
            if (third > greater)
                thirds.push_back(static_cast<std::uint64_t>(third) << 32 | t);
        }
        if (thirds.size() < 2)
            return;
        std::sort(thirds.begin(), thirds.end());
        for (std::size_t i = 1; i < thirds.size(); ++i) {
            if (thirds[i] >> 32 == thirds[i - 1] >> 32)
                duplicates.push_back(static_cast<std::uint32_t>(thirds[i]));
        }
    });

    // Shells, and the two sides of each piece of one orientation, counted by
    // root.
    std::vector<std::uint32_t> sideCount(triangleCount * 2, 0);
    std::vector<std::uint8_t> side(triangleCount, 0);
    for (std::uint32_t t = 0; t < triangleCount; ++t) {
        if (shells.Root(t) == t)
            ++inspection.shells;
        const std::uint32_t root = sides.Root(t, side[t]);
        ++sideCount[root * 2 + side[t]];
    }
    for (std::uint32_t t = 0; t < triangleCount; ++t) {
        if (sides.Root(t, side[t]) != t)
            continue;
        if (sides.Broken(t)) {
            inspection.orientable = false;
            continue;
        }
        inspection.turnedTriangles += std::min(sideCount[t * 2], sideCount[t * 2 + 1]);
    }
    if (places) {
        for (std::uint32_t t = 0; t < triangleCount; ++t) {
            std::uint8_t own = 0;
            const std::uint32_t root = sides.Root(t, own);
            if (sides.Broken(root))
                continue;
            // The smaller side is turned; on a tie, the side the piece's
            // first triangle is not on.
            const std::uint32_t onSide = sideCount[root * 2 + own];
            const std::uint32_t other = sideCount[root * 2 + (own ^ 1)];
            if (onSide < other || (onSide == other && own != 0))
                places->turnedTriangles.push_back(t);
        }
    }

    std::sort(duplicates.begin(), duplicates.end());
    inspection.duplicateTriangles = static_cast<std::int64_t>(duplicates.size());
    if (places)
        places->duplicateTriangles = std::move(duplicates);

    // Holes: the pieces of the graph of open edges.
    if (!openEnds.empty()) {
        DisjointSets loops(vertexCount);
        std::vector<std::uint32_t> ends;
        ends.reserve(openEnds.size());
        for (std::size_t i = 0; i < openEnds.size(); i += 2) {
            loops.Join(openEnds[i], openEnds[i + 1]);
            ends.push_back(openEnds[i]);
            ends.push_back(openEnds[i + 1]);
        }
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        for (const std::uint32_t v : ends) {
            if (loops.Root(v) == v)
                ++inspection.holes;
        }
        if (places)
            places->openEdges = std::move(openEnds);
    }

    if (inspection.openEdges == 0 && triangleCount > 0) {
        std::vector<bool> used(vertexCount, false);
        std::int64_t vertices = 0;
        for (const std::uint32_t c : corners) {
            if (!used[c]) {
                used[c] = true;
                ++vertices;
            }
        }
        inspection.eulerCharacteristic = vertices - edges + static_cast<std::int64_t>(triangleCount);
    }
}

}  // namespace tarvelle
