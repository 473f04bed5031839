#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/analysis/measures.h"
#include "model/analysis/post_load.h"
#include "model/analysis/triangle_edges.h"
#include "model/model.h"
#include "model/topology/closedness.h"
#include "model/topology/orientation.h"
#include "model/tree/surface_info.h"
#include "../test_meshes.h"

namespace tarvelle {
namespace {

void ExpectVector(const Vector3D& v, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

TEST(PostLoad, ModelWithoutFaces)
{
    Model model;
    model.AddGroup("empty");
    RunPostLoadSteps(model);
    EXPECT_TRUE(model.shownItems.Empty());
    ExpectVector(model.bounds.min, 0, 0, 0);
    ExpectVector(model.bounds.max, 0, 0, 0);
    ExpectVector(model.centre, 0, 0, 0);
    CentreModel(model);
    ExpectVector(model.centre, 0, 0, 0);
}

TEST(PostLoad, CubeIsCentredOnTheOrigin)
{
    Model model;
    Surface& cube = *model.AddGroup("g")->AddSurfaceItem()->geometry;
    testing::AddCube(cube, {1, 1, 1}, 2.0);
    RunPostLoadSteps(model);
    EXPECT_EQ(cube.EdgeCount(), 18);
    ExpectVector(model.bounds.min, 1, 1, 1);
    ExpectVector(model.bounds.max, 3, 3, 3);
    ExpectVector(model.centre, 2, 2, 2);
    CentreModel(model);
    ExpectVector(model.bounds.min, -1, -1, -1);
    ExpectVector(model.bounds.max, 1, 1, 1);
    ExpectVector(model.centre, 0, 0, 0);
    ExpectVector(cube.vertices[0], -1, -1, -1);
}

TEST(PostLoad, InfiniteCentreLeavesTheVerticesAlone)
{
    Model model;
    Surface& surface = *model.AddGroup("g")->AddSurfaceItem()->geometry;
    const double inf = std::numeric_limits<double>::infinity();
    surface.AddTriangle({0, 0, 0}, {inf, 0, 0}, {0, 1, 0});
    testing::AddCube(surface, {1, 1, 1}, 2.0);
    RunPostLoadSteps(model);
    ASSERT_EQ(model.centre.x, inf);
    CentreModel(model);
    // Moving by an infinite offset would leave infinities and NaNs everywhere.
    ExpectVector(surface.vertices[0], 0, 0, 0);
    ExpectVector(surface.vertices[2], 0, 1, 0);
}

TEST(PostLoad, ClockwiseClosedModelEndsCounterClockwise)
{
    Model model;
    Surface& cube = *model.AddGroup("g")->AddSurfaceItem()->geometry;
    testing::AddCube(cube, {}, 1.0, true);
    RunPostLoadSteps(model);
    EXPECT_DOUBLE_EQ(SignedVolume(cube), 1.0);
    // Every normal points away from the cube's centre.
    for (const Triangle& t : cube.triangles) {
        const Vector3D n = t.Normal();
        const Vector3D c = t.Centroid();
        EXPECT_GT(n.x * (c.x - 0.5) + n.y * (c.y - 0.5) + n.z * (c.z - 0.5), 0.0);
    }
}

TEST(PostLoad, BoundsCoverAllGroupsAndTakeTheBoxMidpoint)
{
    Model model;
    testing::AddCube(*model.AddGroup("near")->AddSurfaceItem()->geometry);
    Surface& far = *model.AddGroup("far")->AddSurfaceItem()->geometry;
    far.AddTriangle({10, 0, 0}, {11, 0, 0}, {10, 1, 0});
    RunPostLoadSteps(model);
    ExpectVector(model.bounds.min, 0, 0, 0);
    ExpectVector(model.bounds.max, 11, 1, 1);
    ExpectVector(model.centre, 5.5, 0.5, 0.5);
}

TEST(PostLoad, FirstShownItemSeedsTheBox)
{
    // The first item has points but no triangles: its points count.
    Model seeded;
    Surface& pointsOnly = *seeded.AddSurfaceItem()->geometry;
    pointsOnly.FindOrAddVertex({-5, -5, -5});
    seeded.AddSurfaceItem()->geometry->AddTriangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1});
    RunPostLoadSteps(seeded);
    ExpectVector(seeded.bounds.min, -5, -5, -5);
    ExpectVector(seeded.bounds.max, 2, 2, 1);

