#pragma once
// SheetNodes: the nodes of a triangle tree whose triangles make a sheet, a
// piece of surface that an axis sees one to one. Every triangle faces the
// same way along the axis, and seen along it the outline of the piece (its
// edges whose other triangle is not in the node) runs once around a point,
// each edge turning the same way about it: the outline is then a simple
// loop, which the triangles cover once. Two triangles of a sheet that share
// no vertex cannot meet, so the self-intersection walk skips the pairs
// within a sheet; on a smooth surface nearly every small node is one, and
// what is left is the pairs across the few that are not.
//
// A speed trick: without it every node is walked. Its equality test is
// SelfIntersections.SheetsChangeNothing (tests/model/inspection/
// self_intersections_test.cpp); its benchmark, the torus of
// bench/inspection/run.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/chunked_vector.h"
#include "geom/vertex.h"

namespace tarvelle {

class EdgeGroups;
class TriangleTree;

class SheetNodes {
public:
    // An outline edge: the slot 3m + k of member m (from its corner k to
    // corner k + 1) and the member on its other side, if any.
    struct Edge {
        std::uint32_t slot;
        std::uint32_t across;
    };
    // The outlines of the nodes under the one gathered last, kept by the
    // thread that walks them.
    using Outlines = std::vector<Edge>;

    // By slot 3t + k of the surface (from corner k of triangle t to corner
    // k + 1): the triangle across its edge, or a mark for an open edge or
    // one of more than two triangles or of two that run along it the same
    // way. groups: the surface's, made before or after any turning;
    // corners: its triangles' vertex numbers as they are now.
    static std::vector<std::uint32_t> TrianglesAcross(const EdgeGroups& groups,
                                                      const std::vector<std::uint32_t>& corners);

    // tree: made of the surface's triangles as they are now;
    // trianglesAcross: TrianglesAcross of the surface.
    SheetNodes(const TriangleTree& tree, const ChunkedVector<Vertex>& vertices,
               std::vector<std::uint32_t> trianglesAcross);

    // Finds which way the triangles of node n and of every node under it
    // face, and their outlines, into outlines. Calls on nodes of which
    // neither is under the other may run at the same time, each with its
    // own outlines.
    void Gather(std::uint32_t n, Outlines& outlines);

    // Whether node n, under the node last gathered into outlines, is a
    // sheet. Each node is worth asking about once: the answer is not kept.
    bool Sheet(std::uint32_t n, const Outlines& outlines) const;

private:
    struct Facing {
        std::uint8_t ways;  // bit 2a: every triangle faces +a; bit 2a + 1: -a
        std::uint32_t begin;  // the node's members
        std::uint32_t end;
    };
    // Where a node's outline lies in the outlines, and which ways it faces.
    struct NodeOutline {
        std::uint32_t at = 0;
        std::uint32_t count = 0;
        std::uint8_t ways = 0;
    };

    Facing GatherUnder(std::uint32_t n, Outlines& outlines);
    std::uint8_t WaysOf(std::uint32_t member) const;
    // Whether the outline seen along axis (mirrored when the triangles face
    // its negative side) runs once around the centre of node n's box.
    bool RunsOnceAround(std::uint32_t n, const Edge* edges, std::size_t count, int axis, bool mirrored) const;

    const TriangleTree& tree_;
    const ChunkedVector<Vertex>& vertices_;
    std::vector<std::uint32_t> trianglesAcross_;
    // By triangle: its place among the tree's members, if it has one.
    std::unique_ptr<std::uint32_t[]> memberOf_;
    std::vector<NodeOutline> nodes_;
};

}  // namespace tarvelle
