/*
 * Implements Polygon2D's cyclic access, winding, corner measures and shape tests on top of the
 * predicates Orientation, SignedDistance, SegmentIntersection and ClassifyInTriangle. Every
 * neighbour lookup goes through Corner and WrapIndex, so i - 1 and i + 1 wrap around the outline.
 * IsConvex, IsSimple and IsEar only read the corners. MakeCounterClockwise and RemoveCollinear
 * rewrite corners_ in place, and RemoveCollinear keeps a caller's per-corner array aligned with
 * the survivors.
 */
#include "geom/polygon2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "geom/predicates.h"

namespace tarvelle {

double CornerTurnOf(const Point2D& prev, const Point2D& p, const Point2D& next)
{
    return Orientation(prev, p, next);
}

double CornerSharpnessOf(const Point2D& prev, const Point2D& p, const Point2D& next)
{
    return std::fabs(SignedDistance(p, prev, next)) / (Distance(prev, next) + 1.0);
}

// Wraps only once: with four corners, -1 gives 3 and 5 gives 1 through the modulo, but -6 gives -2
// and stays negative; with no corners the index comes back unchanged.
int Polygon2D::WrapIndex(int i) const
{
    const int n = Count();
    if (n == 0)
        return i;
    if (i < 0)
        i += n;
    return i < n ? i : i % n;
}

const Point2D& Polygon2D::Corner(int i) const
{
    const int n = Count();
    if (n == 0)
        return none_;
    i = WrapIndex(i);
    // An index still negative after one wrap reads the last corner, as any
    // out-of-range position does.
    return i < 0 ? corners_.back() : corners_[i];
}

double Polygon2D::SignedArea() const
{
    const int n = Count();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const Point2D& p = Corner(i);
        const Point2D& q = Corner(i + 1);
        // Each side adds its rise times the sum of its x values, twice the signed trapezoid area
        // beside it; the unit square counter-clockwise from (0, 0) sums to 2, an area of 1.
        sum += (q.y - p.y) * (q.x + p.x);
    }
    return 0.5 * sum;
}

bool Polygon2D::MakeCounterClockwise()
{
    // Below three corners nothing is reversed and false comes back.
    if (Count() < 3 || IsCounterClockwise())
        return false;
    std::reverse(corners_.begin(), corners_.end());
    return true;
}

double Polygon2D::CornerTurn(int i) const { return CornerTurnOf(Corner(i - 1), Corner(i), Corner(i + 1)); }

double Polygon2D::CornerSharpness(int i) const
{
    return CornerSharpnessOf(Corner(i - 1), Corner(i), Corner(i + 1));
}

bool Polygon2D::IsConvex(double t) const
{
    const int n = Count();
    if (n < 3)
        return false;
    // A triangle passes without its turns being read, whichever way it winds.
    if (n == 3)
        return true;
    for (int i = 0; i < n; ++i) {
        if (!(CornerTurn(i) >= -t))
            return false;
    }
    return true;
}

bool Polygon2D::IsSimple() const
{
    // Every ordered pair of distinct sides: the crossing test is not exactly
    // symmetric under rounding, so both orders are asked.
    const int n = Count();
    std::array<Point2D, 2> out;
    int flags = 0;
    // Neighbouring sides meet at their shared corner, which InsideSegmentBox keeps out of the
    // strict interior, so they never count as crossing.
    for (int k = 0; k < n; ++k) {
        const Point2D& a = Corner(k);
        const Point2D& b = Corner(k + 1);
        for (int l = 0; l < n; ++l) {
            if (l == k)
                continue;
            if (SegmentIntersection(a, b, Corner(l), Corner(l + 1), out, flags, GeometryTolerance) > 0 &&
                flags == SegmentsCross)
                return false;
        }
    }
    return true;
}

bool Polygon2D::IsEar(int i) const
{
    const int n = Count();
    if (n <= 3)
        return true;
    // Indices, not coordinates, are skipped below, so another corner at the place of a, b or c is
    // still tested; it falls on the boundary (0) and does not block the ear. The turn at corner i
    // is not examined.
    const int a = WrapIndex(i - 1);
    const int b = WrapIndex(i);
    const int c = WrapIndex(i + 1);
    const TriangleRef triangle{&Corner(a), &Corner(b), &Corner(c)};
    for (int j = 0; j < n; ++j) {
        if (j == a || j == b || j == c)
            continue;
        if (ClassifyInTriangle(corners_[j], triangle, nullptr, GeometryTolerance) == 1)
            return false;
    }
    return true;
}

int Polygon2D::RemoveCollinear(std::vector<int>* parallel, double t)
{
    // The pass runs on a cyclic linked view of the corners, so that each
    // removal costs one step; the survivors are compacted at the end.
    const int n = Count();
    std::vector<int> prev(n);
    std::vector<int> next(n);
    for (int k = 0; k < n; ++k) {
        prev[k] = k == 0 ? n - 1 : k - 1;
        next[k] = k == n - 1 ? 0 : k + 1;
    }
    std::vector<char> keep(n, 1);
    int count = n;
    int node = 0;
    // i counts survivors passed and count the corners left, so the walk ends after one round of
    // survivors; with (0,0), (1,0), (2,0), (2,2), (0,2), corner 1 is dropped, corner 2 is then
    // judged against corner 0, and the loop stops at i = 4 with one removal.
    for (int i = 0; i < count;) {
        const int before = prev[node];
        const int after = next[node];
        // The turn is twice the area of the corner's triangle, not an angle, so the same t allows
        // a smaller offset between longer sides; right turns within t are dropped too.
        if (std::fabs(CornerTurnOf(corners_[before], corners_[node], corners_[after])) <= t) {
            keep[node] = 0;
            next[before] = after;
            prev[after] = before;
            --count;
        } else {
            ++i;
        }
        node = after;
    }
    // Without removals neither corners_ nor parallel is touched.
    if (count == n)
        return 0;
    // Removals keep the order, so the survivors are the kept corners in
    // their original order.
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        if (keep[k])
            corners_[kept++] = corners_[k];
    }
    corners_.resize(kept);
    if (parallel) {
        std::size_t out = 0;
        // Entries past the corner count are kept; a shorter parallel array loses only the entries
        // it has.
        for (std::size_t k = 0; k < parallel->size(); ++k) {
            if (k >= keep.size() || keep[k])
                (*parallel)[out++] = (*parallel)[k];
        }
        parallel->resize(out);
    }
    return n - count;
}

}  // namespace tarvelle