    // The first item is empty: the box starts at the origin; a later item's
    // points without triangles do not count.
    Model unseeded;
    unseeded.AddSurfaceItem();
    unseeded.AddSurfaceItem()->geometry->AddTriangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1});
    unseeded.AddSurfaceItem()->geometry->FindOrAddVertex({9, 9, 9});
    RunPostLoadSteps(unseeded);
    ExpectVector(unseeded.bounds.min, 0, 0, 0);
    ExpectVector(unseeded.bounds.max, 2, 2, 1);
}

TEST(PostLoad, FirstSurfaceWithANanPointBoundsAsAfterTwoWalks)
{
    // A NaN coordinate makes the box take the next point whole: on x the
    // box is that of the points after the NaN, the 5 before it forgotten.
    Model model;
    Surface& first = *model.AddSurfaceItem()->geometry;
    first.AddTriangle({5, 5, 5}, {std::nan(""), 0, 0}, {2, 3, 4});
    first.AddTriangle({2, 3, 4}, {3, 3, 4}, {2, 4, 4});
    model.AddSurfaceItem()->geometry->AddTriangle({4, 4, 4}, {4.5, 4, 4}, {4, 4.5, 4});
    RunPostLoadSteps(model);
    ExpectVector(model.bounds.min, 2, 0, 0);
    ExpectVector(model.bounds.max, 4.5, 5, 5);
}

TEST(PostLoad, OutlineEdgesAreCommittedForEverySurface)
{
    Model model;
    ModelGroup* hidden = model.AddGroup("hidden");
    Surface& s = *hidden->AddSurfaceItem()->geometry;
    s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    s.AddFaceEdge(&s.vertices[0], &s.vertices[1]);
    hidden->visible = 0;
    RunPostLoadSteps(model);
    EXPECT_FALSE(s.HasQueuedFaceEdges());
    EXPECT_EQ(s.FaceEdges().Count(), 1);
    // A hidden surface gets no triangle edges.
    EXPECT_EQ(s.EdgeCount(), 0);
}

using StageEvent = std::tuple<LoadStage, std::size_t, std::size_t>;

// Each step is reported as it ends, per surface where the work is per
// surface, so that a display reaches its end only with the work.
TEST(PostLoad, StepsAreReportedInOrderEndingWithTheBounds)
{
    Model model;
    testing::AddCube(*model.AddSurfaceItem()->geometry);
    testing::AddCube(*model.AddGroup("second")->AddSurfaceItem()->geometry, {5, 5, 5});
    std::vector<StageEvent> events;
    EXPECT_TRUE(RunPostLoadSteps(model, [&events](LoadStage stage, std::size_t done, std::size_t total) {
        events.emplace_back(stage, done, total);
    }));
    const std::vector<StageEvent> expected = {
        {LoadStage::ShownItems, 1, 1}, {LoadStage::EdgeSets, 1, 2}, {LoadStage::Orientation, 1, 2},
        {LoadStage::EdgeSets, 2, 2},   {LoadStage::Orientation, 2, 2}, {LoadStage::Bounds, 1, 1},
    };
    EXPECT_EQ(events, expected);
}

