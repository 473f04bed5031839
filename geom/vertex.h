#pragma once
// Vertex: a welded point of one surface. Its number is its insertion order in
// that surface (0, 1, 2, ...), the stable identity that edge keys use.

#include <cstdint>

#include "geom/vector3d.h"

namespace tarvelle {

struct Vertex : Vector3D {
    std::int32_t number = 0;
};

}  // namespace tarvelle
