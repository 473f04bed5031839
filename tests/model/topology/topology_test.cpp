/*
 * Tests closedness checking, winding repair and their edge structures on hand-built and random
 * meshes. TestClosed and OrientConsistently are matched, code for code and corner for corner,
 * against Reference. Reference is a plain ordered-map version working on the vertex numbers that
 * CornerNumbers reads back. The other tests pin down single cases: empty, open, repeated and
 * crowded edges, and disjoint parts. They also cover the edge-to-triangle map under removals and
 * corner swaps, DirectedEdgeSet against std::set, and OrientationResultWithoutFlips, which must
 * match the walk wherever it answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "model/analysis/measures.h"
#include "model/analysis/triangle_edges.h"
#include "model/surface/surface.h"
#include "model/topology/closedness.h"
#include "model/topology/consistent_winding.h"
#include "model/topology/directed_edge_set.h"
#include "model/topology/edge_groups.h"
#include "model/topology/edge_triangle_map.h"
#include "model/topology/orientation.h"
#include "model/topology/topology_internal.h"
#include "../test_meshes.h"

namespace tarvelle {
namespace {

using testing::AddCube;
using testing::AddTetrahedron;
using testing::CornerNumbers;
using testing::Corners;

// Returns the verdict code of TestClosed, after checking that its boolean result is true exactly
// when the code is 1.
int ClosedCode(const Surface& s)
{
    std::int32_t code = 0;
    const bool closed = TestClosed(s, code);
    EXPECT_EQ(closed, code == 1);
    return code;
}

TEST(Topology, SingleTriangle)
{
    Surface s;
    s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    BuildTriangleEdges(s);
    EXPECT_EQ(s.EdgeCount(), 3);
    EXPECT_EQ(ClosedCode(s), UnpairedDirectedEdge);
    // All three sides are open. The winding pass returns -2 here, the code
    // Reference::OrientConsistently gives when an edge is never consumed.
    EXPECT_EQ(OrientConsistently(s), -2);
}

TEST(Topology, OutwardTetrahedron)
{
    Surface s;
    AddTetrahedron(s);
    BuildTriangleEdges(s);
    EXPECT_EQ(s.EdgeCount(), 6);
    EXPECT_EQ(ClosedCode(s), ClosedSurface);
    EXPECT_EQ(OrientConsistently(s), 0);
}

TEST(Topology, TetrahedronWithOneReversedTriangle)
{
    Surface s;
    AddTetrahedron(s, {}, false, 3);
    s.AddTriangle({0, 1, 0}, {1, 0, 0}, {0, 0, 1});  // the slanted face, inward
    // Listed as (2, 1, 3), it runs side 2 to 1 the same way as the first face (0, 2, 1), so the
    // closedness test stops on a repeat.
    EXPECT_EQ(ClosedCode(s), RepeatedDirectedEdge);
    // One flip turns it. The count 1 is returned, and the tetrahedron then has positive volume, as
    // true asks for.
    EXPECT_EQ(OrientOutward(s, true), 1);
    EXPECT_EQ(ClosedCode(s), ClosedSurface);
    EXPECT_GT(SignedVolume(s), 0.0);
}

TEST(Topology, TwoDisjointTetrahedra)
{
    Surface s;
    AddTetrahedron(s, {}, true);
    AddTetrahedron(s, {5, 0, 0}, true);
    EXPECT_EQ(ClosedCode(s), ClosedSurface);
    const std::vector<Corners> before = CornerNumbers(s);
    // The second part is never reached, so no overall flip either.
    EXPECT_EQ(OrientOutward(s, true), UnpairedDirectedEdge);
    EXPECT_EQ(CornerNumbers(s), before);
    EXPECT_LT(SignedVolume(s), 0.0);
}

TEST(Topology, OpenBox)
{
    Surface s;
    AddCube(s);
    Surface box;
    // Skips triangles 0 and 1, the two bottom faces (0-2-1 and 0-3-2 at z = 0), leaving four open
    // sides around the bottom.
    for (std::size_t t = 2; t < 12; ++t) {  // without the bottom
        const Triangle& tri = s.triangles[t];
        box.AddTriangle(*tri.corner[0], *tri.corner[1], *tri.corner[2]);
    }
    EXPECT_EQ(ClosedCode(box), UnpairedDirectedEdge);
    EXPECT_EQ(OrientConsistently(box), UnpairedDirectedEdge);
}

TEST(Topology, EmptySurface)
{
    Surface s;
    EXPECT_EQ(ClosedCode(s), NoTriangles);
    EXPECT_EQ(OrientConsistently(s), NoTriangles);
    EXPECT_EQ(OrientOutward(s, true), NoTriangles);
    BuildTriangleEdges(s);
    EXPECT_EQ(s.EdgeCount(), 0);
}

TEST(Topology, DuplicateTriangle)
{
    Surface s;
    s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(ClosedCode(s), RepeatedDirectedEdge);
    // Listed after its edges were paired off, a repeat only leaves them open.
    Surface late;
    AddTetrahedron(late);
    // This is the tetrahedron's first face (0, 2, 1) again. Its sides now wait unmatched instead
    // of meeting a waiting copy.
    late.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(ClosedCode(late), UnpairedDirectedEdge);
}

TEST(Topology, ScatteredFacesGiveTheSameVerdict)
{
    // So many disjoint triangles that too many edges wait for the direct
    // walk; a repeat of the first triangle at the very end still counts.
    Surface s;
    // Leaves 75,000 open sides waiting at the end.
    for (int i = 0; i < 25000; ++i)
        s.AddTriangle({i * 2.0, 0, 0}, {i * 2.0 + 1, 0, 0}, {i * 2.0, 1, 0});
    EXPECT_EQ(ClosedCode(s), UnpairedDirectedEdge);
    // Its sides have waited since the first triangle, so the repeat is still found.
    s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(ClosedCode(s), RepeatedDirectedEdge);
}

TEST(Topology, ConsistentWindingIsSettledWithoutTheWalk)
{
    struct Case {
        const char* name;
        void (*build)(Surface&);
        std::optional<std::int32_t> expected;
    };
    // Each case names a builder and what OrientationResultWithoutFlips must return. A consistent
    // surface gives 0, even the inward cube, since only winding agreement counts here. Open or
    // disjoint surfaces give UnpairedDirectedEdge. A needed flip, a repeat, a degenerate triangle
    // or a crowded edge gives no answer.
    const Case cases[] = {
        {"outward tetrahedron", [](Surface& s) { AddTetrahedron(s); }, 0},
        {"inward cube", [](Surface& s) { AddCube(s, {}, 1.0, true); }, 0},
        {"two disjoint tetrahedra",
         [](Surface& s) {
             AddTetrahedron(s);
             AddTetrahedron(s, {5, 0, 0});
         },
         UnpairedDirectedEdge},
        {"open tetrahedron", [](Surface& s) { AddTetrahedron(s, {}, false, 3); }, UnpairedDirectedEdge},
        {"one reversed face",
         [](Surface& s) {
             AddTetrahedron(s, {}, false, 3);
             s.AddTriangle({0, 1, 0}, {1, 0, 0}, {0, 0, 1});
         },
         std::nullopt},
        {"repeated triangle",
         [](Surface& s) {
             s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
             s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
         },
         std::nullopt},
        {"repeated corner",
         [](Surface& s) {
             // Only a change made after adding can leave one: adding refuses it.
             Triangle* t = s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
             t->corner[2] = t->corner[0];
         },
         std::nullopt},
        {"three triangles on an edge",
         [](Surface& s) {
             s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
             s.AddTriangle({1, 0, 0}, {0, 0, 0}, {0, -1, 0});
             // Side 0-1 is now shared by three triangles, run once one way and twice the other.
             s.AddTriangle({1, 0, 0}, {0, 0, 0}, {0, 0, 1});
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        Surface s;
        c.build(s);
        EXPECT_EQ(OrientationResultWithoutFlips(EdgeGroups(s), s.triangles.Size()), c.expected) << c.name;
        // Where it answers, the walk agrees and changes nothing.
        if (c.expected) {
            const std::vector<Corners> before = CornerNumbers(s);
            EXPECT_EQ(OrientConsistently(s), *c.expected) << c.name;
            EXPECT_EQ(CornerNumbers(s), before) << c.name;
        }
    }
}

TEST(DirectedEdgeSet, EqualsAnOrderedSetUnderInsertsAndErases)
{
    std::mt19937_64 rng(11);
    // Capacity 600 against 1,600 possible keys (40 by 40), so the set is often full and inserts
    // are then skipped.
    DirectedEdgeSet set(600);
    std::set<std::uint64_t> reference;
    for (int step = 0; step < 200000; ++step) {
        // Few distinct keys, so that runs form, wrap around and shrink.
        const DirectedEdgeKey key{(rng() % 40) << 32 | (rng() % 40)};
        // Each step is Contains, Insert or Erase with equal chance. Insert is only tried for an
        // absent key with room left, where it must succeed.
        switch (rng() % 3) {
        case 0:
            ASSERT_EQ(set.Contains(key), reference.count(key.packed) == 1);
            break;
        case 1:
            if (!reference.count(key.packed) && reference.size() < set.Capacity()) {
                ASSERT_TRUE(set.Insert(key));
                reference.insert(key.packed);
            }
            break;
        default:
            // Erase must report whether the key was present, including for keys never inserted.
            ASSERT_EQ(set.Erase(key), reference.erase(key.packed) == 1);
        }
        ASSERT_EQ(set.Size(), reference.size());
    }
    for (std::uint64_t packed : reference)
        EXPECT_TRUE(set.Contains(DirectedEdgeKey{packed}));
}

TEST(Topology, EdgeWithFourTrianglesTwoEachWay)
{
    // Two tetrahedra sharing the edge from the origin to (0, 0, 1).
    Surface s;
    AddTetrahedron(s);
    // The added faces mirror the tetrahedron into negative x and y, giving vertices 4 and 5. Side
    // 0-3 is then run 0-to-3 by (0,3,2) and (0,3,4), and 3-to-0 by (0,1,3) and (0,5,3).
    s.AddTriangle({0, 0, 0}, {-1, 0, 0}, {0, -1, 0});
    s.AddTriangle({0, 0, 0}, {0, 0, 1}, {-1, 0, 0});
    s.AddTriangle({0, 0, 0}, {0, -1, 0}, {0, 0, 1});
    s.AddTriangle({-1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    EXPECT_EQ(ClosedCode(s), ClosedSurface);
    EdgeTriangleMap map;
    // An edge with more than two triangles makes the build return -1 and leaves the map empty.
    EXPECT_EQ(BuildEdgeTriangleMap(s, map), -1);
    EXPECT_TRUE(map.Empty());
    // Nothing propagates; only the volume's sign decides.
    EXPECT_EQ(OrientConsistently(s), 0);
}

TEST(Topology, EdgeTriangleMapEntries)
{
    Surface s;
    AddTetrahedron(s);  // (0,2,1) (0,1,3) (0,3,2) (1,2,3)
    s.AddTriangle({5, 0, 0}, {6, 0, 0}, {5, 1, 0});
    EdgeTriangleMap map;
    ASSERT_EQ(BuildEdgeTriangleMap(s, map), 1);
    // Nine entries: the tetrahedron's six edges and the three open sides of triangle 4.
    EXPECT_EQ(map.Count(), 9u);
    // Edge 0-2 is corner 0 of triangle 0 and corner 2 of triangle 2.
    EXPECT_EQ(map.EntryAt(0, 0).first, 0);
    EXPECT_EQ(map.EntryAt(0, 0).second, 2);
    EXPECT_EQ(map.EntryAt(2, 2).first, 0);
    EXPECT_EQ(map.EntryAt(2, 2).second, 2);
    EXPECT_EQ(map.EntryAt(4, 1).first, 4);
    EXPECT_EQ(map.EntryAt(4, 1).second, NoTriangle);

    // Removing an edge through either of its slots clears both, so slot (0, 0) goes too.
    map.Remove(2, 2);
    EXPECT_FALSE(map.Holds(0, 0));
    EXPECT_FALSE(map.Holds(2, 2));
    EXPECT_EQ(map.Count(), 8u);

    // Swapping corners 0 and 1 of triangle 2, (0,3,2) -> (3,0,2), moves the
    // edges at its corners 1 and 2.
    s.triangles[2].SwapCorners(0, 1);
    // Before the swap, corners 0, 1 and 2 started sides 0-3, 3-2 and 2-0. After it they start 3-0,
    // 0-2 and 2-3, and the map must follow.
    map.FollowCornerSwap(2, 0);
    EXPECT_FALSE(map.Holds(2, 1));  // edge 0-2, removed
    EXPECT_TRUE(map.Holds(2, 2));
    EXPECT_EQ(map.EntryAt(2, 2).second, 3);  // edge 2-3, shared with triangle 3
    EXPECT_EQ(map.EntryAt(2, 0).first, 1);   // edge 3-0, shared with triangle 1
    // Removing through triangle 1's slot for side 3-0 clears the moved entry at (2, 0) as well.
    map.Remove(1, 2);
    EXPECT_FALSE(map.Holds(2, 0));
    EXPECT_EQ(map.Count(), 7u);
}

TEST(Topology, CubeListedClockwiseTurnsOutward)
{
    Surface s;
    AddCube(s, {}, 1.0, true);
    EXPECT_LT(SignedVolume(s), 0.0);
    // Returns 0 flips yet turns the whole cube, so the volume goes from -1 to 1. Passing false
    // then turns it back inward.
    EXPECT_EQ(OrientOutward(s, true), 0);
    EXPECT_DOUBLE_EQ(SignedVolume(s), 1.0);
    EXPECT_EQ(OrientOutward(s, false), 0);
    EXPECT_DOUBLE_EQ(SignedVolume(s), -1.0);
}

// The closedness test and the orientation pass as first designed, one
// directed edge at a time through ordered maps.
struct Reference {
    using Edge = std::pair<int, int>;

    // Keeps each directed side waiting until its reverse arrives. A side arriving while an
    // identical one waits is a repeat (-1), and anything still waiting at the end is open (-2).
    static int TestClosed(const std::vector<Corners>& triangles)
    {
        if (triangles.empty())
            return -4;
        std::set<Edge> waiting;
        for (const Corners& c : triangles) {
            for (int i = 0; i < 3; ++i) {
                const Edge d{c[i], c[(i + 1) % 3]};
                const Edge r{d.second, d.first};
                if (waiting.count(d))
                    return -1;
                // Example: after (0,1,2), the triangle (1,0,3) has side 1-0 remove the waiting
                // 0-1, while 0-3 and 3-1 start waiting.
                if (!waiting.erase(r))
                    waiting.insert(d);
            }
        }
        return waiting.empty() ? 1 : -2;
    }

    // Pairs the triangles over each undirected edge, then walks outward from triangle 0, flipping
    // each neighbour whose shared side runs the same way. Returns the number of flips, or -2 if
    // some edge is never consumed.
    static int OrientConsistently(std::vector<Corners>& triangles)
    {
        if (triangles.empty())
            return -4;
        std::map<Edge, std::pair<int, int>> map;
        for (int t = 0; t < static_cast<int>(triangles.size()); ++t) {
            const Corners& c = triangles[static_cast<std::size_t>(t)];
            for (int i = 0; i < 3; ++i) {
                const Edge d{c[i], c[(i + 1) % 3]};
                const Edge r{d.second, d.first};
                auto found = map.find(d);
                if (found == map.end())
                    found = map.find(r);
                if (found == map.end()) {
                    map[d] = {t, -1};
                } else if (found->second.second != -1) {
                    map.clear();
                    t = static_cast<int>(triangles.size());
                    break;
                } else {
                    found->second.second = t;
                }
            }
        }
        // True when the two triangles run some side in the same direction, that is, when their
        // windings disagree.
        const auto shared = [&](int a, int b) {
            const Corners& x = triangles[static_cast<std::size_t>(a)];
            const Corners& y = triangles[static_cast<std::size_t>(b)];
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    if (y[j] == x[i] && y[(j + 1) % 3] == x[(i + 1) % 3])
                        return true;
                }
            }
            return false;
        };
        int flips = 0;
        std::deque<int> queue{0};
        while (!queue.empty()) {
            const int t = queue.front();
            for (int v = 0; v < 3; ++v) {
                const Corners& c = triangles[static_cast<std::size_t>(t)];
                const int w = c[v];
                const int a = c[(v + 1) % 3];
                auto found = map.find({w, a});
                if (found == map.end())
                    found = map.find({a, w});
                if (found == map.end())
                    continue;
                const auto [first, second] = found->second;
                const int other = first == t ? second : first;
                // An open side stays in the map, which later makes the result -2.
                if (other == -1)
                    continue;
                // A disagreeing neighbour is flipped by exchanging two of its corners, and the
                // flip is counted.
                if (shared(first, second)) {
                    std::swap(triangles[static_cast<std::size_t>(other)][v],
                              triangles[static_cast<std::size_t>(other)][(v + 1) % 3]);
                    ++flips;
                }
                // Erasing the edge stops it being crossed again from the other side. A neighbour
                // may still be queued more than once.
                map.erase(found);
                queue.push_back(other);
            }
            queue.pop_front();
        }
        // A disjoint part or an open side leaves entries behind.
        return map.empty() ? flips : -2;
    }
};

// A closed grid torus with some triangles reversed or rotated, the list
// shuffled, and some triangles dropped, repeated, or added across existing
// edges: closed, open, non-orientable-by-listing and crowded edges all occur.
void AddRandomTopology(Surface& s, std::mt19937_64& rng, int rings, int sides)
{
    std::vector<Vector3D> points;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j)
            points.push_back({std::cos(i * 6.283185307179586 / rings) * (3 + std::cos(j * 6.283185307179586 / sides)),
                              std::sin(i * 6.283185307179586 / rings) * (3 + std::cos(j * 6.283185307179586 / sides)),
                              std::sin(j * 6.283185307179586 / sides)});
    }
    // Wraps both indices, so the grid closes into a torus. For example, 6 rings and 5 sides give
    // 30 points and 60 triangles.
    const auto at = [&](int i, int j) { return ((i % rings) * sides) + (j % sides); };
    std::vector<Corners> triangles;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    // Mode 0 keeps the torus closed; 1 drops triangles; 2 reverses some; 3
    // reverses and drops; 4 also repeats some and crowds some edges.
    std::vector<Corners> listed;
    const int mode = static_cast<int>(rng() % 5);
    const bool drop = mode == 1 || mode >= 3;
    const bool reverse = mode >= 2;
    for (Corners c : triangles) {
        // One draw r per triangle drives every change. r < 2 drops it, r < 30 reverses it, r >= 97
        // repeats it, and r == 50 adds a triangle over side c0-c1 with a random third corner.
        const int r = static_cast<int>(rng() % 100);
        if (drop && r < 2)
            continue;
        // Rotating keeps the winding and only changes which corner is listed first.
        std::rotate(c.begin(), c.begin() + static_cast<long>(rng() % 3), c.end());
        if (reverse && r < 30)
            std::swap(c[0], c[1]);
        listed.push_back(c);
        if (mode == 4 && r >= 97)
            listed.push_back(c);
        if (mode == 4 && r == 50)
            listed.push_back({c[0], c[1], static_cast<int>(rng() % points.size())});
    }
    // The first listed triangle stays first; only the rest are shuffled.
    std::shuffle(listed.begin() + 1, listed.end(), rng);
    for (const Corners& c : listed)
        s.AddTriangle(points[static_cast<std::size_t>(c[0])], points[static_cast<std::size_t>(c[1])],
                      points[static_cast<std::size_t>(c[2])]);
}

TEST(Topology, EqualsTheEdgeByEdgeWalkOnRandomSurfaces)
{
    int closed = 0, repeated = 0, unpaired = 0, oriented = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        std::mt19937_64 rng(seed);
        Surface s;
        // Rings range from 6 to 10 and sides from 5 to 7, depending on the seed.
        AddRandomTopology(s, rng, 6 + static_cast<int>(seed % 5), 5 + static_cast<int>(seed % 3));
        std::vector<Corners> reference = CornerNumbers(s);
        const int expectedCode = Reference::TestClosed(reference);
        ASSERT_EQ(ClosedCode(s), expectedCode) << "seed " << seed;
        std::int32_t grouped = 0;
        // The overload taking a prebuilt EdgeGroups must give the same code.
        TestClosed(s, EdgeGroups(s), grouped);
        ASSERT_EQ(grouped, expectedCode) << "seed " << seed;
        const int expectedFlips = Reference::OrientConsistently(reference);
        ASSERT_EQ(OrientConsistently(s), expectedFlips) << "seed " << seed;
        // Both passes must flip the same corners, not only the same number of triangles.
        ASSERT_EQ(CornerNumbers(s), reference) << "seed " << seed;
        ASSERT_EQ(ClosedCode(s), Reference::TestClosed(reference)) << "seed " << seed;
        closed += expectedCode == 1;
        repeated += expectedCode == -1;
        unpaired += expectedCode == -2;
        oriented += expectedFlips > 0;
    }
    // The generator reaches every verdict.
    EXPECT_GT(closed, 10);
    EXPECT_GT(repeated, 10);
    EXPECT_GT(unpaired, 10);
    EXPECT_GT(oriented, 10);
}

}  // namespace
}  // namespace tarvelle
