#pragma once
// VertexColour: the colour a model file gives a vertex, red, green and blue
// from 0 to 1. Most vertices have none.

namespace tarvelle {

struct VertexColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    friend bool operator==(const VertexColour&, const VertexColour&) = default;
};

}  // namespace tarvelle
