#include "formats/obj/face_triangulator.h"

#include <algorithm>

#include "formats/obj/file_welder.h"
#include "geom/polygon/ear_clip.h"
#include "geom/polygon/plane_fit.h"
#include "geom/polygon/polygon2d.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

// The face in the plane of its corners: each corner in the frame of the
// normal, moved by the centroid, without its height. For a face in a plane
// z = constant this mirrors it.
std::vector<Point2D> FlattenFace(const std::vector<const Vector3D*>& positions, const Vector3D& normal,
                                 const Vector3D& centroid)
{
    const Basis3D basis = Basis3D::FromNormal(normal);
    std::vector<Point2D> flat;
    flat.reserve(positions.size());
    for (const Vector3D* p : positions) {
        Vector3D w = *p;
        basis.TransformTranslate(w, centroid);
        flat.push_back(Point2D{w.x, w.y});
    }
    return flat;
}

}  // namespace

void FaceTriangulator::Start()
{
    positions_.clear();
    fileVertices_.clear();
    texCoords_.clear();
}

void FaceTriangulator::AddCorner(const FaceCorner& corner, std::span<const Vector3D> vertices,
                                 std::span<const Point2D> texCoords)
{
    positions_.push_back(&vertices[static_cast<std::size_t>(corner.vertex - 1)]);
    fileVertices_.push_back(static_cast<std::size_t>(corner.vertex - 1));
    if (corner.texCoord != 0)
        texCoords_.push_back(&texCoords[static_cast<std::size_t>(corner.texCoord - 1)]);
}

bool FaceTriangulator::Triangulate(std::span<const FaceCorner> corners, FileWelder& welder,
                                   std::span<const Point2D> texCoords, Surface& surface, bool recordFaceEdges)
{
    if (smallFaces_ && (corners.size() == 3 || corners.size() == 4))
        return AddSmallFace(corners, welder, texCoords, surface, recordFaceEdges);
    Start();
    const std::span<const Vector3D> vertices = welder.FileVertices();
    const int vertexCount = static_cast<int>(vertices.size());
    const int texCoordCount = static_cast<int>(texCoords.size());
    for (FaceCorner corner : corners) {
        if (CheckFaceCorner(vertexCount, texCoordCount, corner) != CornerError::None)
            return false;
        AddCorner(corner, vertices, texCoords);
    }
    Build(welder, surface, recordFaceEdges);
    return true;
}

bool FaceTriangulator::AddSmallFace(std::span<const FaceCorner> corners, FileWelder& welder,
                                    std::span<const Point2D> texCoords, Surface& surface, bool recordFaceEdges)
{
    const std::span<const Vector3D> vertices = welder.FileVertices();
    // What Build does for three or four corners, in place: the bulk of most
    // models.
    const int vertexCount = static_cast<int>(vertices.size());
    const int texCoordCount = static_cast<int>(texCoords.size());
    FaceCorner checked[4];
    bool textured = true;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        checked[k] = corners[k];
        if (CheckFaceCorner(vertexCount, texCoordCount, checked[k]) != CornerError::None)
            return false;
        textured = textured && checked[k].texCoord != 0;
    }
    const auto pointOf = [&](int k) -> const Vector3D& {
        return vertices[static_cast<std::size_t>(checked[k].vertex - 1)];
    };
    const auto weld = [&](int k) {
        return welder.Weld(surface, static_cast<std::size_t>(checked[k].vertex - 1));
    };
    const auto texCoordOf = [&](int k) { return &texCoords[static_cast<std::size_t>(checked[k].texCoord - 1)]; };
    // Per corner: its vertex, once a stored triangle tells (as known_).
    const Vertex* outline[4] = {};
    const auto store = [&](Vertex* c0, Vertex* c1, Vertex* c2, int a, int b, int c) {
        Vertex* const welded[3] = {c0, c1, c2};
        const Triangle* stored = textured ? StoreWelded(surface, welded, texCoordOf(a), texCoordOf(b), texCoordOf(c))
                                          : StoreWelded(surface, welded, nullptr, nullptr, nullptr);
        if (!stored) {
            small_.Note(pointOf(a), pointOf(b), pointOf(c));
            return;
        }
        const int at[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            if (!outline[at[k]])
                outline[at[k]] = stored->corner[k];
        }
    };
    Vertex* const first = weld(0);
    Vertex* const second = weld(1);
    Vertex* const third = weld(2);
    store(first, second, third, 0, 1, 2);
    if (corners.size() == 4) {
        // A remembered point welds to the same vertex again; welding any
        // other again adds a vertex, in corner order.
        const auto again = [&](int k, Vertex* before) {
            return before && FileWelder::Remembers(pointOf(k)) ? before : weld(k);
        };
        Vertex* const corner0 = again(0, first);
        Vertex* const corner2 = again(2, third);
        store(corner0, corner2, weld(3), 0, 2, 3);
    }
    if (!recordFaceEdges)
        return true;
    // As RecordOutline.
    const int n = static_cast<int>(corners.size());
    for (int k = 0; k < n; ++k) {
        if (!outline[k])
            outline[k] = welder.Find(surface, static_cast<std::size_t>(checked[k].vertex - 1));
    }
    for (int k = 0; k < n; ++k) {
        const Vertex* to = outline[(k + 1) % n];
        if (outline[k] && to)
            surface.AddFaceEdge(outline[k], to);
    }
    return true;
}

