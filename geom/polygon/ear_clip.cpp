#include "geom/polygon/ear_clip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <set>

#include "geom/predicates.h"

namespace tarvelle {

namespace {

// Cuts ears from a counter-clockwise outline without flat corners.
//
// Each round cuts, among the corners that are not reflex, the sharpest one
// that is an ear, ties going to the lowest position. Scanning every corner
// and testing each against all others every round would cost n^3, so:
// - only the two neighbours of a cut corner change their turn and
//   sharpness, so the candidates stay sorted by sharpness across rounds and
//   a round tests them from the sharpest down until it meets an ear;
// - while a corner keeps its neighbours, removals can only unblock it, so a
//   blocked corner remembers the corner that blocks it and the scan resumes
//   after that one once it is cut; an ear stays an ear.
// A sharpness that is not a number (coordinates near the double range)
// compares as neither larger nor smaller; such corners are kept apart and
// ranked as a plain scan in position order would rank them.
class Clipper {
public:
    Clipper(const std::vector<Point2D>& points, const std::vector<int>& ids)
        : points_(points), ids_(ids), corners_(points.size()), count_(static_cast<int>(points.size()))
    {
        for (int r = 0; r < count_; ++r) {
            corners_[r].prev = r == 0 ? count_ - 1 : r - 1;
            corners_[r].next = r == count_ - 1 ? 0 : r + 1;
        }
        for (int r = 0; r < count_; ++r)
            Evaluate(r);
    }

    std::vector<CornerTriple> Run(int limit)
    {
        std::vector<CornerTriple> triangles;
        while (count_ > 2) {
            const int chosen = ChooseEar();
            if (chosen < 0)
                break;
            const Corner& ear = corners_[chosen];
            double turn = ear.turn;
            if (std::fabs(turn) <= GeometryTolerance)
                turn = 0.0;
            // A flat corner is dropped without a triangle.
            if (turn >= GeometryTolerance)
                triangles.push_back({ids_[ear.prev], ids_[chosen], ids_[ear.next]});
            Cut(chosen);
            if (limit > 0 && static_cast<int>(triangles.size()) > limit)
                break;
        }
        return triangles;
    }

private:
    struct Corner {
        int prev = 0;
        int next = 0;
        double turn = 0.0;
        double sharpness = 0.0;
        bool removed = false;
        bool candidate = false;
        // Ear test of the triangle (prev, this, next), valid while both
        // neighbours stay.
        bool earFound = false;
        int blocker = -1;
        int scanFrom = 0;
    };

    struct Key {
        double sharpness;
        int position;
    };
    struct SharperFirst {
        bool operator()(const Key& a, const Key& b) const
        {
            if (a.sharpness != b.sharpness)
                return a.sharpness > b.sharpness;
            return a.position < b.position;
        }
    };

    // The ear a scan in position order would pick: the sharpest ear, the
    // first of equals. An ear of NaN sharpness always replaces the pick so
    // far, and the next ear after it replaces it in turn; so the pick is the
    // sharpest ear after the last NaN ear, or that NaN ear itself.
    int ChooseEar()
    {
        int lastNanEar = -1;
        for (auto it = nanSharp_.rbegin(); it != nanSharp_.rend(); ++it) {
            if (IsEar(*it)) {
                lastNanEar = *it;
                break;
            }
        }
        for (const Key& key : bySharpness_) {
            if (key.position > lastNanEar && IsEar(key.position))
                return key.position;
        }
        return lastNanEar;
    }

    bool IsEar(int r)
    {
        if (count_ <= 3)
            return true;
        Corner& c = corners_[r];
        if (c.earFound)
            return true;
        if (c.blocker >= 0 && !corners_[c.blocker].removed)
            return false;
        const TriangleRef triangle{&points_[c.prev], &points_[r], &points_[c.next]};
        for (int j = c.scanFrom; j < static_cast<int>(corners_.size()); ++j) {
            if (corners_[j].removed || j == c.prev || j == r || j == c.next)
                continue;
            if (ClassifyInTriangle(points_[j], triangle, nullptr, GeometryTolerance) == 1) {
                c.blocker = j;
                c.scanFrom = j + 1;
                return false;
            }
        }
        c.earFound = true;
        return true;
    }

    // Recomputes the corner's turn and sharpness for its current neighbours
    // and files it as a candidate unless it is reflex.
    void Evaluate(int r)
    {
        Corner& c = corners_[r];
        const Point2D& before = points_[c.prev];
        const Point2D& after = points_[c.next];
        c.turn = CornerTurnOf(before, points_[r], after);
        c.sharpness = CornerSharpnessOf(before, points_[r], after);
        c.earFound = false;
        c.blocker = -1;
        c.scanFrom = 0;
        c.candidate = !(std::fabs(c.turn) > GeometryTolerance && c.turn < 0.0);
        if (!c.candidate)
            return;
        if (std::isnan(c.sharpness))
            nanSharp_.insert(r);
        else
            bySharpness_.insert(Key{c.sharpness, r});
    }

    void Withdraw(int r)
    {
        const Corner& c = corners_[r];
        if (!c.candidate)
            return;
        if (std::isnan(c.sharpness))
            nanSharp_.erase(r);
        else
            bySharpness_.erase(Key{c.sharpness, r});
    }

    void Cut(int r)
    {
        Corner& c = corners_[r];
        Withdraw(r);
        c.removed = true;
        corners_[c.prev].next = c.next;
        corners_[c.next].prev = c.prev;
        --count_;
        Withdraw(c.prev);
        Withdraw(c.next);
        Evaluate(c.prev);
        Evaluate(c.next);
    }

    const std::vector<Point2D>& points_;
    const std::vector<int>& ids_;
    std::vector<Corner> corners_;
    int count_;
    std::set<Key, SharperFirst> bySharpness_;
    std::set<int> nanSharp_;
};

}  // namespace

std::vector<CornerTriple> EarClip(const Polygon2D& polygon, int limit)
{
    if (polygon.Count() <= 2)
        return {};
    Polygon2D outline = polygon;
    std::vector<int> ids(polygon.Count());
    std::iota(ids.begin(), ids.end(), 0);
    if (outline.MakeCounterClockwise())
        std::reverse(ids.begin(), ids.end());
    outline.RemoveCollinear(&ids, GeometryTolerance);
    if (outline.Count() < 3)
        return {};
    if (outline.Count() == 3)
        return {{ids[0], ids[1], ids[2]}};
    return Clipper(outline.Corners(), ids).Run(limit);
}

}  // namespace tarvelle