// Both analyses tell once that the peak has passed: after the last surface
// is oriented, before the bounds; a model with nothing shown tells it too.
TEST(PostLoad, PeakPassedIsToldOnceAfterTheLastOrientation)
{
    for (const bool picture : {false, true}) {
        for (const int surfaces : {0, 1, 3}) {
            Model model;
            for (int i = 0; i < surfaces; ++i)
                testing::AddCube(*model.AddGroup(("g" + std::to_string(i)).c_str())->AddSurfaceItem()->geometry,
                                 {3.0 * i, 0, 0});
            std::vector<std::string> told;
            const StageCallback steps = [&told](LoadStage stage, std::size_t done, std::size_t total) {
                told.push_back(std::string(LoadStageText(stage)) + " " + std::to_string(done) + "/" +
                               std::to_string(total));
            };
            const PeakPassed peak = [&told] { told.emplace_back("peak"); };
            const bool finished =
                picture ? AnalyseForPicture(model, steps, nullptr, peak) : RunPostLoadSteps(model, steps, nullptr, peak).has_value();
            ASSERT_TRUE(finished);
            ASSERT_EQ(std::count(told.begin(), told.end(), "peak"), 1) << picture << " " << surfaces;
            const auto at = std::find(told.begin(), told.end(), "peak");
            ASSERT_NE(at, told.begin());
            const std::string last = std::to_string(surfaces) + "/" + std::to_string(surfaces);
            if (surfaces > 0) {
                EXPECT_EQ(*(at - 1), std::string(LoadStageText(LoadStage::Orientation)) + " " + last);
            }
            EXPECT_EQ(*(at + 1), std::string(LoadStageText(LoadStage::Bounds)) + " 1/1");
        }
    }
}

// A cancel stops the work between surfaces; what was not reached keeps no
// edge set and the bounds are not computed.
TEST(PostLoad, CancelStopsBetweenSurfaces)
{
    Model model;
    Surface& first = *model.AddSurfaceItem()->geometry;
    Surface& second = *model.AddGroup("second")->AddSurfaceItem()->geometry;
    testing::AddCube(first, {4, 4, 4});
    testing::AddCube(second, {6, 6, 6});
    std::atomic<bool> cancel{false};
    std::vector<StageEvent> events;
    const std::optional<ModelAnalysis> finished = RunPostLoadSteps(
        model,
        [&](LoadStage stage, std::size_t done, std::size_t total) {
            events.emplace_back(stage, done, total);
            if (stage == LoadStage::Orientation)
                cancel = true;
        },
        &cancel);
    EXPECT_FALSE(finished.has_value());
    EXPECT_EQ(first.EdgeCount(), 18);
    EXPECT_EQ(second.EdgeCount(), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), StageEvent(LoadStage::Orientation, 1, 2));
    ExpectVector(model.centre, 0, 0, 0);

    // Raised from the start, nothing past the shown items runs.
    Model untouched;
    testing::AddCube(*untouched.AddSurfaceItem()->geometry);
    const std::atomic<bool> raised{true};
    EXPECT_FALSE(RunPostLoadSteps(untouched, {}, &raised).has_value());
    EXPECT_EQ(untouched.shownItems.Count(), 1);
    EXPECT_EQ(untouched.items.ElementAt(0)->geometry->EdgeCount(), 0);
}

std::vector<std::pair<int, int>> EdgeNumbers(const EdgeSet& set)
{
    std::vector<std::pair<int, int>> numbers;
    for (const auto& node : set)
        numbers.emplace_back(node.key.first->number, node.key.second->number);
    return numbers;
}

std::vector<std::pair<int, int>> EdgeNumbers(const EdgeList& list)
{
    std::vector<std::pair<int, int>> numbers;
    list.ForEach([&](const Vertex& first, const Vertex& second) { numbers.emplace_back(first.number, second.number); });
    return numbers;
}

// What happens to some vertices of the large torus after welding.
enum class Moved { None, ToNan, WithinTolerance };