void FaceTriangulator::Build(FileWelder& welder, Surface& surface, bool recordFaceEdges)
{
    const int n = static_cast<int>(positions_.size());
    known_.assign(positions_.size(), nullptr);
    // Texture coordinates count only when every corner has one.
    const bool textured = static_cast<int>(texCoords_.size()) == n;

    if (n == 3) {
        AddTriangle(welder, surface, 0, 1, 2, textured);
    } else if (n == 4) {
        // Two triangles over the diagonal from the first corner.
        AddTriangle(welder, surface, 0, 1, 2, textured);
        AddTriangle(welder, surface, 0, 2, 3, textured);
    } else if (n > 4) {
        AddPolygon(welder, surface, textured);
    }

    if (recordFaceEdges)
        RecordOutline(welder, surface);
}

void FaceTriangulator::AddPolygon(FileWelder& welder, Surface& surface, bool textured)
{
    Vector3D normal;
    Vector3D centroid;
    // A face that is not flat is cut on the plane fitted to it as a flat
    // one is, unless its outline crosses itself there: then it is fanned
    // from its first corner. A flat face that crosses itself adds nothing.
    const bool flat = PlaneFit(positions_, normal, centroid, PlanarityTolerance);
    Polygon2D polygon(FlattenFace(positions_, normal, centroid));
    if (!polygon.IsSimple()) {
        if (!flat) {
            for (int i = 1; i + 1 < static_cast<int>(positions_.size()); ++i)
                AddTriangle(welder, surface, 0, i, i + 1, textured);
        }
        return;
    }
    if (polygon.MakeCounterClockwise()) {
        std::reverse(positions_.begin(), positions_.end());
        std::reverse(fileVertices_.begin(), fileVertices_.end());
        std::reverse(texCoords_.begin(), texCoords_.end());
    }
    if (!polygon.IsConvex(GeometryTolerance)) {
        for (const CornerTriple& t : EarClip(polygon))
            AddTriangle(welder, surface, t[0], t[1], t[2], textured);
        return;
    }
    // Convex: a fan around the centroid, which becomes a vertex. The
    // corners' outline vertices are left to RecordOutline's search.
    const int n = static_cast<int>(positions_.size());
    const Point2D texCentroid = textured ? Centroid(texCoords_) : Point2D{};
    // The centre of a face whose corners all have colours takes their mean.
    VertexColour mean;
    bool coloured = true;
    for (const std::size_t at : fileVertices_) {
        const VertexColour* colour = welder.ColourOf(at);
        if (!colour) {
            coloured = false;
            break;
        }
        mean.r += colour->r / static_cast<float>(n);
        mean.g += colour->g / static_cast<float>(n);
        mean.b += colour->b / static_cast<float>(n);
    }
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        Vertex* const welded[3] = {welder.Weld(surface, fileVertices_[static_cast<std::size_t>(i)]),
                                   welder.Weld(surface, fileVertices_[static_cast<std::size_t>(next)]),
                                   welder.AddPoint(surface, centroid, coloured ? &mean : nullptr)};
        const Triangle* stored = textured ? StoreWelded(surface, welded, texCoords_[i], texCoords_[next], &texCentroid)
                                          : StoreWelded(surface, welded, nullptr, nullptr, nullptr);
        if (!stored)
            small_.Note(*positions_[static_cast<std::size_t>(i)], *positions_[static_cast<std::size_t>(next)], centroid);
    }
}

void FaceTriangulator::AddTriangle(FileWelder& welder, Surface& surface, int a, int b, int c, bool textured)
{
    // Indices are clamped into the corner lists, as they are read there.
    const int last = static_cast<int>(positions_.size()) - 1;
    a = std::clamp(a, 0, last);
    b = std::clamp(b, 0, last);
    c = std::clamp(c, 0, last);
    // Each corner is welded through the memory of this file's vertices.
    const int corner[3] = {a, b, c};
    Vertex* welded[3];
    for (int k = 0; k < 3; ++k) {
        const auto at = static_cast<std::size_t>(corner[k]);
        welded[k] = welder.Weld(surface, fileVertices_[at]);
    }
    const Triangle* stored = textured ? StoreWelded(surface, welded, texCoords_[a], texCoords_[b], texCoords_[c])
                                      : StoreWelded(surface, welded, nullptr, nullptr, nullptr);
    if (!stored) {
        small_.Note(*positions_[static_cast<std::size_t>(a)], *positions_[static_cast<std::size_t>(b)],
                    *positions_[static_cast<std::size_t>(c)]);
        return;
    }
    // The first stored triangle at a corner tells its vertex.
    for (int k = 0; k < 3; ++k) {
        const std::size_t at = static_cast<std::size_t>(corner[k]);
        if (!known_[at])
            known_[at] = stored->corner[k];
    }
}

const Triangle* FaceTriangulator::StoreWelded(Surface& surface, Vertex* const (&corners)[3], const Point2D* t0,
                                               const Point2D* t1, const Point2D* t2)
{
    // As Surface::AddTriangleWithTexCoords for corners already welded.
    Triangle* const stored = surface.AddWeldedTriangle(corners[0], corners[1], corners[2]);
    if (!stored) {
        ++refused_;
        return nullptr;
    }
    ++stored_;
    if (t0 && t1 && t2)
        stored->texCoords = surface.AddTexCoordTriple(*t0, *t1, *t2);
    return stored;
}

void FaceTriangulator::RecordOutline(FileWelder& welder, Surface& surface)
{
    // The outline in its current order, not the diagonals. A corner of a
    // stored triangle is the vertex that a search answers for its point:
    // that vertex was the first within tolerance when the triangle was
    // added, and later vertices come after it. Corners of a face that gave
    // no triangle are found only where other triangles use the same points.
    const std::size_t n = positions_.size();
    found_.clear();
    for (std::size_t i = 0; i < n; ++i)
        found_.push_back(known_[i] ? known_[i] : welder.Find(surface, fileVertices_[i]));
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex* from = found_[i];
        const Vertex* to = found_[(i + 1) % n];
        if (from && to)
            surface.AddFaceEdge(from, to);
    }
}

}  // namespace tarvelle
