/*
 * Builds a surface's geometry as it is read: each corner point is welded to a stored vertex within
 * tolerance or appended with the next number, and texture coordinates are welded the same way into
 * their own list. Lookups go through weld indexes that catch up lazily, with a counter recording
 * how many points each index has filed; appends keep that counter current, and a translation marks
 * the vertex index stale so the next lookup refiles everything. Outline edges are queued as packed
 * pairs of vertex numbers and move into the face-edge set only when committed, which FaceEdges and
 * TranslateSurface do first. Materials are listed once each in first-use order, and
 * currentMaterial carries over to triangles given none.
 */
#include "model/surface.h"

#include <new>

#include "model/material.h"

namespace tarvelle {

Vertex* Surface::FindOrAddVertex(const Vector3D& point)
{
    const Vector3D p = point;
    try {
        // Points appended without the index are filed first (all of them after a refine or a
        // move), so Find sees every vertex.
        SyncVertexIndex();
        const auto coords = WeldCoords(p);
        const std::int32_t found = vertexIndex_.Find(vertices, coords);
        if (found >= 0)
            return &vertices[static_cast<std::size_t>(found)];
        // At the cap the point gets no vertex and the caller receives nullptr.
        if (vertices.Size() >= MaxPoints)
            return nullptr;
        const auto number = static_cast<std::int32_t>(vertices.Size());
        Vertex& added = vertices.Append(Vertex{p, number});
        vertexIndex_.Insert(coords, number);
        // Moving the counter to the end keeps the next sync from filing this vertex a second time.
        indexedVertices_ = vertices.Size();
        return &added;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const Vertex* Surface::FindVertex(const Vector3D& point) const
{
    try {
        // If the catch-up cannot allocate, this lookup reports no vertex even when one would
        // match.
        SyncVertexIndex();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const std::int32_t found = vertexIndex_.Find(vertices, WeldCoords(point));
    return found >= 0 ? &vertices[static_cast<std::size_t>(found)] : nullptr;
}

TexCoord* Surface::FindOrAddTexCoord(const Point2D& point)
{
    const Point2D p = point;
    try {
        SyncTexCoordIndex();
        const auto coords = WeldCoords(p);
        const std::int32_t found = texCoordIndex_.Find(texCoords, coords);
        if (found >= 0)
            return &texCoords[static_cast<std::size_t>(found)];
        if (texCoords.Size() >= MaxPoints)
            return nullptr;
        const auto number = static_cast<std::int32_t>(texCoords.Size());
        TexCoord& added = texCoords.Append(TexCoord{p, number});
        texCoordIndex_.Insert(coords, number);
        indexedTexCoords_ = texCoords.Size();
        return &added;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const TexCoord* Surface::FindTexCoord(const Point2D& point) const
{
    try {
        SyncTexCoordIndex();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const std::int32_t found = texCoordIndex_.Find(texCoords, WeldCoords(point));
    return found >= 0 ? &texCoords[static_cast<std::size_t>(found)] : nullptr;
}

void Surface::SyncVertexIndex() const
{
    // Refining resets the counter to 0, so every point is filed again into the refined index.
    if (vertexIndex_.Crowded()) {
        vertexIndex_.Refine();
        indexedVertices_ = 0;
    }
    // After a translation the filed coordinates are old; clearing and refiling from 0 puts every
    // vertex under its current position.
    if (vertexIndexStale_) {
        vertexIndex_.Clear();
        indexedVertices_ = 0;
        vertexIndexStale_ = false;
    }
    for (; indexedVertices_ < vertices.Size(); ++indexedVertices_)
        vertexIndex_.Insert(WeldCoords(vertices[indexedVertices_]), static_cast<std::int32_t>(indexedVertices_));
}

// Only vertices are moved in this file, so only a refine forces the texture coordinates to be
// refiled.
void Surface::SyncTexCoordIndex() const
{
    if (texCoordIndex_.Crowded()) {
        texCoordIndex_.Refine();
        indexedTexCoords_ = 0;
    }
    for (; indexedTexCoords_ < texCoords.Size(); ++indexedTexCoords_)
        texCoordIndex_.Insert(WeldCoords(texCoords[indexedTexCoords_]), static_cast<std::int32_t>(indexedTexCoords_));
}

void Surface::UseMaterial(Material* material)
{
    // Triangles of one face group arrive with the same material: the current
    // one is already listed.
    if (material && material == currentMaterial)
        return;
    bool listed = false;
    // The list is scanned in order; with {A, B} listed and B current, UseMaterial(A) finds A, adds
    // nothing and makes A current.
    for (Material* used : materialsUsed) {
        if (used == material) {
            listed = true;
            break;
        }
    }
    if (!listed)
        materialsUsed.AddTail(material);
    currentMaterial = material;
}

Triangle* Surface::AddTriangle(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2, Material* material)
{
    Triangle triangle;
    triangle.corner[0] = FindOrAddVertex(p0);
    triangle.corner[1] = FindOrAddVertex(p1);
    triangle.corner[2] = FindOrAddVertex(p2);
    // Without a material the triangle takes the one in use, so after a triangle with M, a call
    // with null also gets M.
    if (material)
        UseMaterial(material);
    triangle.material = currentMaterial;
    // The corners are welded before this check, so a rejected triangle can still leave new
    // vertices in the list.
    if (!triangle.IsValidTriangle(GeometryTolerance) || triangles.Size() >= MaxTriangles)
        return nullptr;
    try {
        return &triangles.Append(triangle);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TexCoordTriple* Surface::AddTexCoordTriple(const Point2D& t0, const Point2D& t1, const Point2D& t2)
{
    TexCoordTriple triple;
    triple.corner[0] = FindOrAddTexCoord(t0);
    triple.corner[1] = FindOrAddTexCoord(t1);
    triple.corner[2] = FindOrAddTexCoord(t2);
    try {
        return &texCoordTriples.Append(triple);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Triangle* Surface::AddTriangleWithTexCoords(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2,
                                            const Point2D& t0, const Point2D& t1, const Point2D& t2,
                                            Material* material)
{
    Triangle* triangle = AddTriangle(p0, p1, p2, material);
    if (triangle)
        triangle->texCoords = AddTexCoordTriple(t0, t1, t2);
    return triangle;
}

Triangle* Surface::AddTriangleWithTexCoords(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2,
                                            const Point2D* t0, const Point2D* t1, const Point2D* t2,
                                            Material* material)
{
    Triangle* triangle = AddTriangle(p0, p1, p2, material);
    // Texture coordinates are added only when all three are given; otherwise this call attaches
    // none.
    if (triangle && t0 && t1 && t2)
        triangle->texCoords = AddTexCoordTriple(*t0, *t1, *t2);
    return triangle;
}

void Surface::AddFaceEdge(const Vertex* a, const Vertex* b)
{
    // Keys are kept as vertex numbers; a vertex of another surface has no
    // number here.
    for (const Vertex* v : {a, b}) {
        // Rejects a null vertex or one that is not the very object stored at its number, which a
        // vertex of another surface fails even when the number is in range.
        if (!v || v->number < 0 || static_cast<std::size_t>(v->number) >= vertices.Size() ||
            &vertices[static_cast<std::size_t>(v->number)] != v)
            return;
    }
    const EdgeKey key = MakeEdgeKey(a, b);
    try {
        // The commit reads the first number from the high 32 bits and the second from the low
        // ones; numbers 3 and 7 give (3 << 32) | 7.
        faceEdgeQueue_.push_back(PackEdgeNumbers(key.first->number, key.second->number));
    } catch (const std::bad_alloc&) {
        // Like an insertion that cannot allocate: the edge is not recorded.
    }
}

FaceEdgeSet& Surface::FaceEdges()
{
    // Pending keys are committed first, so the set returned holds every edge recorded so far.
    CommitFaceEdges();
    return faceEdges_;
}

const FaceEdgeSet& Surface::FaceEdges() const
{
    CommitFaceEdges();
    return faceEdges_;
}

void Surface::CommitFaceEdges() const
{
    if (faceEdgeQueue_.empty())
        return;
    try {
        // A fresh vertex order is built from the current coordinates for callers that bring none.
        CommitFaceEdges(VertexRanks(vertices));
    } catch (const std::bad_alloc&) {
        // The keys stay queued for the next attempt.
    }
}

void Surface::CommitFaceEdges(const VertexRanks& ranks) const
{
    if (faceEdgeQueue_.empty())
        return;
    // Ranks made for another vertex count do not fit these vertices, so the commit falls back to
    // ranks built here.
    if (ranks.Size() != vertices.Size()) {
        CommitFaceEdges();
        return;
    }
    try {
        // An empty set is filled in one pass from the whole queue.
        if (faceEdges_.Count() == 0) {
            AssignEdgeSet(faceEdges_, vertices, ranks, faceEdgeQueue_);
            return;
        }
        // Keys recorded after an earlier commit go in one by one, exactly as
        // recorded.
        for (std::uint64_t pair : faceEdgeQueue_) {
            const Vertex& first = vertices[static_cast<std::size_t>(pair >> 32)];
            const Vertex& second = vertices[static_cast<std::size_t>(pair & 0xFFFFFFFFu)];
            faceEdges_.Insert(EdgeKey{&first, &second});
        }
        // Swapping with an empty vector frees the queue's memory rather than only emptying it.
        std::vector<std::uint64_t>().swap(faceEdgeQueue_);
    } catch (const std::bad_alloc&) {
        // Out of memory: keys not yet placed are lost, as failed insertions.
    }
}

bool Surface::HasTexturedMaterial() const
{
    for (const Triangle& triangle : triangles) {
        // A texture value of 0 counts as no texture.
        if (triangle.material && triangle.material->texture != 0)
            return true;
    }
    return false;
}

void Surface::TranslateSurface(const Vector3D& offset)
{
    // Queued outline edges take their order from the coordinates they had
    // when they were recorded.
    CommitFaceEdges();
    for (Vertex& vertex : vertices)
        vertex += offset;
    // The next sync clears the index and files every vertex at its new position.
    vertexIndexStale_ = true;
}

void Surface::FlipAllTriangles()
{
    // Swapping two corners reverses each triangle's winding.
    for (Triangle& triangle : triangles)
        triangle.SwapCorners(0, 1);
}

}  // namespace tarvelle
