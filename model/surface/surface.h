#pragma once
// Surface: the triangle mesh of one geometry item. Every distinct point is
// stored once: vertices and texture coordinates are welded on insertion with
// GeometryTolerance (equal when every coordinate differs by at most 1e-4), so
// sameness of vertices everywhere else is a comparison of references.
//
// Vertices, texture coordinates, triangles and triples live in append-only
// sequences whose elements never move: references handed out stay valid for
// the surface's lifetime. A vertex's number is its position in `vertices`;
// add vertices only through FindOrAddVertex.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/chunked_vector.h"
#include "core/containers/indexed_list.h"
#include "geom/point2d.h"
#include "geom/vector3d.h"
#include "model/edges/edge_set.h"
#include "model/edges/edge_list.h"
#include "model/surface/tex_coord.h"
#include "model/surface/triangle.h"
#include "geom/vertex.h"
#include "model/surface/vertex_colour.h"

namespace tarvelle {

struct Material;
class VertexRanks;
struct SurfaceWeldIndexes;
struct WeldHint;
struct SurfaceExtras;

class Surface {
public:
    // The topology code numbers corner i of triangle t as 3t + i in 32 bits;
    // counts are signed 32-bit.
    static constexpr std::size_t MaxTriangles = 0xFFFFFFFFu / 3;
    static constexpr std::size_t MaxPoints = 0x7FFFFFFF;

    Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    ChunkedVector<Vertex> vertices;
    // Starts with room for one: many surfaces hold a single triangle.
    ChunkedVector<Triangle, 0> triangles;
    // Distinct edges of all triangles; filled by BuildTriangleEdges.
    EdgeList triangleEdges;
    // Each material ever made current here, once, in order of first use.
    IndexedList<Material*> materialsUsed;
    Material* currentMaterial = nullptr;

    // The welded texture coordinates, and the triples attached to triangles.
    const ChunkedVector<TexCoord>& TexCoords() const;
    const ChunkedVector<TexCoordTriple>& TexCoordTriples() const;

    // The first stored vertex within tolerance of the point, or a new vertex
    // holding it; null when memory runs out. The point is compared by value.
    // hint: WeldIndex's HintOf the point, when the caller worked it out
    // ahead.
    Vertex* FindOrAddVertex(const Vector3D& point, const WeldHint* hint = nullptr);
    // The vertex FindOrAddVertex would return for the point, or null when it
    // would add one. Never inserts, never changes anything: while the weld
    // index is current it answers from there, otherwise (after FinishEditing
    // or a translation) by a scan of the vertices in order.
    const Vertex* FindVertex(const Vector3D& point) const;
    TexCoord* FindOrAddTexCoord(const Point2D& point);
    const TexCoord* FindTexCoord(const Point2D& point) const;

    // The colour of a vertex, or null when it has none.
    const VertexColour* ColourOf(const Vertex& vertex) const;
    // Gives a vertex of this surface its colour.
    void SetVertexColour(const Vertex& vertex, const VertexColour& colour);
    // Whether some vertex has a colour.
    bool HasVertexColours() const;
    // Whether all three corners of the triangle have colours.
    bool HasCornerColours(const Triangle& triangle) const;

    // Makes the material current, appending it to materialsUsed when it is
    // not there yet.
    void UseMaterial(Material* material);

    // Welds the three points (they stay stored even if the triangle is
    // refused), makes a non-null material current, and stores the triangle
    // with the current material unless it is degenerate; null when refused.
    Triangle* AddTriangle(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2, Material* material = nullptr);
    // AddTriangle over corners already welded by FindOrAddVertex of this
    // surface (null where that ran out of memory).
    Triangle* AddWeldedTriangle(Vertex* c0, Vertex* c1, Vertex* c2, Material* material = nullptr);
    TexCoordTriple* AddTexCoordTriple(const Point2D& t0, const Point2D& t1, const Point2D& t2);
    Triangle* AddTriangleWithTexCoords(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2,
                                       const Point2D& t0, const Point2D& t1, const Point2D& t2,
                                       Material* material);
    // Attaches texture coordinates only when all three are given.
    Triangle* AddTriangleWithTexCoords(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2,
                                       const Point2D* t0, const Point2D* t1, const Point2D* t2,
                                       Material* material);

    // Records a face outline edge, unless an equal key is already recorded.
    // Keys are queued and committed in bulk; the result equals inserting them
    // one at a time into an EdgeSet. Null vertices are ignored.
    void AddFaceEdge(const Vertex* a, const Vertex* b);
    // The outline edges recorded so far, committed first.
    const EdgeList& FaceEdges();
    // The committed outline edges: all of them once the post-load analysis
    // (or FinishEditing, or CommitFaceEdges) has run since the last
    // AddFaceEdge.
    const EdgeList& FaceEdges() const;
    void CommitFaceEdges();
    bool HasQueuedFaceEdges() const;

    // Ends loading: commits the queued outline edges and drops the weld
    // indexes. Afterwards the surface holds no derived state that a const
    // method could bring up to date, so it can be read from any number of
    // threads while nothing edits it; adding points again rebuilds the
    // indexes.
    void FinishEditing();
    // Drops the weld indexes alone, giving their memory back.
    void ReleaseWeldIndexes();

    std::int32_t VertexCount() const { return static_cast<std::int32_t>(vertices.Size()); }
    std::int32_t TriangleCount() const { return static_cast<std::int32_t>(triangles.Size()); }
    std::int32_t EdgeCount() const { return triangleEdges.Count(); }

    // True when some triangle's material carries a texture.
    bool HasTexturedMaterial() const;
    // Moves every vertex by the offset.
    void TranslateSurface(const Vector3D& offset);
    // Swaps corners 0 and 1 of every triangle.
    void FlipAllTriangles();

private:
    friend void CommitFaceEdgesWithRanks(Surface& surface, const VertexRanks& ranks);
    // The one caller that knows when no stored vertex lies within tolerance
    // of a point.
    friend class FileWelder;

    // Appends a vertex holding the point without a search; it is filed when
    // a search next brings the index up to date. Null when memory runs out.
    Vertex* AppendUnsearched(const Vector3D& point);
    // FindVertex once the index has filed the vertices appended unsearched,
    // so that it answers from the index instead of scanning.
    const Vertex* FindFiledVertex(const Vector3D& point);

    SurfaceWeldIndexes& WeldIndexes();
    SurfaceExtras& Extras();
    bool ListsMaterial(Material* material);

    // The weld indexes while there are any, or null.
    SurfaceWeldIndexes* Weld() const;

    // Texture coordinates, outline edges and the weld indexes, made on first
    // use: most surfaces of a model of many small groups need none of them,
    // and only a model that is drawn records outlines.
    std::unique_ptr<SurfaceExtras> extras_;
};

}  // namespace tarvelle
