// The edge sets are built in bulk; they must hold the keys, in the thread
// order and number, that inserting one key at a time gives.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "model/analysis/post_load.h"
#include "model/edges/run_both.h"
#include "model/edges/edge_set_internal.h"
#include "model/analysis/triangle_edges.h"
#include "model/surface/surface.h"
#include "model/topology/topology_internal.h"
#include "../test_meshes.h"

namespace tarvelle {
namespace {

std::vector<EdgeKey> ThreadOrder(const EdgeSet& set)
{
    std::vector<EdgeKey> keys;
    for (const auto& node : set)
        keys.push_back(node.key);
    return keys;
}

std::vector<EdgeKey> ThreadOrder(const EdgeList& list)
{
    std::vector<EdgeKey> keys;
    list.ForEach([&](const Vertex& first, const Vertex& second) { keys.push_back(EdgeKey{&first, &second}); });
    return keys;
}

// The triangle edges inserted one key at a time, in list order.
EdgeSet TriangleEdgesOneAtATime(const Surface& s)
{
    EdgeSet set(CompareEdges);
    for (const Triangle& t : s.triangles) {
        set.Insert(MakeEdgeKey(t.corner[0], t.corner[1]));
        set.Insert(MakeEdgeKey(t.corner[0], t.corner[2]));
        set.Insert(MakeEdgeKey(t.corner[1], t.corner[2]));
    }
    return set;
}

// Points on a small lattice, so that many share x or x and y and the order
// has to look at every coordinate; some of them within tolerance of others.
Vector3D LatticePoint(std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> step(-3, 3);
    std::uniform_int_distribution<int> jitter(0, 9);
    const auto coordinate = [&] {
        const double base = step(rng) * 0.5;
        return jitter(rng) == 0 ? base + 0.00004 : jitter(rng) == 1 ? -0.0 : base;
    };
    return {coordinate(), coordinate(), coordinate()};
}

TEST(EdgeKey, CanonicalOrderAndGeometricComparison)
{
    Surface s;
    const Vertex* a = s.FindOrAddVertex({0, 0, 0});
    const Vertex* b = s.FindOrAddVertex({1, 0, 0});
    const Vertex* c = s.FindOrAddVertex({0, 1, 0});
    EXPECT_EQ(MakeEdgeKey(a, b), MakeEdgeKey(b, a));
    EXPECT_EQ(MakeEdgeKey(a, b).first, b);
    // (b, a) vs (c, a): c comes first in CompareLex order (x 0 < 1), so the
    // stored (c, a) lies on the positive side of the search key (b, a)? No:
    // positive means the stored key comes after the search key.
    EXPECT_EQ(CompareEdges(MakeEdgeKey(c, a), MakeEdgeKey(b, a)), 1);
    EXPECT_EQ(CompareEdges(MakeEdgeKey(b, a), MakeEdgeKey(c, a)), -1);
    EXPECT_EQ(CompareEdges(MakeEdgeKey(b, a), MakeEdgeKey(a, b)), 0);
    EXPECT_EQ(EdgeOrder(EdgeKey{b, a}, EdgeKey{a, b}), 0);
    const DirectedEdgeKey d = DirectedEdgeKey::Of(b, c);
    EXPECT_EQ(d.From(), 1);
    EXPECT_EQ(d.To(), 2);
    EXPECT_NE(d, DirectedEdgeKey::Of(c, b));
}

TEST(TriangleEdges, BulkBuildEqualsInsertingOneAtATime)
{
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        std::mt19937_64 rng(seed);
        Surface s;
        for (int i = 0; i < 400; ++i)
            s.AddTriangle(LatticePoint(rng), LatticePoint(rng), LatticePoint(rng));
        BuildTriangleEdges(s);

        const EdgeSet reference = TriangleEdgesOneAtATime(s);
        ASSERT_GT(s.TriangleCount(), 100);
        ASSERT_EQ(s.EdgeCount(), reference.Count()) << "seed " << seed;
        ASSERT_EQ(ThreadOrder(s.triangleEdges), ThreadOrder(reference)) << "seed " << seed;
    }
}

TEST(EdgeSet, BulkBuildTakesTheKeysInThreadOrder)
{
    // Keys out of thread order would silently fall back to one-at-a-time
    // insertion: same set, but none of the bulk build's speed.
    std::mt19937_64 rng(5);
    Surface s;
    for (int i = 0; i < 300; ++i)
        s.FindOrAddVertex(LatticePoint(rng));
    std::vector<std::uint64_t> pairs;
    EdgeSet reference(CompareEdges);
    for (int i = 0; i < 2000; ++i) {
        const EdgeKey key = MakeEdgeKey(&s.vertices[rng() % s.vertices.Size()], &s.vertices[rng() % s.vertices.Size()]);
        pairs.push_back(PackEdgeNumbers(key.first->number, key.second->number));
        reference.Insert(key);
    }
    std::vector<std::uint64_t> ordered;
    const bool inOneBuild = EdgePairsInThreadOrder(s.vertices, VertexRanks(s.vertices), [&](auto&& visit) {
        for (std::uint64_t pair : pairs)
            visit(static_cast<std::int32_t>(pair >> 32), static_cast<std::int32_t>(pair & 0xFFFFFFFFu));
    }, ordered);
    ASSERT_TRUE(inOneBuild);
    EdgeSet bulk(CompareEdges);
    bulk.Insert(EdgeKey{&s.vertices[0], &s.vertices[1]});
    EXPECT_TRUE(AssignPairsInThreadOrder(bulk, s.vertices, ordered));
    EXPECT_EQ(ThreadOrder(bulk), ThreadOrder(reference));
}

// A face outline's queue of many keys is bucketed in two halves side by
// side, and the buckets of many edges sorted on two threads: the keys and
// thread order of inserting one at a time, as in one pass.
TEST(EdgeSet, ManyKeysInTwoHalvesGiveTheKeysOfOnePass)
{
    std::mt19937_64 rng(9);
    Surface s;
    for (int i = 0; i < 20000; ++i)
        s.FindOrAddVertex(LatticePoint(rng));
    std::vector<std::uint64_t> queue;
    EdgeSet reference(CompareEdges);
    // Over the two-thread threshold, most keys twice, as outlines list them.
    for (std::size_t i = 0; i < 3 * TwoThreadTriangles; ++i) {
        const EdgeKey key = MakeEdgeKey(&s.vertices[rng() % s.vertices.Size()], &s.vertices[rng() % s.vertices.Size()]);
        if (key.first == key.second)
            continue;
        queue.push_back(PackEdgeNumbers(key.first->number, key.second->number));
        if (i % 4 != 0)
            queue.push_back(queue.back());
        reference.Insert(key);
    }
    const VertexRanks ranks(s.vertices);
    const auto visitAll = [&](auto&& visit) {
        for (std::uint64_t pair : queue)
            visit(static_cast<std::int32_t>(pair >> 32), static_cast<std::int32_t>(pair & 0xFFFFFFFFu));
    };
    std::vector<std::uint64_t> onePass;
    ASSERT_TRUE(EdgePairsByRank(ranks, visitAll, onePass));
    for (const std::size_t half : {queue.size() / 2, std::size_t{0}, queue.size()}) {
        const auto visitIn = [&](int part, auto&& visit) {
            for (std::size_t k = part == 0 ? 0 : half; k < (part == 0 ? half : queue.size()); ++k)
                visit(static_cast<std::int32_t>(queue[k] >> 32), static_cast<std::int32_t>(queue[k] & 0xFFFFFFFFu));
        };
        for (const bool split : {true, false}) {
            std::vector<std::uint64_t> inHalves;
            ASSERT_TRUE(EdgePairsByRankInHalves(ranks, visitIn, split, inHalves));
            EXPECT_EQ(inHalves, onePass) << "half at " << half << (split ? ", side by side" : ", in turn");
        }
    }
    ASSERT_TRUE(PairsInThreadOrder(s.vertices, onePass));
    EdgeSet bulk(CompareEdges);
    ASSERT_TRUE(AssignPairsInThreadOrder(bulk, s.vertices, onePass));
    EXPECT_EQ(ThreadOrder(bulk), ThreadOrder(reference));
}

// The keys are taken from the groups and the set built later: keys that go
// in one at a time (vertices within tolerance of each other) keep the order
// the triangles had when the groups were made, whatever the triangles became
// in between (the orientation reverses them meanwhile).
TEST(TriangleEdges, KeysTakenBeforeTheTrianglesChangeGoInAsTheyWereListed)
{
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        std::mt19937_64 rng(seed);
        Surface s;
        for (int i = 0; i < 400; ++i)
            s.AddTriangle(LatticePoint(rng), LatticePoint(rng), LatticePoint(rng));
        // Within tolerance of another vertex after welding.
        s.vertices[1].x = s.vertices[0].x + 0.00005;
        s.vertices[1].y = s.vertices[0].y;
        s.vertices[1].z = s.vertices[0].z;
        const EdgeSet reference = TriangleEdgesOneAtATime(s);

        TriangleEdgeKeys keys = TakeTriangleEdges(s, EdgeGroups(s), VertexRanks(s.vertices));
        EXPECT_FALSE(keys.inThreadOrder) << "seed " << seed;
        s.FlipAllTriangles();
        BuildTriangleEdges(s, std::move(keys));
        ASSERT_EQ(ThreadOrder(s.triangleEdges), ThreadOrder(reference)) << "seed " << seed;
    }
}

