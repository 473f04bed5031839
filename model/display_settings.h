#pragma once
// DisplaySettings: what the view draws; the window's check boxes and menu
// write them, the drawing code reads them.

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
    // Faces whose corners all have vertex colours are drawn in them, blended
    // across the face; off, in their material's colour.
    std::uint8_t drawVertexColours = 1;
    // Each filled corner is lit with its vertex's normal, averaged over the
    // vertex's triangles, so a dense mesh looks smooth; off, every triangle
    // is lit flat with its own normal.
    std::uint8_t drawSmoothNormals = 0;
};

}  // namespace tarvelle
