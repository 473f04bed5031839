#pragma once
// Texture coordinates of a surface: welded 2D points, and the per-triangle
// triples that refer to them in the triangle's corner order.

#include <cstdint>

#include "geom/point2d.h"

namespace tarvelle {

struct TexCoord : Point2D {
    std::int32_t number = 0;
};

struct TexCoordTriple {
    TexCoord* corner[3] = {nullptr, nullptr, nullptr};
};

}  // namespace tarvelle
