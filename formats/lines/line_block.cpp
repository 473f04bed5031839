#include "formats/lines/line_block.h"

#include <algorithm>
#include <cmath>

#include "core/line_reader.h"
#include "formats/lines/line_tokens.h"
#include "geom/weld/weld_index.h"
#include "model/surface/vertex.h"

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

// The number in the word at p (after any spaces), as ParseNumber reads the
// word; p moves past the word. An empty word is no number.
bool TakeNumber(const char*& p, const char* end, double& value)
{
    while (p < end && *p == ' ')
        ++p;
    const char* const plainEnd = ParsePlainNumber(p, end, value);
    if (plainEnd && (plainEnd == end || *plainEnd == ' ')) {
        p = plainEnd;
        return true;
    }
    const char* const word = p;
    while (p < end && *p != ' ')
        ++p;
    return p > word && ParseNumber(std::string_view(word, static_cast<std::size_t>(p - word)), value);
}

// The three coordinates of a "v" line that the reader would take, from the
// words after the keyword; false when it would stop there (a wrong count, a
// word that is no number, a value too large), which it then tells from the
// words.
bool ParseVertex(std::string_view afterKeyword, double scale, double (&xyz)[3])
{
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    for (double& coordinate : xyz) {
        if (!TakeNumber(p, end, coordinate) || std::isinf(coordinate))
            return false;
    }
    while (p < end && *p == ' ')
        ++p;
    if (p != end)
        return false;
    if (scale != 1.0) {
        for (double& coordinate : xyz)
            coordinate *= scale;
    }
    return true;
}

// The digits at p, as ParseIndex reads them; false for none or more than nine.
bool TakeIndex(const char*& p, const char* end, int& value)
{
    const char* const limit = end - p > 10 ? p + 10 : end;
    const char* q = p;
    unsigned v = 0;
    for (; q < limit; ++q) {
        const unsigned digit = static_cast<unsigned>(*q) - '0';
        if (digit > 9)
            break;
        v = v * 10 + digit;
    }
    const auto count = q - p;
    p = q;
    value = static_cast<int>(v);
    return count > 0 && count <= 9;
}

// The corners of an "f" line written the common way: words of plain digits
// "v", "v/t", "v//n", "v/t/n" (a trailing "/" allowed) between spaces. Every
// other form (signs, long numbers, more parts, other bytes) answers false and
// goes the general way, which gives the same corners or tells the fault.
bool TakePlainCorners(std::string_view afterKeyword, std::vector<FaceCorner>& corners)
{
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    while (true) {
        while (p < end && *p == ' ')
            ++p;
        if (p == end)
            return true;
        FaceCorner corner;
        if (!TakeIndex(p, end, corner.vertex))
            return false;
        if (p < end && *p == '/') {
            ++p;
            if (p < end && *p != '/' && *p != ' ' && !TakeIndex(p, end, corner.texCoord))
                return false;
            if (p < end && *p == '/') {
                ++p;
                // The normal is never read, but digits alone keep this simple.
                int normal = 0;
                if (p < end && *p != ' ' && !TakeIndex(p, end, normal))
                    return false;
            }
        }
        if (p < end && *p != ' ')
            return false;
        corners.push_back(corner);
    }
}

// Makes line a Face of the block's corners from first on.
void MarkFace(LineBlock& block, LineBlock::Line& line, std::size_t first)
{
    line.kind = LineBlock::Kind::Face;
    line.first = static_cast<std::uint32_t>(first);
    line.count = static_cast<std::uint32_t>(block.corners.size() - first);
}

// Makes line one of kind, with values appended to the block's numbers.
template <std::size_t Count>
void MarkNumbers(LineBlock& block, LineBlock::Line& line, LineBlock::Kind kind, const double (&values)[Count])
{
    line.kind = kind;
    line.first = static_cast<std::uint32_t>(block.numbers.size());
    block.numbers.insert(block.numbers.end(), values, values + Count);
}

}  // namespace

void ParseLineBlock(LineBlock& block, double scale)
{
    block.numbers.clear();
    block.corners.clear();
    block.hints.clear();
    std::vector<std::string_view> words;
    for (LineBlock::Line& line : block.lines) {
        line.kind = LineBlock::Kind::Nothing;
        const std::string_view trimmed = TrimSpaces(block.TextOf(line));
        if (trimmed.empty() || trimmed[0] == '#' || trimmed.starts_with("vn"))
            continue;
        line.kind = LineBlock::Kind::Words;
        if (trimmed.starts_with("f ")) {
            const std::size_t first = block.corners.size();
            if (TakePlainCorners(trimmed.substr(2), block.corners)) {
                MarkFace(block, line, first);
                continue;
            }
            block.corners.resize(first);
        }
        if (trimmed.starts_with("v ")) {
            double xyz[3];
            if (ParseVertex(trimmed.substr(2), scale, xyz)) {
                MarkNumbers(block, line, LineBlock::Kind::Vertex, xyz);
                line.count = static_cast<std::uint32_t>(block.hints.size());
                block.hints.push_back(WeldIndex<Vertex, 3>::HintOf({xyz[0], xyz[1], xyz[2]}));
            }
            continue;
        }
        const int count = SplitAtSpaces(trimmed, words);
        const std::string_view keyword = words[0];
        if (keyword == "vt") {
            // A "vt" that the reader drops without a word is nothing.
            double uv[2] = {0.0, 0.0};
            const bool taken = count >= 2 && ParseNumber(words[1], uv[0]) && (count <= 2 || ParseNumber(words[2], uv[1]));
            if (taken)
                MarkNumbers(block, line, LineBlock::Kind::TexCoord, uv);
            else
                line.kind = LineBlock::Kind::Nothing;
        } else if (keyword == "f") {
            const std::size_t first = block.corners.size();
            bool parsed = true;
            for (int i = 1; i < count && parsed; ++i) {
                FaceCorner corner;
                parsed = ParseFaceCorner(words[static_cast<std::size_t>(i)], corner) == CornerError::None;
                block.corners.push_back(corner);
            }
            if (parsed)
                MarkFace(block, line, first);
            else
                block.corners.resize(first);
        }
    }
}

}  // namespace tarvelle
