/*
 * Checks a parsed face corner against the vertex and texture counts read so far, rewriting
 * relative indices to absolute ones in place. CornerStatus and DescribeCornerError turn an error
 * into the reader's status and words, quoting the token through QuoteToken.
 */
#include "formats/obj/face_corner.h"

namespace tarvelle {

CornerError CheckFaceCorner(int vertexCount, int texCoordCount, FaceCorner& corner)
{
    // Example: with 10 vertices, -1 gives 10 and -10 gives 1. -11 gives 0, and an index of 0 stays
    // 0; both are out of range.
    const long long vertex = AbsoluteIndex(corner.vertex, vertexCount);
    if (vertex < 1 || vertex > vertexCount)
        return CornerError::VertexOutOfRange;
    corner.vertex = static_cast<int>(vertex);
    const long long texCoord = AbsoluteIndex(corner.texCoord, texCoordCount);
    // A bad texture index is not an error: the corner keeps its vertex and gets texCoord 0.
    corner.texCoord = texCoord < 1 || texCoord > texCoordCount ? 0 : static_cast<int>(texCoord);
    return CornerError::None;
}

ObjStatus CornerStatus(CornerError error)
{
    switch (error) {
    case CornerError::None:
        return ObjStatus::Ok;
    case CornerError::TexCoordNotInteger:
        return ObjStatus::BadTexCoord;
    // PartCount, VertexNotInteger and VertexOutOfRange all give BadCorner.
    default:
        return ObjStatus::BadCorner;
    }
}

std::string QuoteToken(std::string_view token)
{
    constexpr std::size_t Longest = 40;
    std::string quoted = "\"";
    // At most 40 bytes are kept, so a 50-byte token shows its first 40 followed by "...". Bytes of
    // 0x80 and above pass through unchanged.
    for (std::size_t i = 0; i < token.size() && i < Longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        quoted += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (token.size() > Longest)
        quoted += "...";
    quoted += '"';
    return quoted;
}

std::string DescribeCornerError(CornerError error, std::string_view token, int vertexCount)
{
    const std::string corner = "face corner " + QuoteToken(token);
    switch (error) {
    case CornerError::None:
        return {};
    case CornerError::PartCount:
        return corner + " does not have one to three parts";
    case CornerError::VertexNotInteger:
        return corner + ": the vertex index is not an integer";
    case CornerError::VertexOutOfRange:
        // With no vertices read, every index is out of range, so that case is told first. A
        // leading "-" marks an index that counts back from the last vertex.
        if (vertexCount == 0)
            return corner + ": no vertex has been read yet";
        if (token.starts_with('-'))
            return corner + ": the vertex index counts back past the first of the " + std::to_string(vertexCount) +
                   " vertices read";
        return corner + ": the vertex index is outside 1 to " + std::to_string(vertexCount);
    case CornerError::TexCoordNotInteger:
        return corner + ": the texture index is not an integer";
    }
    return {};
}

}  // namespace tarvelle
