#pragma once
// The checks of a parsed face corner against what was read before it, and
// the reader's words for a corner that is wrong.

#include <string>
#include <string_view>

#include "formats/lines/face_corner.h"
#include "formats/reader_status.h"

namespace tarvelle {

enum class CornerError {
    None,
    PartCount,           // not one to three parts
    VertexNotInteger,
    VertexOutOfRange,    // outside 1 to the number of vertices read so far
    TexCoordNotInteger,  // a texture part is present but is not an integer
};

// Whether a corner that parsed names a vertex read so far. A relative index
// becomes the absolute one it counts back to; a texture index then outside
// 1..texCoordCount becomes 0, as the corner then has none.
CornerError CheckFaceCorner(int vertexCount, int texCoordCount, FaceCorner& corner);

// The absolute index of a vertex or texture index among count read so far:
// a negative one counts back from the last (-1 is the last). Outside 1..count
// when it names none of them.
inline long long AbsoluteIndex(int index, int count)
{
    return index < 0 ? static_cast<long long>(count) + 1 + index : index;
}

// The reader's status for a corner error: BadTexCoord for a bad texture
// part, BadCorner for every other error, Ok for none.
ObjStatus CornerStatus(CornerError error);

// Plain words for the error, naming the token.
std::string DescribeCornerError(CornerError error, std::string_view token, int vertexCount);

// token as it may appear in a message: control bytes shown as "?", long
// tokens cut with "...".
std::string QuoteToken(std::string_view token);

}  // namespace tarvelle
