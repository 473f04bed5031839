#pragma once
// FileVertexWelds: remembers, for each vertex of the file, the vertex of the
// current surface it was welded to. Welding the same point again gives the
// same answer (the first vertex within tolerance in insertion order, and no
// vertex moves or goes while a file is read), so a point that many faces
// share is searched for once per surface instead of once per corner.
// A point with a coordinate that is not finite is never remembered: it is
// within tolerance of nothing, so each weld adds a vertex of its own.

#include <cstdint>
#include <vector>

#include "geom/vector3d.h"

namespace tarvelle {

class Surface;
struct Vertex;

class FileVertexWelds {
public:
    // The vertex FindOrAddVertex gives for point, which is the file's vertex
    // fileIndex (0-based); null when memory runs out.
    Vertex* Weld(Surface& surface, std::size_t fileIndex, const Vector3D& point);

private:
    const Surface* surface_ = nullptr;
    // Entries of an older epoch belong to another surface: changing surface
    // forgets everything without touching the lists.
    std::uint32_t epoch_ = 0;
    std::vector<std::uint32_t> epochs_;  // per file vertex
    std::vector<std::int32_t> numbers_;  // per file vertex: the welded vertex's number
};

}  // namespace tarvelle
