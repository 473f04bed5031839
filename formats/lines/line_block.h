#pragma once
// LineBlock: a run of consecutive lines of a model file, read in file order
// and then parsed on its own, so that the parsing of one block can run on
// another thread while the reader applies the block before it.
//
// Parsing does only what depends on the line alone: splitting the words,
// converting the numbers of "v", "vt" and "f" lines, and the weld hints of
// the vertices. Everything that depends on what came before (vertex ranges,
// groups, materials, libraries) is left to the reader, which also reads from
// a line's words whatever parsing did not take, with the exact results of
// reading the line there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/obj/face_corner.h"
#include "geom/weld/weld_hint.h"

namespace tarvelle {

class LineReader;

struct LineBlock {
    enum class Kind : std::uint8_t {
        Nothing,    // empty, a comment, or a normal ("vn"): nothing to do
        Vertex,     // a good "v": three coordinates, scaled
        TexCoord,   // a good "vt": two numbers
        Face,       // an "f" whose corners all parsed
        Words,      // anything else, including a "v" or "f" with a fault
    };
    struct Line {
        int length = 0;  // what LineReader::ReadLine answered for this piece
        Kind kind = Kind::Nothing;
        std::uint32_t text = 0;   // Face and Words: where the text starts
        std::uint32_t first = 0;  // Vertex, TexCoord: first number; Face: first corner
        std::uint32_t count = 0;  // Face: its corners; Vertex: its weld hint
    };

    std::vector<Line> lines;
    std::string text;  // the lines' bytes, one after another, then room to spare
    std::vector<double> numbers;
    std::vector<FaceCorner> corners;
    std::vector<WeldHint> hints;  // of the vertices, worked out with the parsing
    bool reachedEnd = false;  // the input ended within this block

    std::string_view TextOf(const Line& line) const
    {
        return std::string_view(text.data() + line.text, static_cast<std::size_t>(line.length));
    }
};

// Reads up to maxLines pieces from lines into block (cleared first), as the
// loop `while (!lines.AtEnd()) lines.ReadLine(buffer, LinePieceSize)` does;
// each piece is a line of the block.
void ReadLineBlock(LineReader& lines, std::size_t maxLines, LineBlock& block);

// Parses every line of block, multiplying vertex coordinates by scale.
void ParseLineBlock(LineBlock& block, double scale);

}  // namespace tarvelle
