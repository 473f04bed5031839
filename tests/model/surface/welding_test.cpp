// Welding must answer exactly what a scan of the stored points in insertion
// order answers: the first one within the tolerance on every axis.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/surface/surface.h"

namespace tarvelle {
namespace {

// The scan the index stands in for.
struct ScanReference {
    // Points are kept in insertion order, and a point's index plays the role of Vertex::number.
    std::vector<Vector3D> points;

    // The first stored point within tolerance wins, because a query can lie within tolerance of
    // two stored points that are not within tolerance of each other. Returns -1 when nothing
    // matches.
    int Find(const Vector3D& p) const
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].ApproxEqual(p, GeometryTolerance))
                return static_cast<int>(i);
        }
        return -1;
    }
    // A point is appended only when nothing matches, so a new point's index is the next number in
    // sequence, as vertex numbers are.
    int FindOrAdd(const Vector3D& p)
    {
        const int found = Find(p);
        if (found >= 0)
            return found;
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    }
};

// Coordinates near cell borders (multiples of 0.002 and of 0.001), spread
// by up to 1.5 tolerances, so that neighbours within tolerance straddle the
// borders and chains of points each within tolerance of the next occur.
double ClusteredCoordinate(std::mt19937_64& rng)
{
    // There are seven grid positions per axis: cell 2 gives 0.002 plus a spread of at most 1.5
    // tolerances either way.
    std::uniform_int_distribution<int> cell(-3, 3);
    std::uniform_real_distribution<double> spread(-1.5 * GeometryTolerance, 1.5 * GeometryTolerance);
    return cell(rng) * 0.001 + spread(rng);
}

TEST(Welding, EqualsTheLinearScanOnClusteredPoints)
{
    // Runs twenty seeds of 3000 steps each. About a quarter of the steps are pure lookups, and the
    // rest may insert.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        std::mt19937_64 rng(seed);
        Surface surface;
        ScanReference reference;
        for (int i = 0; i < 3000; ++i) {
            const Vector3D p{ClusteredCoordinate(rng), ClusteredCoordinate(rng), ClusteredCoordinate(rng)};
            if (rng() % 4 == 0) {
                const Vertex* found = surface.FindVertex(p);
                ASSERT_EQ(found ? found->number : -1, reference.Find(p)) << "seed " << seed << " query " << i;
            } else {
                const Vertex* v = surface.FindOrAddVertex(p);
                ASSERT_NE(v, nullptr);
                // Vertices are compared by number: the surface must hand back the earlier point
                // whenever the scan would.
                ASSERT_EQ(v->number, reference.FindOrAdd(p)) << "seed " << seed << " point " << i;
            }
        }
        // Equal counts show that the surface made no extra inserts and dropped no points.
        ASSERT_EQ(static_cast<std::size_t>(surface.VertexCount()), reference.points.size());
    }
}

TEST(Welding, LookupsWithoutTheIndexesEqualTheLinearScan)
{
    // FinishEditing drops the indexes: const lookups then scan, and the next
    // FindOrAdd rebuilds them; answers never change.
    std::mt19937_64 rng(31);
    Surface surface;
    ScanReference reference;
    std::vector<Point2D> stored;
    // This scan gives the first stored 2D point equal by ApproxEqualByValue, or -1.
    const auto scan2d = [&](const Point2D& p) {
        for (std::size_t k = 0; k < stored.size(); ++k) {
            if (ApproxEqualByValue(stored[k], p))
                return static_cast<int>(k);
        }
        return -1;
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 800; ++i) {
            const Vector3D p{ClusteredCoordinate(rng), ClusteredCoordinate(rng), ClusteredCoordinate(rng)};
            ASSERT_EQ(surface.FindOrAddVertex(p)->number, reference.FindOrAdd(p));
            const Point2D t{p.x, p.y};
            // The point is stored before the call, so scan2d(t) afterwards gives the index that
            // FindOrAddTexCoord must return.
            if (scan2d(t) < 0)
                stored.push_back(t);
            ASSERT_EQ(surface.FindOrAddTexCoord(t)->number, scan2d(t));
        }
        surface.FinishEditing();
        // Binding a const reference makes the queries use the const lookups, which must not
        // rebuild anything.
        const Surface& finished = surface;
        for (int i = 0; i < 300; ++i) {
            const Vector3D p{ClusteredCoordinate(rng), ClusteredCoordinate(rng), ClusteredCoordinate(rng)};
            const Vertex* found = finished.FindVertex(p);
            ASSERT_EQ(found ? found->number : -1, reference.Find(p)) << "round " << round << " query " << i;
            const TexCoord* foundT = finished.FindTexCoord({p.x, p.y});
            ASSERT_EQ(foundT ? foundT->number : -1, scan2d({p.x, p.y})) << "round " << round << " query " << i;
        }
    }
}

