#pragma once
// FaceCorner: one corner of an "f" line ("v", "v/t", "v/t/n", "v//n") as the
// line parser reads it. Indices are as written: a negative one counts back
// from the last vertex or texture coordinate read, which only the reader
// knows when it applies the face.

#include <cstdint>

namespace tarvelle {

struct FaceCorner {
    int vertex = 0;    // 1-based index into the vertices, or relative (negative)
    int texCoord = 0;  // 1-based index into the texture coordinates, or relative; 0 when none
    std::uint32_t word = 0;  // where the corner's word starts in its line's text
};

}  // namespace tarvelle