TEST(EdgeSet, VerticesWithoutAConsistentOrderGoInAsListed)
{
    // NaN compares as smaller both ways, so no sorted order matches the
    // comparison and the set depends on the order of insertion: the
    // triangles' order for the triangle edges, the recorded order for the
    // outline edges.
    const double nan = std::nan("");
    const std::vector<Vector3D> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 1}, {0, 2, 1}};
    const std::vector<testing::Corners> triangles = {{0, 1, 2}, {1, 3, 2}, {3, 4, 1}, {2, 5, 3}, {4, 5, 0}};
    Surface s;
    testing::AddTriangles(s, points, triangles);
    ASSERT_EQ(s.TriangleCount(), 5);
    s.vertices[1].x = nan;
    s.vertices[3].x = nan;
    s.vertices[5].y = nan;

    BuildTriangleEdges(s);
    const EdgeSet reference = TriangleEdgesOneAtATime(s);
    EXPECT_EQ(ThreadOrder(s.triangleEdges), ThreadOrder(reference));

    EdgeSet outline(CompareEdges);
    for (const testing::Corners& c : triangles) {
        for (int i = 0; i < 3; ++i) {
            const Vertex* a = &s.vertices[static_cast<std::size_t>(c[static_cast<std::size_t>(i)])];
            const Vertex* b = &s.vertices[static_cast<std::size_t>(c[static_cast<std::size_t>((i + 1) % 3)])];
            s.AddFaceEdge(a, b);
            outline.Insert(MakeEdgeKey(a, b));
        }
    }
    EXPECT_EQ(ThreadOrder(s.FaceEdges()), ThreadOrder(outline));
}

