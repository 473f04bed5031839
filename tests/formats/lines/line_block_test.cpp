#include "formats/lines/line_block.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/line_reader.h"
#include "formats/lines/line_block_queue.h"
#include "formats/lines/line_tokens.h"
#include "tests/formats/analysed_read.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

// Every kind of line, long enough for many blocks: good and faulty vertices,
// texture coordinates, faces with every corner form, groups, comments, a
// line longer than a piece, a carriage return before a feed and a NUL.
std::string MixedText(int rounds)
{
    std::string text;
    for (int i = 0; i < rounds; ++i) {
        const std::string n = std::to_string(i);
        text += "v " + n + " 0." + n + " -" + n + "e-3\n";
        text += "vt 0." + n + " 1\nvt x\n";
        text += "f 1 2/1 3//4 4/2/9\n  f  7/  \n";
        text += "v 1 2\nf 1 2 x\n# comment " + n + "\r\nv 1 2 " + n + "\r\n";
        text += "g group" + n + " more\nvn 0 0 1\n\n";
        if (i % 997 == 0)
            text += "g " + std::string(5000, 'a') + "\n" + std::string("v 1 2 3\0 4\n", 12);
    }
    return text;
}

struct Seen {
    int length;
    LineBlock::Kind kind;
    std::string text;
    std::vector<double> numbers;
    std::vector<int> corners;  // vertex and texture index of each
    LineBlock::Fault fault = LineBlock::Fault::None;
    std::string word;  // of the fault

    bool operator==(const Seen&) const = default;
};

Seen SeenOf(const LineBlock& block, const LineBlock::Line& line)
{
    Seen s{line.length, line.kind, std::string(block.TextOf(line)), {}, {}, line.fault, {}};
    if (line.fault != LineBlock::Fault::None && line.fault != LineBlock::Fault::ValueCount)
        s.word = block.FaultWord(line);
    const bool numbers = line.fault == LineBlock::Fault::None &&
                         (line.kind == LineBlock::Kind::Vertex || line.kind == LineBlock::Kind::TexCoord);
    if (numbers) {
        const std::size_t count = line.kind == LineBlock::Kind::TexCoord ? 2 : line.values == 6 ? 6 : 3;
        s.numbers.assign(block.numbers.begin() + line.first, block.numbers.begin() + line.first + count);
    }
    for (std::uint32_t k = 0; line.kind == LineBlock::Kind::Face && k < line.corners; ++k) {
        s.corners.push_back(block.corners[line.first + k].vertex);
        s.corners.push_back(block.corners[line.first + k].texCoord);
    }
    return s;
}

std::vector<Seen> AllLines(const std::string& text, bool ahead, std::size_t stopAfter = static_cast<std::size_t>(-1))
{
    LineReader reader;
    reader.OpenMemory(text.data(), text.size());
    LineBlockQueue queue(reader, 2.0, ahead);
    std::vector<Seen> seen;
    std::size_t blocks = 0;
    while (const LineBlock* block = queue.Next()) {
        for (const LineBlock::Line& line : block->lines)
            seen.push_back(SeenOf(*block, line));
        if (++blocks == stopAfter)
            break;
    }
    return seen;
}

