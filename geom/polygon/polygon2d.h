#pragma once
// Polygon2D: a closed 2D outline in corner order (corner n-1 is followed by
// corner 0), the flattened form of a face that the triangulator works on.

#include <utility>
#include <vector>

#include "geom/point2d.h"
#include "geom/vector3d.h"

namespace tarvelle {

// Turn at corner p between its neighbours: positive when prev -> p -> next
// turns left (a convex corner of a counter-clockwise outline).
double CornerTurnOf(const Point2D& prev, const Point2D& p, const Point2D& next);

// How far p stands from the base prev-next, relative to the base length plus
// one, so that a long base does not make a shallow corner look sharp.
double CornerSharpnessOf(const Point2D& prev, const Point2D& p, const Point2D& next);

class Polygon2D {
public:
    Polygon2D() = default;
    explicit Polygon2D(std::vector<Point2D> corners) : corners_(std::move(corners)) {}

    void AddTail(const Point2D& p) { corners_.push_back(p); }
    int Count() const { return static_cast<int>(corners_.size()); }
    const std::vector<Point2D>& Corners() const { return corners_; }

    // Cyclic index: -1 is the last corner, Count() the first.
    int WrapIndex(int i) const;
    // The corner at the cyclic index; (0, 0) for an empty polygon.
    const Point2D& Corner(int i) const;

    // Positive for a counter-clockwise outline; 0 below three corners.
    double SignedArea() const;
    bool IsCounterClockwise() const { return SignedArea() > 0.0; }
    // Reverses the corner order unless the outline is already counter-clockwise
    // (an outline of zero area is reversed); true when it reversed.
    bool MakeCounterClockwise();

    double CornerTurn(int i) const;
    double CornerSharpness(int i) const;

    // Every corner turns left or is flat within t (a NaN turn fails).
    bool IsConvex(double t) const;
    // No two sides cross strictly inside both; touching and overlap are fine.
    bool IsSimple() const;
    // No other corner lies strictly inside the triangle of corners i-1, i, i+1.
    bool IsEar(int i) const;

    // One pass from corner 0: drops every corner whose turn is within t of 0
    // and re-examines the index, which now holds the next corner (a corner
    // before it made flat by a later removal stays). parallel, when given,
    // holds one entry per corner and loses the same entries. Returns how many
    // corners were dropped.
    int RemoveCollinear(std::vector<int>* parallel, double t);

private:
    std::vector<Point2D> corners_;
    Point2D none_;
};

}  // namespace tarvelle