TEST(TriangleEdges, RebuildReplacesTheSet)
{
    Surface s;
    testing::AddCube(s);
    BuildTriangleEdges(s);
    EXPECT_EQ(s.EdgeCount(), 18);
    BuildTriangleEdges(s);
    EXPECT_EQ(s.EdgeCount(), 18);
    Surface empty;
    BuildTriangleEdges(empty);
    EXPECT_EQ(empty.EdgeCount(), 0);
}

TEST(FaceEdges, QueuedEdgesEqualInsertingOneAtATime)
{
    // Vertices moved within tolerance of another, or given a NaN, after
    // welding: where a key goes, or whether it is left out, then depends on
    // the order of insertion and on the keys met on the way, so the second
    // batch must meet the keys of the first as a set built one at a time
    // would hold them.
    enum class Moved { None, WithinTolerance, ToNan };
    for (const Moved moved : {Moved::None, Moved::WithinTolerance, Moved::ToNan}) {
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            std::mt19937_64 rng(seed);
            Surface s;
            std::vector<const Vertex*> vertices;
            for (int i = 0; i < 200; ++i)
                vertices.push_back(s.FindOrAddVertex(LatticePoint(rng)));
            for (std::size_t k = 0; moved != Moved::None && k + 1 < s.vertices.Size(); k += 7) {
                if (moved == Moved::ToNan) {
                    s.vertices[k].x = std::nan("");
                } else {
                    // Along z alone, so that no other vertex comes between
                    // the two in coordinate order: the bulk build's check of
                    // the thread order compares neighbours only.
                    s.vertices[k].x = s.vertices[k + 1].x;
                    s.vertices[k].y = s.vertices[k + 1].y;
                    s.vertices[k].z = s.vertices[k + 1].z + 0.00005;
                }
            }
            EdgeSet reference(CompareEdges);
            // Two batches: the second goes in after the first is committed.
            for (int batch = 0; batch < 2; ++batch) {
                for (int i = 0; i < 600; ++i) {
                    const Vertex* a = vertices[rng() % vertices.size()];
                    const Vertex* b = rng() % 20 == 0 ? a : vertices[rng() % vertices.size()];
                    s.AddFaceEdge(a, b);
                    reference.Insert(MakeEdgeKey(a, b));
                }
                SCOPED_TRACE(::testing::Message() << "moved " << static_cast<int>(moved) << " batch " << batch
                                                << " seed " << seed);
                ASSERT_EQ(s.FaceEdges().Count(), reference.Count());
                ASSERT_EQ(ThreadOrder(s.FaceEdges()), ThreadOrder(reference));
            }
        }
    }
}