// Blocks parsed ahead on the second thread come in file order and hold
// exactly what the classic one-line-at-a-time loop reads.
TEST(LineBlockQueue, BlocksMadeAheadEqualTheLinesReadInTurn)
{
    const std::string text = MixedText(6000);
    const std::vector<Seen> ahead = AllLines(text, true);
    EXPECT_EQ(ahead, AllLines(text, false));

    LineReader classic;
    classic.OpenMemory(text.data(), text.size());
    std::vector<int> lengths;
    char buffer[LinePieceSize];
    while (!classic.AtEnd())
        lengths.push_back(classic.ReadLine(buffer, LinePieceSize));
    ASSERT_EQ(ahead.size(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        ASSERT_EQ(ahead[i].length, lengths[i]) << "line piece " << i;
    ASSERT_GT(ahead.size(), 4 * LineBlockQueue::LinesPerBlock);

    // The first lines: a scaled vertex, a texture coordinate, a dropped one,
    // a face with its indices as written, a face of one corner, a vertex of
    // two values, a face with a bad corner, a comment, a vertex whose
    // carriage return went with its line feed, a group.
    EXPECT_EQ(ahead[0].kind, LineBlock::Kind::Vertex);
    EXPECT_EQ(ahead[0].numbers, (std::vector<double>{0.0, 0.0, -0.0}));
    EXPECT_EQ(ahead[1].numbers, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(ahead[2].kind, LineBlock::Kind::Nothing);
    EXPECT_EQ(ahead[3].corners, (std::vector<int>{1, 0, 2, 1, 3, 0, 4, 2}));
    EXPECT_EQ(ahead[4].kind, LineBlock::Kind::ShortFace);
    EXPECT_EQ(ahead[5].fault, LineBlock::Fault::ValueCount);
    EXPECT_EQ(ahead[6].fault, LineBlock::Fault::VertexNotIndex);
    EXPECT_EQ(ahead[6].word, "x");
    EXPECT_EQ(ahead[7].kind, LineBlock::Kind::Nothing);
    EXPECT_EQ(ahead[8].numbers, (std::vector<double>{2.0, 4.0, 0.0}));
    EXPECT_EQ(ahead[9].kind, LineBlock::Kind::Words);
}

Seen ParseOne(const std::string& text)
{
    LineBlock block;
    block.lines.assign(1, LineBlock::Line{static_cast<int>(text.size())});
    block.text = text;
    ParseLineBlock(block, 1.0);
    return SeenOf(block, block.lines[0]);
}

// Every "v", "vt" and "f" line is read here and nowhere else: good lines
// give their numbers and corners as written, a line with a fault gives the
// first fault the rules check for and its word, and every other keyword is
// left to the reader's words.
TEST(LineBlock, ParsesEachKindOfLineAndFindsTheFirstFault)
{
    using K = LineBlock::Kind;
    using F = LineBlock::Fault;
    const double largest = 1.7976931348623157e308;
    const struct {
        std::string text;
        K kind;
        F fault;
        std::string word;
        std::vector<double> numbers;
        std::vector<int> corners;
    } cases[] = {
        {"v 1 2 3", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"  v  1.5   -2.25e1  +3  ", K::Vertex, F::None, "", {1.5, -22.5, 3}, {}},
        // A decimal comma reads as the integer part.
        {"v 1,5 .5 5.", K::Vertex, F::None, "", {1, 0.5, 5}, {}},
        {"v 1.7976931348623157e308 -4.9e-324 -0", K::Vertex, F::None, "", {largest, -4.9e-324, -0.0}, {}},
        {"v 0.1000000000000000055511151231257827 123456789012345678901234 0.30000000000000004", K::Vertex, F::None,
         "", {0.1, 123456789012345678901234.0, 0.30000000000000004}, {}},
        {"v", K::Vertex, F::ValueCount, "", {}, {}},
        {"v 1 2", K::Vertex, F::ValueCount, "", {}, {}},
        {"v 1 2 3 4 5", K::Vertex, F::ValueCount, "", {}, {}},
        {"v 1 2 3 4 5 6 7", K::Vertex, F::ValueCount, "", {}, {}},
        {"v x 1", K::Vertex, F::ValueCount, "", {}, {}},
        // A weight is checked, then dropped; a colour follows the position,
        // each part clamped to 0 to 1.
        {"v 1 2 3 0.5", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"v 1 2 3 1e999", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"v 1 2 3 w", K::Vertex, F::NotNumber, "w", {}, {}},
        {"v 1 2 3 0.5 -0.25 2", K::Vertex, F::None, "", {1, 2, 3, 0.5, 0, 1}, {}},
        // A colour that is no number leaves the vertex without a colour.
        {"v 1 2 3 0.5 x 1", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"v 1 2 3 nan nan nan", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"v 1e999 2 3 0.5 x 1", K::Vertex, F::TooLarge, "1e999", {}, {}},
        {"v 1 2 3 0.5 x", K::Vertex, F::ValueCount, "", {}, {}},
        // Blanks separate words; a word that begins with "#" ends the line.
        {"v\t1\v2\f3\r", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"v 1.0 0.0 0.0 # corner", K::Vertex, F::None, "", {1, 0, 0}, {}},
        {"v 1 2 3\t#4 5 6", K::Vertex, F::None, "", {1, 2, 3}, {}},
        {"v 1 2 3#4", K::Vertex, F::NotNumber, "3#4", {}, {}},
        {"\tf\t1\t2 3\t# a face", K::Face, F::None, "", {}, {1, 0, 2, 0, 3, 0}},
        {"f 1 2 #3", K::ShortFace, F::None, "", {}, {}},
        {"v 1 x 2", K::Vertex, F::NotNumber, "x", {}, {}},
        {"v 1e999 1..2 0", K::Vertex, F::NotNumber, "1..2", {}, {}},
        {"v 0 -1e999 1e999", K::Vertex, F::TooLarge, "-1e999", {}, {}},
        {"vt 0.5 0.25 9", K::TexCoord, F::None, "", {0.5, 0.25}, {}},
        {"vt 1", K::TexCoord, F::None, "", {1, 0}, {}},
        {"vt", K::Nothing, F::None, "", {}, {}},
        {"vt x", K::Nothing, F::None, "", {}, {}},
        {"vt 1 y", K::Nothing, F::None, "", {}, {}},
        {"f 1 2 3", K::Face, F::None, "", {}, {1, 0, 2, 0, 3, 0}},
        {" f 1/2  3//4 5/6/7 8/ 9/10/ ", K::Face, F::None, "", {}, {1, 2, 3, 0, 5, 6, 8, 0, 9, 10}},
        // The normal part is never read; one "/" may end the word.
        {"f 1/2/x 2/3/ 3/4// 4///", K::Face, F::None, "", {}, {1, 2, 2, 3, 3, 4, 4, 0}},
        {"f -1 +2 0007 -2147483648 2147483647", K::Face, F::None, "", {},
         {-1, 0, 2, 0, 7, 0, -2147483647 - 1, 0, 2147483647, 0}},
        {"f 1/-3 2/+0 3/00000000000000000000042", K::Face, F::None, "", {}, {1, -3, 2, 0, 3, 42}},
        // Fewer than three corners are never read.
        {"f", K::ShortFace, F::None, "", {}, {}},
        {"f 1 x", K::ShortFace, F::None, "", {}, {}},
        {"f 1 2 2147483648", K::Face, F::VertexNotIndex, "2147483648", {}, {1, 0, 2, 0, 0, 0}},
        {"f 1 2 -2147483649 x", K::Face, F::VertexNotIndex, "-2147483649", {}, {1, 0, 2, 0, 0, 0}},
        {"f 1 x 3 y", K::Face, F::VertexNotIndex, "x", {}, {1, 0, 0, 0}},
        {"f x 2 3", K::Face, F::VertexNotIndex, "x", {}, {0, 0}},
        {"f /1 2 3", K::Face, F::VertexNotIndex, "/1", {}, {0, 0}},
        {"f // 2 3", K::Face, F::VertexNotIndex, "//", {}, {0, 0}},
        {"f 1/2/3/4 2 3", K::Face, F::CornerParts, "1/2/3/4", {}, {0, 0}},
        {"f 1 x/1/2/3 3", K::Face, F::CornerParts, "x/1/2/3", {}, {1, 0, 0, 0}},
        {"f 1 2 3/4/5//", K::Face, F::CornerParts, "3/4/5//", {}, {1, 0, 2, 0, 0, 0}},
        {"f 1/a 2 3", K::Face, F::TexCoordNotIndex, "1/a", {}, {1, 0}},
        {"f 1 2 3/4294967297", K::Face, F::TexCoordNotIndex, "3/4294967297", {}, {1, 0, 2, 0, 3, 0}},
        {"f 1 2 3/+", K::Face, F::TexCoordNotIndex, "3/+", {}, {1, 0, 2, 0, 3, 0}},
        {"", K::Nothing, F::None, "", {}, {}},
        {"   ", K::Nothing, F::None, "", {}, {}},
        {"# v 1", K::Nothing, F::None, "", {}, {}},
        {"vn 0 0 1", K::Nothing, F::None, "", {}, {}},
        {"vnx", K::Nothing, F::None, "", {}, {}},
        {"g name", K::Words, F::None, "", {}, {}},
        {" \f# v 1", K::Nothing, F::None, "", {}, {}},
        {"g\tname", K::Words, F::None, "", {}, {}},
        {"vp 1 2", K::Words, F::None, "", {}, {}},
        {"fo 1 2 3", K::Words, F::None, "", {}, {}},
    };
    for (const auto& c : cases) {
        const Seen seen = ParseOne(c.text);
        EXPECT_EQ(seen.kind, c.kind) << c.text;
        EXPECT_EQ(seen.fault, c.fault) << c.text;
        EXPECT_EQ(seen.word, c.word) << c.text;
        ASSERT_EQ(seen.numbers.size(), c.numbers.size()) << c.text;
        for (std::size_t k = 0; k < c.numbers.size(); ++k)
            EXPECT_EQ(std::memcmp(&seen.numbers[k], &c.numbers[k], sizeof(double)), 0) << c.text << " " << k;
        EXPECT_EQ(seen.corners, c.corners) << c.text;
    }
    // The count of values of a "v" line, for the reader's words.
    LineBlock block;
    block.text = "v 1 2 3 4 5";
    block.lines.assign(1, LineBlock::Line{static_cast<int>(block.text.size())});
    ParseLineBlock(block, 1.0);
    EXPECT_EQ(block.lines[0].values, 5u);
}

// A line longer than a piece comes in pieces, each parsed as a line of its
// own: a face cut after its third corner keeps those, a vertex cut in its
// third number keeps what the piece holds, and what follows either is left
// to the words.
TEST(LineBlock, LongLinesAreParsedPieceByPiece)
{
    const std::string text = "f 1 2 3" + std::string(LinePieceSize, ' ') + "4 5\nv 1 2 " +
                             std::string(LinePieceSize, '0') + "3\n";
    const std::vector<Seen> seen = AllLines(text, false);
    // The empty line after the last line feed is a piece too.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].corners, (std::vector<int>{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(seen[1].kind, LineBlock::Kind::Words);
    EXPECT_EQ(seen[2].numbers, (std::vector<double>{2.0, 4.0, 0.0}));
    EXPECT_EQ(seen[3].kind, LineBlock::Kind::Words);
    EXPECT_EQ(seen[4].kind, LineBlock::Kind::Nothing);
}

// A reader that stops early (a fault, a cancel) leaves the second thread
// nothing to wait for.
TEST(LineBlockQueue, StoppingAfterTheFirstBlockEndsTheSecondThread)
{
    const std::string text = MixedText(6000);
    EXPECT_EQ(AllLines(text, true, 1).size(), LineBlockQueue::LinesPerBlock);
}

// Parsed ahead, a face still sees only the vertices above it: a corner that
// names a vertex of a later block stops the load at the face's own line.
TEST(ObjReaderInBlocks, FaceNamingAVertexOfALaterBlockStopsAtItsLine)
{
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += "v " + std::to_string(i) + " " + std::to_string(i % 2) + " 0\n";
    for (int i = 1; i <= 10000; ++i)
        text += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    text += "f 1 2 30001\n";
    for (int i = 0; i < 20000; ++i)
        text += "v 0 0 " + std::to_string(i) + "\n";

    Model model;
    AnalysedRead reader;
    EXPECT_EQ(reader.LoadObjFromMemory(text, "big.obj", model), ObjStatus::BadCorner);
    EXPECT_EQ(reader.StoppedAtLine(), 40001);
    EXPECT_EQ(reader.FailureReason(), "face corner \"30001\": the vertex index is outside 1 to 30000");
    ASSERT_EQ(model.items.Count(), 1);
    EXPECT_EQ(model.items.ElementAt(0)->geometry->TriangleCount(), 10000);
}

}  // namespace
}  // namespace tarvelle
