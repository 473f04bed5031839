#include "formats/line_block.h"

#include <algorithm>
#include <cmath>

#include "core/line_reader.h"
#include "formats/line_tokens.h"

namespace tarvelle {

void ReadLineBlock(LineReader& lines, std::size_t maxLines, LineBlock& block)
{
    // The text keeps its size from block to block: growing it again would
    // fill it with zeros each time.
    block.lines.clear();
    std::size_t used = 0;
    while (block.lines.size() < maxLines && !lines.AtEnd()) {
        if (block.text.size() < used + LinePieceSize)
            block.text.resize(std::max(block.text.size() * 2, used + LinePieceSize));
        LineBlock::Line line;
        line.length = lines.ReadLine(block.text.data() + used, LinePieceSize);
        line.text = static_cast<std::uint32_t>(used);
        used += static_cast<std::size_t>(line.length);
        block.lines.push_back(line);
    }
    block.reachedEnd = lines.AtEnd();
}

namespace {

// The three coordinates of a "v" line that the reader would take; false
// when it would stop there (a wrong count, a word that is no number, a
// value too large), which it then tells from the words.
bool ParseVertex(const std::vector<std::string_view>& words, int count, double scale, double (&xyz)[3])
{
    if (count != 4)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!ParseNumber(words[static_cast<std::size_t>(i + 1)], xyz[i]) || std::isinf(xyz[i]))
            return false;
    }
    if (scale != 1.0) {
        for (double& coordinate : xyz)
            coordinate *= scale;
    }
    return true;
}

}  // namespace

void ParseLineBlock(LineBlock& block, double scale)
{
    block.numbers.clear();
    block.corners.clear();
    std::vector<std::string_view> words;
    for (LineBlock::Line& line : block.lines) {
        line.kind = LineBlock::Kind::Nothing;
        const std::string_view trimmed = TrimSpaces(block.TextOf(line));
        if (trimmed.empty() || trimmed[0] == '#' || trimmed.starts_with("vn"))
            continue;
        line.kind = LineBlock::Kind::Words;
        const int count = SplitAtSpaces(trimmed, words);
        const std::string_view keyword = words[0];
        if (keyword == "v") {
            double xyz[3];
            if (ParseVertex(words, count, scale, xyz)) {
                line.kind = LineBlock::Kind::Vertex;
                line.first = static_cast<std::uint32_t>(block.numbers.size());
                block.numbers.insert(block.numbers.end(), xyz, xyz + 3);
            }
        } else if (keyword == "vt") {
            // A "vt" that the reader drops without a word is nothing.
            double uv[2] = {0.0, 0.0};
            const bool taken = count >= 2 && ParseNumber(words[1], uv[0]) && (count <= 2 || ParseNumber(words[2], uv[1]));
            line.kind = taken ? LineBlock::Kind::TexCoord : LineBlock::Kind::Nothing;
            if (taken) {
                line.first = static_cast<std::uint32_t>(block.numbers.size());
                block.numbers.insert(block.numbers.end(), uv, uv + 2);
            }
        } else if (keyword == "f") {
            const std::size_t first = block.corners.size();
            bool parsed = true;
            for (int i = 1; i < count && parsed; ++i) {
                FaceCorner corner;
                parsed = ParseFaceCorner(words[static_cast<std::size_t>(i)], corner) == CornerError::None;
                block.corners.push_back(corner);
            }
            if (parsed) {
                line.kind = LineBlock::Kind::Face;
                line.first = static_cast<std::uint32_t>(first);
                line.count = static_cast<std::uint32_t>(count - 1);
            } else {
                block.corners.resize(first);
            }
        }
    }
}

}  // namespace tarvelle
