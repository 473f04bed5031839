#pragma once
// FaceTriangulator: turns an OBJ face of three or more corners into
// triangles of the current surface, and records its outline edges when
// asked. Three corners make one triangle, four make two over the diagonal
// from the first corner. From five on, a face is flattened to 2D on the
// plane fitted to its corners; a convex one is fanned around its centroid
// (which becomes a vertex), a concave one is cut by ear clipping. A face
// that is not flat and whose outline crosses itself on that plane is fanned
// from its first corner; a flat one that crosses itself adds no triangles
// but still counts as read.
//
// It owns the small-face shortcut, a branch of its one entry: a face of three
// or four corners is stored in place, its outline taken from the triangles it
// made, without the general path's lists. The model and its face edges are
// the same either way (tested).

#include <span>
#include <vector>

#include "formats/obj/face_corner.h"
#include "formats/obj/small_triangles.h"
#include "geom/point2d.h"
#include "geom/vector3d.h"

namespace tarvelle {

class FileWelder;
class Surface;
struct Triangle;
struct Vertex;

class FaceTriangulator {
public:
    // smallFaces false: every face takes the general path. Measured on the
    // 1M triangle torus of bench/f3d_compare/run, reading with outlines as
    // the window does (callgrind): the faces cost 1.10 G instructions on the
    // general path, 0.93 G with the shortcut (0.66 G without outlines).
    explicit FaceTriangulator(bool smallFaces = true) : smallFaces_(smallFaces) {}

    // corners: the face's corners as parsed (at least three); the welder's
    // file vertices and texCoords: everything read so far (index 1 is
    // element 0). Every point reaches the surface through the welder. False,
    // with nothing added, when a corner names a vertex not read so far; a
    // texture index that names nothing is just not taken.
    bool Triangulate(std::span<const FaceCorner> corners, FileWelder& welder, std::span<const Point2D> texCoords,
                     Surface& surface, bool recordFaceEdges);

    // Triangles the surface refused as degenerate, over every call.
    long long RefusedTriangles() const { return refused_; }
    // Triangles stored, over every call.
    long long StoredTriangles() const { return stored_; }
    // Of those, the ones only too small, by their corners as read.
    const SmallTriangles& RefusedSmall() const { return small_; }

private:
    void Start();
    void AddCorner(const FaceCorner& corner, std::span<const Vector3D> vertices, std::span<const Point2D> texCoords);
    bool AddSmallFace(std::span<const FaceCorner> corners, FileWelder& welder, std::span<const Point2D> texCoords,
                      Surface& surface, bool recordFaceEdges);
    // Adds the triangles of the corners gathered.
    void Build(FileWelder& welder, Surface& surface, bool recordFaceEdges);
    void AddPolygon(FileWelder& welder, Surface& surface, bool textured);
    // Corners a, b, c of the face.
    void AddTriangle(FileWelder& welder, Surface& surface, int a, int b, int c, bool textured);
    // Adds a triangle over corners welded by the welder, with texture
    // coordinates when all three are given; counts a refusal.
    const Triangle* StoreWelded(Surface& surface, Vertex* const (&corners)[3], const Point2D* t0, const Point2D* t1,
                                const Point2D* t2);
    void RecordOutline(FileWelder& welder, Surface& surface);

    bool smallFaces_;
    std::vector<const Vector3D*> positions_;
    std::vector<std::size_t> fileVertices_;  // per corner: its vertex's place in the file
    std::vector<const Point2D*> texCoords_;
    std::vector<const Vertex*> known_;  // per corner: its vertex, once a stored triangle tells
    std::vector<const Vertex*> found_;
    long long refused_ = 0;
    long long stored_ = 0;
    SmallTriangles small_;
};

}  // namespace tarvelle