TEST(Welding, EqualsTheLinearScanAfterTranslation)
{
    std::mt19937_64 rng(99);
    Surface surface;
    ScanReference reference;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 1500; ++i) {
            const Vector3D p{ClusteredCoordinate(rng), ClusteredCoordinate(rng), ClusteredCoordinate(rng)};
            ASSERT_EQ(surface.FindOrAddVertex(p)->number, reference.FindOrAdd(p));
        }
        // An offset that rounds the coordinates, so that stored points may
        // come within tolerance of each other.
        const Vector3D offset{1000.0 + round * 0.00003, -0.00117, 12345.678};
        // The reference is moved by the same offset, so both hold the moved coordinates.
        surface.TranslateSurface(offset);
        for (Vector3D& p : reference.points)
            p += offset;
        for (int i = 0; i < 500; ++i) {
            // Each query lies near a stored point, with x and z nudged by up to a tenth of a
            // clustered coordinate and y left alone.
            const Vector3D p = reference.points[rng() % reference.points.size()] +
                               Vector3D{ClusteredCoordinate(rng) * 0.1, 0, ClusteredCoordinate(rng) * 0.1};
            const Vertex* found = surface.FindVertex(p);
            ASSERT_EQ(found ? found->number : -1, reference.Find(p));
        }
        // The move back is applied to both sides too, so the next round starts from matching
        // coordinates.
        surface.TranslateSurface({0.0 - offset.x, 0.0 - offset.y, 0.0 - offset.z});
        for (Vector3D& p : reference.points)
            p += Vector3D{0.0 - offset.x, 0.0 - offset.y, 0.0 - offset.z};
    }
}

TEST(Welding, TextureCoordinatesEqualTheLinearScan)
{
    std::mt19937_64 rng(7);
    Surface surface;
    std::vector<Point2D> stored;
    const auto scan = [&](const Point2D& p) {
        for (std::size_t k = 0; k < stored.size(); ++k) {
            if (ApproxEqualByValue(stored[k], p))
                return static_cast<int>(k);
        }
        return -1;
    };
    for (int i = 0; i < 5000; ++i) {
        const Point2D p{ClusteredCoordinate(rng), ClusteredCoordinate(rng)};
        // Every third step is a lookup only. The other steps may insert.
        if (i % 3 == 0) {
            const TexCoord* found = surface.FindTexCoord(p);
            ASSERT_EQ(found ? found->number : -1, scan(p)) << i;
            continue;
        }
        // The expected index is worked out before any insert, so a new point's expected number is
        // the old size of stored.
        int expected = scan(p);
        if (expected < 0) {
            stored.push_back(p);
            expected = static_cast<int>(stored.size()) - 1;
        }
        const TexCoord* found = surface.FindOrAddTexCoord(p);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->number, expected) << i;
    }
}

TEST(Welding, HugeAndNonFiniteCoordinates)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Vector3D> points = {
        {1e300, 0, 0},   {1e300, 0, 0},     {-1e300, 1e300, 1e300}, {5e15, 5e15, 5e15}, {5e15, 5e15, 5e15 + 1},
        {inf, 0, 0},     {inf, 0, 0},       {0, -inf, nan},         {nan, nan, nan},    {nan, nan, nan},
        {562949953421312.0, 0, 0},          {562949953421311.875, 0, 0},                {562949953421312.0, 0, 0},
        {9.2e18, -9.2e18, 0},               {9.2e18, -9.2e18, 0.00005},                 {0, 0, 0},
        {-0.0, 0.0, -0.0},                  {std::numeric_limits<double>::max(), 0, 0},
        {std::numeric_limits<double>::denorm_min(), 0, 0}};
    Surface surface;
    ScanReference reference;
    for (const Vector3D& p : points) {
        const Vertex* v = surface.FindOrAddVertex(p);
        ASSERT_NE(v, nullptr);
        // Points with infinite or NaN coordinates equal nothing in the scan, so repeats of them
        // are added again instead of welded.
        EXPECT_EQ(v->number, reference.FindOrAdd(p));
    }
    // A point with an infinite or NaN coordinate equals nothing.
    EXPECT_EQ(surface.FindVertex({inf, 0, 0}), nullptr);
    EXPECT_EQ(surface.FindVertex({nan, nan, nan}), nullptr);
    // The second 1e300 point was welded to the first, which keeps number 0.
    EXPECT_EQ(surface.FindVertex({1e300, 0, 0})->number, 0);
}

TEST(Welding, DenseLatticeAtToleranceScale)
{
    // Points just farther apart than the tolerance crowd the cells; the index
    // refines itself and keeps answering like the scan.
    Surface surface;
    for (int i = 0; i < 50; ++i) {
        for (int j = 0; j < 50; ++j) {
            for (int k = 0; k < 50; ++k)
                ASSERT_EQ(surface.FindOrAddVertex({i * 1.5e-4, j * 1.5e-4, k * 1.5e-4})->number, (i * 50 + j) * 50 + k);
        }
    }
    // y = 0.00004 lies within tolerance of j = 0, so the answer is i 49, j 0, k 1.
    EXPECT_EQ(surface.FindVertex({49 * 1.5e-4, 0.00004, 1.5e-4})->number, 49 * 2500 + 1);
    // z = 0.6e-4 lies within tolerance of both k 0 and k 1 (0.9e-4 away). The earlier k 0 wins, so
    // the answer is i 1, j 1, k 0, which is 2500 + 50.
    EXPECT_EQ(surface.FindOrAddVertex({1.4e-4, 1.6e-4, 0.6e-4})->number, 50 + 2500);
}

}  // namespace
}  // namespace tarvelle
