#pragma once
// DisplaySettings: what the view draws; the dialog's check boxes write the
// first three flags, the drawing code reads all five.

#include <cstdint>

#include "model/materials/colour.h"

namespace tarvelle {

// Colour of triangles without a material, and of a material before its
// library gives it one: red 200, green 100, blue 100.
inline constexpr Colour DefaultDrawColour = Colour::FromBytes(200, 100, 100);

struct DisplaySettings {
    Colour drawColour = DefaultDrawColour;
    std::uint8_t drawTriangleEdges = 0;
    std::uint8_t drawFaceEdges = 1;
    std::uint8_t drawNormals = 0;
    std::uint8_t drawPoints = 0;
    std::uint8_t drawFaces = 1;
};

}  // namespace tarvelle