// A closed torus of 52,000 triangles, large enough to be analysed on two
// threads, with one triangle in ten reversed and each quad's outline
// recorded; some vertices then moved as `moved` says. Answers the outline
// keys in the order they were recorded.
std::vector<EdgeKey> AddLargeTorus(Surface& s, Moved moved)
{
    std::vector<EdgeKey> outline;
    constexpr int Rings = 200;
    constexpr int Segments = 130;
    std::vector<Vector3D> p;
    for (int i = 0; i < Rings; ++i) {
        for (int j = 0; j < Segments; ++j) {
            const double u = 6.283185307179586 * i / Rings;
            const double v = 6.283185307179586 * j / Segments;
            const double r = 100.0 + 40.0 * std::cos(v);
            p.push_back({r * std::cos(u), r * std::sin(u), 40.0 * std::sin(v)});
        }
    }
    std::mt19937 rng(7);
    const auto at = [&](int i, int j) { return p[static_cast<std::size_t>((i % Rings) * Segments + j % Segments)]; };
    for (int i = 0; i < Rings; ++i) {
        for (int j = 0; j < Segments; ++j) {
            const Vector3D q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (const auto& c : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                if (rng() % 10 == 0)
                    s.AddTriangle(q[c[1]], q[c[0]], q[c[2]]);
                else
                    s.AddTriangle(q[c[0]], q[c[1]], q[c[2]]);
            }
            for (int k = 0; k < 4; ++k) {
                const Vertex* a = s.FindVertex(q[k]);
                const Vertex* b = s.FindVertex(q[(k + 1) % 4]);
                s.AddFaceEdge(a, b);
                outline.push_back(MakeEdgeKey(a, b));
            }
        }
    }
    // Vertices given a NaN, or moved within tolerance of their neighbour on
    // the ring, after welding: their keys' place in the edge sets depends on
    // the order in which they go in, which is the triangles' before any is
    // reversed.
    for (std::size_t k = 0; moved != Moved::None && k + 1 < s.vertices.Size(); k += 50) {
        if (moved == Moved::ToNan) {
            s.vertices[k].x = std::numeric_limits<double>::quiet_NaN();
        } else {
            s.vertices[k].x = s.vertices[k + 1].x + 0.00005;
            s.vertices[k].y = s.vertices[k + 1].y;
            s.vertices[k].z = s.vertices[k + 1].z - 0.00005;
        }
    }
    return outline;
}

TEST(PostLoad, LargeSurfaceGetsWhatTheStepsInTurnGive)
{
    for (const Moved moved : {Moved::None, Moved::ToNan, Moved::WithinTolerance}) {
        const int kind = static_cast<int>(moved);
        Model model;
        const GeometryItem& item = *model.AddSurfaceItem();
        Surface& analysed = *item.geometry;
        AddLargeTorus(analysed, moved);
        const std::optional<ModelAnalysis> analysis = RunPostLoadSteps(model);
        ASSERT_TRUE(analysis.has_value());

        Surface reference;
        const std::vector<EdgeKey> recorded = AddLargeTorus(reference, moved);
        EdgeSet outline(CompareEdges);
        for (const EdgeKey& key : recorded)
            outline.Insert(key);
        BuildTriangleEdges(reference);
        OrientOutward(reference, true);

        ASSERT_GE(analysed.TriangleCount(), 50000);
        EXPECT_EQ(testing::CornerNumbers(analysed), testing::CornerNumbers(reference)) << kind;
        EXPECT_EQ(EdgeNumbers(analysed.triangleEdges), EdgeNumbers(reference.triangleEdges)) << kind;
        EXPECT_FALSE(analysed.HasQueuedFaceEdges());
        EXPECT_EQ(EdgeNumbers(std::as_const(analysed).FaceEdges()), EdgeNumbers(outline)) << kind;

        // The closedness test and the measures, side by side on the
        // analysed surface and in turn on the reference.
        SurfaceInfo info;
        ASSERT_TRUE(FillSurfaceInfo(item, info, &*analysis));
        std::int32_t code = 0;
        const bool closed = TestClosed(reference, code);
        EXPECT_EQ(info.closed, closed) << kind;
        // Bit for bit: the NaN vertices make NaN sums.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(info.volume),
                  std::bit_cast<std::uint64_t>(closed ? SignedVolume(reference) : -1.0))
            << kind;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(info.area), std::bit_cast<std::uint64_t>(SurfaceArea(reference)))
            << kind;
        // The measures were taken beside the edge set.
        EXPECT_NE(analysis->ShapeOf(analysed), nullptr) << kind;
    }
}

}  // namespace
}  // namespace tarvelle
