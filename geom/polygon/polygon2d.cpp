#include "geom/polygon/polygon2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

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
        sum += (q.y - p.y) * (q.x + p.x);
    }
    return 0.5 * sum;
}

bool Polygon2D::MakeCounterClockwise()
{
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
    if (n == 3)
        return true;
    for (int i = 0; i < n; ++i) {
        if (!(CornerTurn(i) >= -t))
            return false;
    }
    return true;
}

namespace {

// One side as the crossing test sees it: only the coordinates of its ends
// matter, so sides repeated bit for bit are tested once.
struct Side {
    Point2D a;
    Point2D b;
    int count = 1;
    // Where a crossing point may lie: InsideSegmentBox confines it to the
    // side's box shrunk by the tolerance along each axis in which the side
    // extends more than the tolerance, and leaves the other axes open.
    double loX = 0.0, hiX = 0.0, loY = 0.0, hiY = 0.0;
};

void SetWindow(Side& side)
{
    constexpr double Open = std::numeric_limits<double>::infinity();
    const Point2D lo = MinCorner(side.a, side.b);
    const Point2D hi = MaxCorner(side.a, side.b);
    const double t = GeometryTolerance;
    const bool boundX = hi.x - lo.x > t;
    const bool boundY = hi.y - lo.y > t;
    side.loX = boundX ? lo.x + t : -Open;
    side.hiX = boundX ? hi.x - t : Open;
    side.loY = boundY ? lo.y + t : -Open;
    side.hiY = boundY ? hi.y - t : Open;
}

bool Crosses(const Side& s, const Side& u)
{
    std::array<Point2D, 2> out;
    int flags = 0;
    return SegmentIntersection(s.a, s.b, u.a, u.b, out, flags, GeometryTolerance) > 0 && flags == SegmentsCross;
}

std::array<std::uint64_t, 4> BitsOf(const Point2D& a, const Point2D& b)
{
    return {std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(a.y), std::bit_cast<std::uint64_t>(b.x),
            std::bit_cast<std::uint64_t>(b.y)};
}

}  // namespace

bool Polygon2D::IsSimple() const
{
    // The verdict is that of testing every ordered pair of distinct sides
    // (the crossing test is not exactly symmetric under rounding, so both
    // orders are asked). Testing them all costs n^2 on faces of thousands of
    // corners, so:
    // - the test depends only on the sides' end points: a side repeated bit
    //   for bit is tested once, and against itself only when it repeats;
    // - two sides can only cross where both windows overlap, so a sweep
    //   along x over the windows, checking y, finds the pairs worth testing.
    const int n = Count();
    std::vector<Side> sides;
    sides.reserve(static_cast<std::size_t>(n));
    std::map<std::array<std::uint64_t, 4>, int> seen;
    for (int k = 0; k < n; ++k) {
        const Point2D& a = Corner(k);
        const Point2D& b = Corner(k + 1);
        const auto [place, added] = seen.try_emplace(BitsOf(a, b), static_cast<int>(sides.size()));
        if (!added) {
            ++sides[static_cast<std::size_t>(place->second)].count;
            continue;
        }
        Side side;
        side.a = a;
        side.b = b;
        SetWindow(side);
        sides.push_back(side);
    }
    for (const Side& side : sides) {
        if (side.count > 1 && Crosses(side, side))
            return false;
    }

    std::vector<int> order(sides.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&sides](int p, int q) { return sides[p].loX < sides[q].loX; });
    std::vector<int> active;
    for (const int s : order) {
        const Side& side = sides[static_cast<std::size_t>(s)];
        std::size_t kept = 0;
        for (const int u : active) {
            const Side& other = sides[static_cast<std::size_t>(u)];
            if (other.hiX < side.loX)
                continue;  // ends before this one and every later one begins
            active[kept++] = u;
            if (std::max(side.loY, other.loY) <= std::min(side.hiY, other.hiY) &&
                (Crosses(side, other) || Crosses(other, side)))
                return false;
        }
        active.resize(kept);
        active.push_back(s);
    }
    return true;
}

bool Polygon2D::IsEar(int i) const
{
    const int n = Count();
    if (n <= 3)
        return true;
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
    for (int i = 0; i < count;) {
        const int before = prev[node];
        const int after = next[node];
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
        for (std::size_t k = 0; k < parallel->size(); ++k) {
            if (k >= keep.size() || keep[k])
                (*parallel)[out++] = (*parallel)[k];
        }
        parallel->resize(out);
    }
    return n - count;
}

}  // namespace tarvelle
