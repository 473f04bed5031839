#pragma once
// FaceCorner: one corner of an "f" line ("v", "v/t", "v/t/n", "v//n") as the
// line parser reads it, and the reader's words for a corner that is wrong.

#include <string>
#include <string_view>

#include "formats/reader_status.h"

namespace tarvelle {

struct FaceCorner {
    int vertex = 0;    // 1-based index into the vertices read so far
    int texCoord = 0;  // 1-based index into the texture coordinates; 0 when none
};

enum class CornerError {
    None,
    PartCount,           // not one to three parts
    VertexNotInteger,
    VertexOutOfRange,    // outside 1 to the number of vertices read so far
    TexCoordNotInteger,  // a texture part is present but is not an integer
};

// Whether a corner that parsed names a vertex read so far; a texture index
// outside 1..texCoordCount becomes 0, as the corner then has none.
CornerError CheckFaceCorner(int vertexCount, int texCoordCount, FaceCorner& corner);

// The reader's status for a corner error: BadTexCoord for a bad texture
// part, BadCorner for every other error, Ok for none.
ObjStatus CornerStatus(CornerError error);

// Plain words for the error, naming the token.
std::string DescribeCornerError(CornerError error, std::string_view token, int vertexCount);

// token as it may appear in a message: control bytes shown as "?", long
// tokens cut with "...".
std::string QuoteToken(std::string_view token);

}  // namespace tarvelle