TEST(FaceEdges, ForeignAndNullVerticesAreIgnored)
{
    Surface s, other;
    const Vertex* a = s.FindOrAddVertex({0, 0, 0});
    const Vertex* b = s.FindOrAddVertex({1, 0, 0});
    other.FindOrAddVertex({5, 5, 5});
    const Vertex* foreign = other.FindOrAddVertex({6, 6, 6});
    s.AddFaceEdge(a, nullptr);
    s.AddFaceEdge(a, foreign);
    s.AddFaceEdge(b, a);
    EXPECT_EQ(s.FaceEdges().Count(), 1);
    EXPECT_EQ(ThreadOrder(s.FaceEdges()), std::vector<EdgeKey>{MakeEdgeKey(a, b)});
}

TEST(FaceEdges, OrderIsTakenBeforeATranslation)
{
    // Keys recorded before the model is moved keep the order they had when
    // they were recorded, as if they had been inserted right away.
    Surface s;
    const Vertex* a = s.FindOrAddVertex({1e-17, 0, 0});
    const Vertex* b = s.FindOrAddVertex({0, 1, 0});
    const Vertex* c = s.FindOrAddVertex({0, 0, 5});
    s.AddFaceEdge(c, a);
    s.AddFaceEdge(c, b);
    EdgeSet reference(CompareEdges);
    reference.Insert(MakeEdgeKey(c, a));
    reference.Insert(MakeEdgeKey(c, b));
    s.TranslateSurface({1, 0, 0});  // a and b now share x = 1
    EXPECT_EQ(ThreadOrder(s.FaceEdges()), ThreadOrder(reference));
}

}  // namespace
}  // namespace tarvelle
