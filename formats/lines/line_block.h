#pragma once
// LineBlock: a run of consecutive lines of a model file, read in file order
// and then parsed on its own, so that the parsing of one block can run on
// another thread while the reader applies the block before it.
//
// Parsing is the only reading of "v", "vt" and "f" lines: it converts their
// numbers and corners and works out the weld hints of the vertices. A fault
// in such a line is recorded, with the offending word, for the reader to
// tell. Everything that depends on what came before (vertex ranges, groups,
// materials, libraries) is left to the reader, which also reads the words of
// every other line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lines/face_corner.h"
#include "geom/weld/weld_hint.h"

namespace tarvelle {

class LineReader;

struct LineBlock {
    enum class Kind : std::uint8_t {
        Nothing,    // empty, a comment, a normal ("vn"), or a "vt" dropped as malformed
        Vertex,     // a "v": a position, scaled, with a colour or not, or its fault
        TexCoord,   // a good "vt": two numbers
        Face,       // an "f" of three corners or more, up to its first fault
        ShortFace,  // an "f" of fewer than three corners: its corners are never read
        Words,      // any other keyword, for the reader to split
    };
    // The first fault of a "v" or "f" line, in the order the rules check.
    enum class Fault : std::uint8_t {
        None,
        ValueCount,        // "v": not three, four or six values
        NotNumber,         // "v": the word is no number
        TooLarge,          // "v": the word's coordinate is too large for a double
        CornerParts,       // "f": the corner has not one to three parts
        VertexNotIndex,    // "f": its vertex part is no integer
        TexCoordNotIndex,  // "f": its texture part is no integer; its vertex part is
    };
    struct Line {
        int length = 0;  // what LineReader::ReadLine answered for this piece
        Kind kind = Kind::Nothing;
        Fault fault = Fault::None;
        // Vertex: how many values the line has (six: a colour follows the
        // position).
        std::uint16_t values = 0;
        std::uint32_t text = 0;   // where the text starts
        // Vertex: its position in numbers, then its colour when it has one;
        // TexCoord: its two numbers; Face: its first corner in corners.
        std::uint32_t first = 0;
        // Face: its corners (with a fault, those up to the faulty one, which
        // is last).
        std::uint32_t corners = 0;
        std::uint32_t hint = 0;  // Vertex: its weld hint in hints
        std::uint32_t word = 0;  // a fault: where its word starts in the text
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
    // The word at which the line's fault was found.
    std::string_view FaultWord(const Line& line) const { return WordAt(line, line.word); }
    // The word of the line that starts at offset in its text.
    std::string_view WordAt(const Line& line, std::uint32_t offset) const;
};

// Reads up to maxLines pieces from lines into block (cleared first), as the
// loop `while (!lines.AtEnd()) lines.ReadLine(buffer, LinePieceSize)` does;
// each piece is a line of the block.
void ReadLineBlock(LineReader& lines, std::size_t maxLines, LineBlock& block);

// Parses every line of block, multiplying vertex coordinates by scale.
void ParseLineBlock(LineBlock& block, double scale);

}  // namespace tarvelle
