#include "formats/lines/line_block.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/line_reader.h"
#include "formats/lines/line_block_queue.h"
#include "formats/lines/line_tokens.h"
#include "formats/obj_reader.h"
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
        text += "v 1 2\nf 1 2 x\n# comment " + n + "\r\n";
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
    std::vector<int> corners;

    bool operator==(const Seen&) const = default;
};

std::vector<Seen> AllLines(const std::string& text, bool ahead, std::size_t stopAfter = static_cast<std::size_t>(-1))
{
    LineReader reader;
    reader.OpenMemory(text.data(), text.size());
    LineBlockQueue queue(reader, 2.0, ahead);
    std::vector<Seen> seen;
    std::size_t blocks = 0;
    while (const LineBlock* block = queue.Next()) {
        for (const LineBlock::Line& line : block->lines) {
            Seen s{line.length, line.kind, std::string(block->TextOf(line)), {}, {}};
            if (line.kind == LineBlock::Kind::Vertex || line.kind == LineBlock::Kind::TexCoord) {
                const std::size_t count = line.kind == LineBlock::Kind::Vertex ? 3 : 2;
                s.numbers.assign(block->numbers.begin() + line.first, block->numbers.begin() + line.first + count);
            }
            for (std::uint32_t k = 0; line.kind == LineBlock::Kind::Face && k < line.count; ++k) {
                s.corners.push_back(block->corners[line.first + k].vertex);
                s.corners.push_back(block->corners[line.first + k].texCoord);
            }
            seen.push_back(std::move(s));
        }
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
    // a face with its indices as written, a face with a bad corner.
    EXPECT_EQ(ahead[0].kind, LineBlock::Kind::Vertex);
    EXPECT_EQ(ahead[0].numbers, (std::vector<double>{0.0, 0.0, -0.0}));
    EXPECT_EQ(ahead[1].numbers, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(ahead[2].kind, LineBlock::Kind::Nothing);
    EXPECT_EQ(ahead[3].corners, (std::vector<int>{1, 0, 2, 1, 3, 0, 4, 2}));
    EXPECT_EQ(ahead[4].kind, LineBlock::Kind::Face);
    EXPECT_EQ(ahead[5].kind, LineBlock::Kind::Words);
    EXPECT_EQ(ahead[6].kind, LineBlock::Kind::Words);
}

// The quick ways through "v" and "f" lines give what the words give: the
// corners of ParseFaceCorner, the numbers of ParseNumber, or the words
// themselves when the reader is to tell a fault.
TEST(LineBlock, QuickVertexAndFaceLinesEqualTheWordByWordReading)
{
    std::mt19937 random(11);
    const char faceAlphabet[] = "0123456789//   -+x";
    const char vertexAlphabet[] = "0123456789.  -+e";
    LineBlock block;
    int taken = 0;
    for (int i = 0; i < 40000; ++i) {
        const bool face = i % 2 == 0;
        std::string text = face ? "f " : "v ";
        const char* alphabet = face ? faceAlphabet : vertexAlphabet;
        const std::size_t alphabetSize = face ? sizeof faceAlphabet - 1 : sizeof vertexAlphabet - 1;
        const int length = static_cast<int>(random() % 30);
        for (int k = 0; k < length; ++k)
            text += alphabet[random() % alphabetSize];
        block.lines.assign(1, LineBlock::Line{static_cast<int>(text.size())});
        block.text = text;
        ParseLineBlock(block, 1.0);
        const LineBlock::Line& line = block.lines[0];
        taken += line.kind != LineBlock::Kind::Words;

        std::vector<std::string_view> words;
        const int count = SplitAtSpaces(TrimSpaces(text), words);
        if (face) {
            std::vector<FaceCorner> expected;
            bool parsed = true;
            for (int w = 1; w < count && parsed; ++w) {
                FaceCorner corner;
                parsed = ParseFaceCorner(words[static_cast<std::size_t>(w)], corner) == CornerError::None;
                expected.push_back(corner);
            }
            ASSERT_EQ(line.kind, parsed ? LineBlock::Kind::Face : LineBlock::Kind::Words) << text;
            if (!parsed)
                continue;
            ASSERT_EQ(line.count, expected.size()) << text;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                EXPECT_EQ(block.corners[line.first + k].vertex, expected[k].vertex) << text;
                EXPECT_EQ(block.corners[line.first + k].texCoord, expected[k].texCoord) << text;
            }
        } else {
            double xyz[3];
            bool parsed = count == 4;
            for (int w = 1; w < count && parsed; ++w)
                parsed = ParseNumber(words[static_cast<std::size_t>(w)], xyz[w - 1]) && !std::isinf(xyz[w - 1]);
            ASSERT_EQ(line.kind, parsed ? LineBlock::Kind::Vertex : LineBlock::Kind::Words) << text;
            for (int k = 0; parsed && k < 3; ++k)
                EXPECT_EQ(std::memcmp(&block.numbers[line.first + k], &xyz[k], sizeof(double)), 0) << text;
        }
    }
    // Enough of both kinds were taken the quick way to mean something.
    EXPECT_GT(taken, 2000);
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
    ObjReader reader;
    EXPECT_EQ(reader.LoadObjFromMemory(text, "big.obj", model), ObjStatus::BadCorner);
    EXPECT_EQ(reader.StoppedAtLine(), 40001);
    EXPECT_EQ(reader.FailureReason(), "face corner \"30001\": the vertex index is outside 1 to 30000");
    ASSERT_EQ(model.items.Count(), 1);
    EXPECT_EQ(model.items.ElementAt(0)->geometry->TriangleCount(), 10000);
}

}  // namespace
}  // namespace tarvelle
