#include "model/surface/surface.h"

#include <new>
#include <optional>
#include <tuple>

#include "geom/weld/weld_index.h"
#include "model/edges/edge_set_internal.h"
#include "model/materials/material.h"
#include "model/materials/used_material_index.h"
#include "model/surface/surface_internal.h"

namespace tarvelle {

// The weld indexes of a surface and how far each has filed its points.
struct SurfaceWeldIndexes {
    WeldIndex<Vertex, 3> vertices;
    std::size_t indexedVertices = 0;
    // The vertices moved since they were filed.
    bool verticesMoved = false;
    WeldIndex<TexCoord, 2> texCoords;
    std::size_t indexedTexCoords = 0;
};

// The parts of a surface that most surfaces never use: texture coordinates,
// the outline edges (queued as pairs of vertex numbers, then committed to
// their list) that only a drawn model records, and the weld indexes that only
// a surface of more than a few points needs while it is read.
struct SurfaceExtras {
    ChunkedVector<TexCoord> texCoords;
    ChunkedVector<TexCoordTriple> texCoordTriples;
    // Chunked: the queue of a model of millions of faces grows by a chunk
    // at a time, never copied as it grows (0.1 s of the 4M torus's read),
    // and a small surface's takes a few bytes.
    ChunkedVector<std::uint64_t> faceEdgeQueue;
    EdgeList faceEdges;
    // Made on the first FindOrAdd call past the scan limit, caught up there
    // with points appended since and rebuilt after a translation; null after
    // FinishEditing.
    std::unique_ptr<SurfaceWeldIndexes> weld;
    UsedMaterialIndex usedMaterials;
    // By vertex number, up to the last vertex with a colour; hasColour says
    // which entries hold one.
    std::vector<VertexColour> colours;
    std::vector<bool> hasColour;
};

namespace {

// Files the points appended since the index last looked, starting over when
// the index was refined or its points have moved.
template <class Point, std::size_t Axes>
void SyncIndex(WeldIndex<Point, Axes>& index, const ChunkedVector<Point>& points, std::size_t& indexed, bool moved)
{
    if (index.Crowded()) {
        index.Refine();
        indexed = 0;
    }
    if (moved) {
        index.Clear();
        indexed = 0;
    }
    for (; indexed < points.Size(); ++indexed)
        index.Insert(WeldCoords(points[indexed]), static_cast<std::int32_t>(indexed));
}

// The first stored point within tolerance of p, or p appended as a new one.
template <class Point, std::size_t Axes, class Coordinates>
Point* FindOrAddPoint(WeldIndex<Point, Axes>& index, ChunkedVector<Point>& points, std::size_t& indexed,
                      const Coordinates& p, const WeldHint* hint = nullptr)
{
    const auto coords = WeldCoords(p);
    const std::int32_t found = index.FindAndRemember(points, coords, hint);
    if (found >= 0)
        return &points[static_cast<std::size_t>(found)];
    if (points.Size() >= Surface::MaxPoints)
        return nullptr;
    const auto number = static_cast<std::int32_t>(points.Size());
    Point& added = points.Append(Point{p, number});
    index.Insert(coords, number, hint);
    indexed = points.Size();
    return &added;
}

// What FindOrAddPoint would return, from the index when it has filed every
// point where they are now, else by scanning the points in order; never
// changes the index.
template <class Point, std::size_t Axes, class Coordinates>
const Point* FindPoint(const WeldIndex<Point, Axes>* index, const ChunkedVector<Point>& points, const Coordinates& p)
{
    using Index = WeldIndex<Point, Axes>;
    const auto coords = WeldCoords(p);
    if (index) {
        const std::int32_t found = index->Find(points, coords);
        return found >= 0 ? &points[static_cast<std::size_t>(found)] : nullptr;
    }
    // Points with a non-finite coordinate weld to nothing.
    if (!Index::AllFinite(coords))
        return nullptr;
    for (const Point& point : points) {
        if (Index::Within(WeldCoords(point), coords))
            return &point;
    }
    return nullptr;
}

// Up to this many points a surface welds by scanning them in order, which
// gives the same answers as the index: a surface of a face or two (a model of
// many small groups) then carries no index at all.
constexpr std::size_t ScanWeldLimit = 16;

// FindOrAddPoint for a surface without a weld index.
template <class Point, class Coordinates>
Point* FindOrAddPointByScan(ChunkedVector<Point>& points, const Coordinates& p)
{
    constexpr std::size_t Axes = std::tuple_size_v<decltype(WeldCoords(p))>;
    if (const Point* found = FindPoint<Point, Axes>(nullptr, points, p))
        return &points[static_cast<std::size_t>(found->number)];
    return &points.Append(Point{p, static_cast<std::int32_t>(points.Size())});
}

// What a surface without extras answers.
const SurfaceExtras& NoExtras()
{
    static const SurfaceExtras none{};
    return none;
}

}  // namespace

Surface::Surface() = default;

Surface::~Surface() = default;

SurfaceWeldIndexes& Surface::WeldIndexes()
{
    SurfaceExtras& extras = Extras();
    if (!extras.weld)
        extras.weld = std::make_unique<SurfaceWeldIndexes>();
    return *extras.weld;
}

SurfaceWeldIndexes* Surface::Weld() const { return extras_ ? extras_->weld.get() : nullptr; }

SurfaceExtras& Surface::Extras()
{
    if (!extras_)
        extras_ = std::make_unique<SurfaceExtras>();
    return *extras_;
}

const VertexColour* Surface::ColourOf(const Vertex& vertex) const
{
    if (!extras_)
        return nullptr;
    const auto at = static_cast<std::size_t>(vertex.number);
    return at < extras_->hasColour.size() && extras_->hasColour[at] ? &extras_->colours[at] : nullptr;
}

void Surface::SetVertexColour(const Vertex& vertex, const VertexColour& colour)
{
    SurfaceExtras& extras = Extras();
    const auto at = static_cast<std::size_t>(vertex.number);
    if (at >= extras.colours.size()) {
        extras.colours.resize(at + 1);
        extras.hasColour.resize(at + 1, false);
    }
    extras.colours[at] = colour;
    extras.hasColour[at] = true;
}

bool Surface::HasVertexColours() const { return extras_ && !extras_->colours.empty(); }

bool Surface::HasCornerColours(const Triangle& triangle) const
{
    return HasVertexColours() && ColourOf(*triangle.corner[0]) && ColourOf(*triangle.corner[1]) &&
           ColourOf(*triangle.corner[2]);
}

const ChunkedVector<TexCoord>& Surface::TexCoords() const
{
    return (extras_ ? *extras_ : NoExtras()).texCoords;
}

const ChunkedVector<TexCoordTriple>& Surface::TexCoordTriples() const
{
    return (extras_ ? *extras_ : NoExtras()).texCoordTriples;
}

Vertex* Surface::FindOrAddVertex(const Vector3D& point, const WeldHint* hint)
{
    const Vector3D p = point;
    try {
        if (!Weld() && vertices.Size() < ScanWeldLimit)
            return FindOrAddPointByScan(vertices, p);
        SurfaceWeldIndexes& weld = WeldIndexes();
        SyncIndex(weld.vertices, vertices, weld.indexedVertices, weld.verticesMoved);
        weld.verticesMoved = false;
        return FindOrAddPoint(weld.vertices, vertices, weld.indexedVertices, p, hint);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Vertex* Surface::AppendUnsearched(const Vector3D& point)
{
    if (vertices.Size() >= MaxPoints)
        return nullptr;
    try {
        return &vertices.Append(Vertex{point, static_cast<std::int32_t>(vertices.Size())});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const Vertex* Surface::FindFiledVertex(const Vector3D& point)
{
    SurfaceWeldIndexes* weld = Weld();
    if (weld && !weld->verticesMoved) {
        try {
            SyncIndex(weld->vertices, vertices, weld->indexedVertices, false);
        } catch (const std::bad_alloc&) {
            // FindVertex scans instead.
        }
    }
    return FindVertex(point);
}

const Vertex* Surface::FindVertex(const Vector3D& point) const
{
    const SurfaceWeldIndexes* weld = Weld();
    const bool current = weld && !weld->verticesMoved && weld->indexedVertices == vertices.Size();
    return FindPoint(current ? &weld->vertices : nullptr, vertices, point);
}

TexCoord* Surface::FindOrAddTexCoord(const Point2D& point)
{
    const Point2D p = point;
    try {
        ChunkedVector<TexCoord>& texCoords = Extras().texCoords;
        if (!Weld() && texCoords.Size() < ScanWeldLimit)
            return FindOrAddPointByScan(texCoords, p);
        SurfaceWeldIndexes& weld = WeldIndexes();
        SyncIndex(weld.texCoords, texCoords, weld.indexedTexCoords, false);
        return FindOrAddPoint(weld.texCoords, texCoords, weld.indexedTexCoords, p);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const TexCoord* Surface::FindTexCoord(const Point2D& point) const
{
    const ChunkedVector<TexCoord>& texCoords = TexCoords();
    const SurfaceWeldIndexes* weld = Weld();
    const bool current = weld && weld->indexedTexCoords == texCoords.Size();
    return FindPoint(current ? &weld->texCoords : nullptr, texCoords, point);
}

bool Surface::ListsMaterial(Material* material)
{
    // Most surfaces use a few materials: the index is made only past them.
    if (materialsUsed.Count() > UsedMaterialIndex::ScanLimit) {
        try {
            return Extras().usedMaterials.Lists(materialsUsed, material);
        } catch (const std::bad_alloc&) {
        }
    }
    return UsedMaterialIndex::Scan(materialsUsed, material);
}

void Surface::UseMaterial(Material* material)
{
    // Triangles of one face group arrive with the same material: the current
    // one is already listed.
    if (material && material == currentMaterial)
        return;
    if (!ListsMaterial(material))
        materialsUsed.AddTail(material);
    currentMaterial = material;
}

Triangle* Surface::AddTriangle(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2, Material* material)
{
    Vertex* const c0 = FindOrAddVertex(p0);
    Vertex* const c1 = FindOrAddVertex(p1);
    Vertex* const c2 = FindOrAddVertex(p2);
    return AddWeldedTriangle(c0, c1, c2, material);
}

Triangle* Surface::AddWeldedTriangle(Vertex* c0, Vertex* c1, Vertex* c2, Material* material)
{
    Triangle triangle;
    triangle.corner[0] = c0;
    triangle.corner[1] = c1;
    triangle.corner[2] = c2;
    if (material)
        UseMaterial(material);
    triangle.material = currentMaterial;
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
        return &Extras().texCoordTriples.Append(triple);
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
    if (triangle && t0 && t1 && t2)
        triangle->texCoords = AddTexCoordTriple(*t0, *t1, *t2);
    return triangle;
}

void Surface::AddFaceEdge(const Vertex* a, const Vertex* b)
{
    // Keys are kept as vertex numbers; a vertex of another surface has no
    // number here.
    for (const Vertex* v : {a, b}) {
        if (!v || v->number < 0 || static_cast<std::size_t>(v->number) >= vertices.Size() ||
            &vertices[static_cast<std::size_t>(v->number)] != v)
            return;
    }
    const EdgeKey key = MakeEdgeKey(a, b);
    try {
        Extras().faceEdgeQueue.Append(PackEdgeNumbers(key.first->number, key.second->number));
    } catch (const std::bad_alloc&) {
        // Like an insertion that cannot allocate: the edge is not recorded.
    }
}

const EdgeList& Surface::FaceEdges()
{
    CommitFaceEdges();
    return Extras().faceEdges;
}

const EdgeList& Surface::FaceEdges() const { return (extras_ ? *extras_ : NoExtras()).faceEdges; }

bool Surface::HasQueuedFaceEdges() const { return extras_ && !extras_->faceEdgeQueue.Empty(); }

void Surface::CommitFaceEdges()
{
    if (!HasQueuedFaceEdges())
        return;
    try {
        CommitFaceEdgesWithRanks(*this, VertexRanks(vertices));
    } catch (const std::bad_alloc&) {
        // The keys stay queued for the next attempt.
    }
}

void CommitFaceEdgesWithRanks(Surface& surface, const VertexRanks& ranks)
{
    if (!surface.HasQueuedFaceEdges())
        return;
    ChunkedVector<std::uint64_t>& queue = surface.extras_->faceEdgeQueue;
    EdgeList& list = surface.extras_->faceEdges;
    const ChunkedVector<Vertex>& vertices = surface.vertices;
    if (ranks.Size() != vertices.Size()) {
        surface.CommitFaceEdges();
        return;
    }
    try {
        std::vector<std::uint64_t> pairs;
        // A large queue is taken in two halves side by side: the window waits
        // for this before its first picture of the model.
        using Recorded = ChunkedVector<std::uint64_t>;
        const Recorded& recorded = queue;
        const std::size_t half = recorded.Size() / 2;
        const auto forEachPairIn = [&](int part, auto&& visit) {
            const Recorded::const_iterator end(&recorded, part == 0 ? half : recorded.Size());
            for (Recorded::const_iterator pair(&recorded, part == 0 ? 0 : half); pair != end; ++pair)
                visit(static_cast<std::int32_t>(*pair >> 32), static_cast<std::int32_t>(*pair & 0xFFFFFFFFu));
        };
        if (list.Count() == 0 &&
            EdgePairsByRankInHalves(ranks, forEachPairIn, queue.Size() >= TwoThreadTriangles, pairs) &&
            PairsInThreadOrder(vertices, pairs)) {
            // The distinct keys in thread order are the list itself.
            if (list.AssignInThreadOrder(vertices, pairs))
                queue.Clear();
            return;
        }
        // Keys recorded after an earlier commit, or over vertices without a
        // consistent order, go in one by one, exactly as recorded.
        if (list.InsertPairs(vertices, std::vector<std::uint64_t>(queue.begin(), queue.end())))
            queue.Clear();
    } catch (const std::bad_alloc&) {
        // Out of memory: the keys stay queued for another attempt, and those
        // already placed are not placed twice.
    }
}

void Surface::FinishEditing()
{
    CommitFaceEdges();
    ReleaseWeldIndexes();
}

void Surface::ReleaseWeldIndexes()
{
    if (extras_)
        extras_->weld.reset();
}

bool Surface::HasTexturedMaterial() const
{
    for (const Triangle& triangle : triangles) {
        if (triangle.material && triangle.material->texture)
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
    if (SurfaceWeldIndexes* weld = Weld())
        weld->verticesMoved = true;
}

void Surface::FlipAllTriangles()
{
    for (Triangle& triangle : triangles)
        triangle.SwapCorners(0, 1);
}

}  // namespace tarvelle
