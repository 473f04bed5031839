#pragma once
// FileVertexWelds: remembers, for each vertex of the file, the vertex of the
// current surface it was welded to. Welding the same point again gives the
// same answer (the first vertex within tolerance in insertion order, and no
// vertex moves or goes while a file is read), so a point that many faces
// share is searched for once per surface instead of once per corner.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geom/vector3d.h"

namespace tarvelle {

class Surface;
struct Vertex;
struct WeldHint;

class FileVertexWelds {
public:
    // The vertex FindOrAddVertex gives for point, which is the file's vertex
    // fileIndex (0-based); null when memory runs out. hint: the point's
    // WeldHint, when the caller has it.
    Vertex* Weld(Surface& surface, std::size_t fileIndex, const Vector3D& point, const WeldHint* hint = nullptr)
    {
        if (&surface == surface_ && fileIndex < epochs_.size() && epochs_[fileIndex] == epoch_)
            return welded_[fileIndex];
        return WeldAfresh(surface, fileIndex, point, hint);
    }

    // From now on, lonely hints (no other file vertex within tolerance) let
    // the welds into surface skip the search, for the file's vertices
    // 0..fileVertices-1: a lonely vertex can only weld to its own copy, and
    // every weld into the surface is remembered as long as no other surface
    // is welded into. So this holds only for the surface welded into last,
    // if it had no vertices when the welds into it began and nothing but
    // these welds has stored points in it since (Taint), until a weld into
    // another surface or ForbidLonely. False, changing nothing, otherwise or
    // when memory runs out.
    bool AllowLonely(const Surface& surface, std::size_t fileVertices);
    // Lonely hints count no more: a vertex read since may lie within
    // tolerance of one that was lonely.
    void ForbidLonely() { lonelySurface_ = nullptr; }
    // Points were stored in the current surface without this memory: a
    // lonely vertex may lie within tolerance of them.
    void Taint()
    {
        lonelySurface_ = nullptr;
        untainted_ = false;
    }

    // Whether a weld of point is remembered: one with a coordinate that is
    // not finite welds to nothing, so each weld of it adds a vertex.
    static bool Remembers(const Vector3D& point)
    {
        return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    }

private:
    // Forgets every weld: they belong to the surface left.
    void Enter(const Surface& surface);
    Vertex* WeldAfresh(Surface& surface, std::size_t fileIndex, const Vector3D& point, const WeldHint* hint);

    const Surface* surface_ = nullptr;
    const Surface* lonelySurface_ = nullptr;
    bool untainted_ = false;  // the current surface was entered empty and holds only remembered welds
    // Entries of an older epoch belong to another surface: changing surface
    // forgets everything without touching the lists.
    std::uint32_t epoch_ = 0;
    std::vector<std::uint32_t> epochs_;  // per file vertex
    std::vector<Vertex*> welded_;        // per file vertex: its vertex in that surface
};

}  // namespace tarvelle
