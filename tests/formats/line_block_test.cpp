#include "formats/line_block.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/line_reader.h"
#include "formats/line_block_queue.h"
#include "formats/obj_reader.h"
#include "model/model.h"
#include "model/surface.h"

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
