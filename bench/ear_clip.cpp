// The cost of the face path for the largest faces a line can hold (about 2000
// corners): plane fit, simplicity and convexity tests, ear clipping.

#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "geom/polygon/ear_clip.h"
#include "geom/polygon/plane_fit.h"
#include "geom/polygon/polygon2d.h"

namespace tarvelle {
namespace {

// A zig-zag of tall thin teeth on a flat base: half the corners reflex, and
// every tooth tip an ear of the same sharpness.
Polygon2D Comb(int n)
{
    const int teeth = (n - 2) / 2;
    Polygon2D p;
    p.AddTail({0, 0});
    p.AddTail({double(teeth), 0});
    for (int t = teeth - 1; t >= 0; --t) {
        p.AddTail({t + 1.0, 1.0});
        p.AddTail({t + 0.5, 10.0});
    }
    return p;
}

// One corner per equal sector at a random radius: concave almost everywhere,
// with sharpnesses all different.
Polygon2D Star(int n)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> radius(0.3, 3.0);
    Polygon2D p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double r = radius(random);
        p.AddTail({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

Polygon2D Circle(int n)
{
    Polygon2D p;
    for (int k = 0; k < n; ++k)
        p.AddTail({std::cos(2 * M_PI * k / n), std::sin(2 * M_PI * k / n)});
    return p;
}

void BM_EarClipComb(benchmark::State& state)
{
    const Polygon2D polygon = Comb(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EarClip(polygon));
    state.SetComplexityN(state.range(0));
}

void BM_EarClipStar(benchmark::State& state)
{
    const Polygon2D polygon = Star(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EarClip(polygon));
    state.SetComplexityN(state.range(0));
}

void BM_IsSimpleComb(benchmark::State& state)
{
    const Polygon2D polygon = Comb(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(polygon.IsSimple());
    state.SetComplexityN(state.range(0));
}

// A convex face takes the fan, so its path ends after these two tests.
void BM_ConvexSimpleAndConvex(benchmark::State& state)
{
    const Polygon2D polygon = Circle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(polygon.IsSimple());
        benchmark::DoNotOptimize(polygon.IsConvex(GeometryTolerance));
    }
    state.SetComplexityN(state.range(0));
}

// The whole path of a concave face, as the triangulator runs it: the 2D
// shape is laid into a tilted plane, fitted, flattened and clipped.
void FacePath(benchmark::State& state, const Polygon2D& shape)
{
    std::vector<Vector3D> corners;
    for (const Point2D& p : shape.Corners())
        corners.push_back({p.x * 0.6, p.y, p.x * 0.8 + 5});
    std::vector<const Vector3D*> positions;
    for (const Vector3D& c : corners)
        positions.push_back(&c);
    for (auto _ : state) {
        Vector3D normal, centroid;
        if (!PlaneFit(positions, normal, centroid, PlanarityTolerance)) {
            state.SkipWithError("face not flat");
            break;
        }
        const Basis3D frame = Basis3D::FromNormal(normal);
        Polygon2D polygon;
        for (const Vector3D* p : positions) {
            Vector3D w = *p;
            frame.TransformTranslate(w, centroid);
            polygon.AddTail({w.x, w.y});
        }
        if (!polygon.IsSimple()) {
            state.SkipWithError("face not simple");
            break;
        }
        polygon.MakeCounterClockwise();
        if (polygon.IsConvex(GeometryTolerance)) {
            state.SkipWithError("face convex");
            break;
        }
        benchmark::DoNotOptimize(EarClip(polygon));
    }
    state.SetComplexityN(state.range(0));
}

void BM_FacePathComb(benchmark::State& state) { FacePath(state, Comb(static_cast<int>(state.range(0)))); }
void BM_FacePathStar(benchmark::State& state) { FacePath(state, Star(static_cast<int>(state.range(0)))); }

#define TARVELLE_SIZES ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK(BM_EarClipComb) TARVELLE_SIZES;
BENCHMARK(BM_EarClipStar) TARVELLE_SIZES;
BENCHMARK(BM_IsSimpleComb) TARVELLE_SIZES;
BENCHMARK(BM_ConvexSimpleAndConvex) TARVELLE_SIZES;
BENCHMARK(BM_FacePathComb) TARVELLE_SIZES;
BENCHMARK(BM_FacePathStar) TARVELLE_SIZES;

}  // namespace
}  // namespace tarvelle

BENCHMARK_MAIN();
