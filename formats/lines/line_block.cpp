#include "formats/lines/line_block.h"

#include <algorithm>
#include <cmath>

#include "core/text/line_reader.h"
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

std::string_view LineBlock::FaultWord(const Line& line) const
{
    const std::string_view rest = TextOf(line).substr(line.word);
    return rest.substr(0, rest.find(' '));
}

namespace {

using Fault = LineBlock::Fault;

bool AtWordEnd(const char* p, const char* end) { return p == end || *p == ' '; }

const char* SkipSpaces(const char* p, const char* end)
{
    while (p < end && *p == ' ')
        ++p;
    return p;
}

const char* SkipWord(const char* p, const char* end)
{
    while (p < end && *p != ' ')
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
        if (q < end && *q != '/' && *q != ' ')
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
    const std::size_t first = block.corners.size();
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    const char* faultWord = nullptr;
    Fault fault = Fault::None;
    std::size_t words = 0;
    while ((p = SkipSpaces(p, end)) < end) {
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
    line.count = static_cast<std::uint32_t>(block.corners.size() - first);
    if (fault != Fault::None)
        MarkFault(block, line, fault, faultWord);
}

// The fault of the words after a "v", in the order the rules check: the
// count of values, then a word that is no number, then one too large.
void MarkVertexFault(std::string_view afterKeyword, LineBlock& block, LineBlock::Line& line)
{
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    const char* notNumber = nullptr;
    const char* tooLarge = nullptr;
    std::uint32_t values = 0;
    while ((p = SkipSpaces(p, end)) < end) {
        const char* const word = p;
        double value = 0.0;
        if (values < 3 && !notNumber) {
            if (!TakeNumber(p, end, value))
                notNumber = word;
            else if (std::isinf(value) && !tooLarge)
                tooLarge = word;
        } else {
            p = SkipWord(p, end);
        }
        ++values;
    }
    if (values != 3) {
        line.fault = Fault::ValueCount;
        line.count = values;
    } else if (notNumber) {
        MarkFault(block, line, Fault::NotNumber, notNumber);
    } else {
        MarkFault(block, line, Fault::TooLarge, tooLarge);
    }
}

// The words after a "v": three numbers, multiplied by scale, or the fault.
void ParseVertex(std::string_view afterKeyword, double scale, LineBlock& block, LineBlock::Line& line)
{
    line.kind = LineBlock::Kind::Vertex;
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    double xyz[3];
    for (double& coordinate : xyz) {
        p = SkipSpaces(p, end);
        if (p == end || !TakeNumber(p, end, coordinate) || std::isinf(coordinate)) {
            MarkVertexFault(afterKeyword, block, line);
            return;
        }
    }
    if (SkipSpaces(p, end) != end) {
        MarkVertexFault(afterKeyword, block, line);
        return;
    }
    if (scale != 1.0) {
        for (double& coordinate : xyz)
            coordinate *= scale;
    }
    line.first = static_cast<std::uint32_t>(block.numbers.size());
    block.numbers.insert(block.numbers.end(), xyz, xyz + 3);
    line.count = static_cast<std::uint32_t>(block.hints.size());
    block.hints.push_back(WeldIndex<Vertex, 3>::HintOf({xyz[0], xyz[1], xyz[2]}));
}

// The words after a "vt": the first one or two numbers; a line without a
// first number, or with a second word that is no number, is dropped.
void ParseTexCoord(std::string_view afterKeyword, LineBlock& block, LineBlock::Line& line)
{
    const char* p = afterKeyword.data();
    const char* const end = p + afterKeyword.size();
    double uv[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        if ((p = SkipSpaces(p, end)) == end) {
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
        (line.size() > Letters && line[Letters] != ' '))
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
        const std::string_view trimmed = TrimSpaces(block.TextOf(line));
        std::string_view rest;
        if (trimmed.empty() || trimmed[0] == '#' || trimmed.starts_with("vn"))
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
