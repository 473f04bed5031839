#include "formats/lines/line_block.h"

#include <algorithm>
#include <cmath>

#include "core/text/line_reader.h"
#include "formats/lines/line_tokens.h"
#include "geom/weld/weld_index.h"
#include "geom/vertex.h"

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

std::string_view LineBlock::WordAt(const Line& line, std::uint32_t offset) const
{
    const std::string_view rest = TextOf(line).substr(offset);
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    return rest.substr(0, end);
}

namespace {

using Fault = LineBlock::Fault;

bool AtWordEnd(const char* p, const char* end) { return p == end || IsBlank(*p); }

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

const char* SkipWord(const char* p, const char* end)
{
    while (p < end && !IsBlank(*p))
        ++p;
    return p;
}

// The number in the word at p by the full rules; p moves to the word's end.
bool TakeWholeWord(const char*& p, const char* end, double& value)
{
    const char* const word = p;
    p = SkipWord(p, end);
    return ParseNumber(std::string_view(word, static_cast<std::size_t>(p - word)), value);
}

// The number in the word at p, as ParseNumber reads the word; p moves to the
// word's end either way.
inline bool TakeNumber(const char*& p, const char* end, double& value)
{
    const char* const plainEnd = ParsePlainNumber(p, end, value);
    if (plainEnd && AtWordEnd(plainEnd, end)) {
        p = plainEnd;
        return true;
    }
    return TakeWholeWord(p, end, value);
}

// Whether [p, end) is one whole index.
bool WholeIndex(const char* p, const char* end, int& value) { return ParseIndex(p, end, value) == end; }

// The fault of the corner word [word, end), checked in the rules' order: its
// parts between "/" (an empty one after the last "/" not counted), then its
// vertex part, then its texture part. The normal part is never read.
Fault CornerFault(const char* word, const char* end, FaceCorner& corner)
{
    const char* slashes[2] = {end, end};
    int parts = 1;
    for (const char* p = word; p < end; ++p) {
        if (*p == '/') {
            if (parts <= 2)
                slashes[parts - 1] = p;
            ++parts;
        }
    }
    if (end[-1] == '/')
        --parts;
    corner = FaceCorner{};
    if (parts > 3)
        return Fault::CornerParts;
    if (!WholeIndex(word, slashes[0], corner.vertex)) {
        corner.vertex = 0;
        return Fault::VertexNotIndex;
    }
    if (parts >= 2 && slashes[0] + 1 < slashes[1] && !WholeIndex(slashes[0] + 1, slashes[1], corner.texCoord))
        return Fault::TexCoordNotIndex;
    return Fault::None;
}

// The corner word at p ("v", "v/t", "v//n", "v/t/n", a trailing "/"
// allowed); p moves to the word's end.
Fault TakeCorner(const char*& p, const char* end, FaceCorner& corner)
{
    const char* const word = p;
    corner.texCoord = 0;
    const char* q = ParseIndex(p, end, corner.vertex);
    if (q && q < end && *q == '/') {
        ++q;
        if (q < end && *q != '/' && !IsBlank(*q))
            q = ParseIndex(q, end, corner.texCoord);
        if (q && q < end && *q == '/') {
            // The normal part: anything, with one more "/" only as the
            // word's last byte.
            const char* const normal = ++q;
            q = SkipWord(q, end);
            const auto more = std::count(normal, q, '/');
            if (more > 1 || (more == 1 && q[-1] != '/'))
                q = nullptr;
        }
    }
    if (q && AtWordEnd(q, end)) {
        p = q;
        return Fault::None;
    }
    p = SkipWord(word, end);
    return CornerFault(word, p, corner);
}

// Records line's fault at the word starting at word.
void MarkFault(const LineBlock& block, LineBlock::Line& line, Fault fault, const char* word)
{
    line.fault = fault;
    line.word = static_cast<std::uint32_t>(word - (block.text.data() + line.text));
}

// The words after an "f": a Face of its corners up to the first fault, or a
// ShortFace when there are fewer than three.
void ParseFace(std::string_view afterKeyword, LineBlock& block, LineBlock::Line& line)
{
    const char* const lineText = block.text.data() + line.text;
    const std::size_t first = block.corners.size();
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    const char* faultWord = nullptr;
    Fault fault = Fault::None;
    std::size_t words = 0;
    while ((p = SkipBlanks(p, end)) < end) {
        ++words;
        if (fault != Fault::None) {
            // Only whether the face has three corners still counts.
            if (words >= 3)
                break;
            p = SkipWord(p, end);
            continue;
        }
        const char* const word = p;
        FaceCorner corner;
        fault = TakeCorner(p, end, corner);
        corner.word = static_cast<std::uint32_t>(word - lineText);
        block.corners.push_back(corner);
        if (fault != Fault::None)
            faultWord = word;
    }
    if (words < 3) {
        line.kind = LineBlock::Kind::ShortFace;
        block.corners.resize(first);
        return;
    }
    line.kind = LineBlock::Kind::Face;
    line.first = static_cast<std::uint32_t>(first);
    line.corners = static_cast<std::uint32_t>(block.corners.size() - first);
    if (fault != Fault::None)
        MarkFault(block, line, fault, faultWord);
}

// Whether a "v" line may have this many values: a position, a position and
// a weight, or a position and a colour.
bool GoodValueCount(std::uint32_t values) { return values == 3 || values == 4 || values == 6; }

// The fault of the words after a "v", in the order the rules check: the
// count of values, then a word that is no number (a colour's words excepted),
// then a coordinate too large.
void MarkVertexFault(std::string_view afterKeyword, LineBlock& block, LineBlock::Line& line)
{
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    const char* positionNotNumber = nullptr;
    const char* extraNotNumber = nullptr;  // the first after the position
    const char* tooLarge = nullptr;
    std::uint32_t values = 0;
    while ((p = SkipBlanks(p, end)) < end) {
        const char* const word = p;
        double value = 0.0;
        if (values < 6 && !positionNotNumber) {
            if (!TakeNumber(p, end, value)) {
                if (values < 3)
                    positionNotNumber = word;
                else if (!extraNotNumber)
                    extraNotNumber = word;
            } else if (values < 3 && std::isinf(value) && !tooLarge) {
                tooLarge = word;
            }
        } else {
            p = SkipWord(p, end);
        }
        ++values;
    }
    const char* const notNumber = positionNotNumber ? positionNotNumber : values != 6 ? extraNotNumber : nullptr;
    line.values = static_cast<std::uint16_t>(values);
    if (!GoodValueCount(values))
        line.fault = Fault::ValueCount;
    else if (notNumber)
        MarkFault(block, line, Fault::NotNumber, notNumber);
    else
        MarkFault(block, line, Fault::TooLarge, tooLarge);
}

// The words after a "v": the position multiplied by scale, then the colour
// of a six-value line, each part clamped to 0 to 1; or the fault. The weight
// of a four-value line is checked and dropped.
void ParseVertex(std::string_view afterKeyword, double scale, LineBlock& block, LineBlock::Line& line)
{
    line.kind = LineBlock::Kind::Vertex;
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    double values[6];
    std::uint32_t count = 0;
    // A colour part that is no number ("nan", a word) leaves the vertex
    // without a colour; the position's rules stay.
    bool colourNotNumber = false;
    while ((p = SkipBlanks(p, end)) < end) {
        if (count == 6) {
            MarkVertexFault(afterKeyword, block, line);
            return;
        }
        if (!TakeNumber(p, end, values[count])) {
            if (count < 3) {
                MarkVertexFault(afterKeyword, block, line);
                return;
            }
            colourNotNumber = true;
        } else if (count < 3 && std::isinf(values[count])) {
            MarkVertexFault(afterKeyword, block, line);
            return;
        }
        ++count;
    }
    if (!GoodValueCount(count) || (colourNotNumber && count != 6)) {
        MarkVertexFault(afterKeyword, block, line);
        return;
    }
    line.values = static_cast<std::uint16_t>(colourNotNumber ? 3 : count);
    if (scale != 1.0) {
        for (int k = 0; k < 3; ++k)
            values[k] *= scale;
    }
    line.first = static_cast<std::uint32_t>(block.numbers.size());
    block.numbers.insert(block.numbers.end(), values, values + 3);
    if (line.values == 6) {
        for (int k = 3; k < 6; ++k)
            block.numbers.push_back(std::clamp(values[k], 0.0, 1.0));
    }
    line.hint = static_cast<std::uint32_t>(block.hints.size());
    block.hints.push_back(WeldIndex<Vertex, 3>::HintOf({values[0], values[1], values[2]}));
}

// The words after a "vt": the first one or two numbers; a line without a
// first number, or with a second word that is no number, is dropped.
void ParseTexCoord(std::string_view afterKeyword, LineBlock& block, LineBlock::Line& line)
{
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    double uv[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        if ((p = SkipBlanks(p, end)) == end) {
            if (k == 0)
                return;
            break;
        }
        if (!TakeNumber(p, end, uv[k]))
            return;
    }
    line.kind = LineBlock::Kind::TexCoord;
    line.first = static_cast<std::uint32_t>(block.numbers.size());
    block.numbers.insert(block.numbers.end(), uv, uv + 2);
}

// Whether line (not empty) starts with the word keyword of one or two
// letters; then rest is what follows it.
template <std::size_t Letters>
bool HasKeyword(std::string_view line, const char (&keyword)[Letters + 1], std::string_view& rest)
{
    if (line.size() < Letters || line[0] != keyword[0] || (Letters == 2 && line[1] != keyword[1]) ||
        (line.size() > Letters && !IsBlank(line[Letters])))
        return false;
    rest = line.substr(Letters);
    return true;
}

}  // namespace

void ParseLineBlock(LineBlock& block, double scale)
{
    block.numbers.clear();
    block.corners.clear();
    block.hints.clear();
    for (LineBlock::Line& line : block.lines) {
        line.kind = LineBlock::Kind::Nothing;
        line.fault = Fault::None;
        const std::string_view trimmed = LineContent(block.TextOf(line));
        std::string_view rest;
        if (trimmed.empty() || trimmed.starts_with("vn"))
            continue;
        if (HasKeyword<1>(trimmed, "f", rest))
            ParseFace(rest, block, line);
        else if (HasKeyword<1>(trimmed, "v", rest))
            ParseVertex(rest, scale, block, line);
        else if (HasKeyword<2>(trimmed, "vt", rest))
            ParseTexCoord(rest, block, line);
        else
            line.kind = LineBlock::Kind::Words;
    }
}

}  // namespace tarvelle
