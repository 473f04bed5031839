#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/text/line_reader.h"

namespace tarvelle {
namespace {

// A reader that starts past a prefix reads and counts as if the prefix were
// not there, for memory and for files, and its head stays readable.
TEST(LineReaderStart, ReadsAndCountsFromTheStartOffset)
{
    const std::string text = "\xEF\xBB\xBFone\ntwo\nthree";
    const std::string path = (std::filesystem::path(testing::TempDir()) / "line_reader_start.txt").string();
    std::ofstream(path, std::ios::binary) << text;

    LineReader fromMemory;
    fromMemory.OpenMemory(text.data(), text.size());
    LineReader fromFile;
    ASSERT_TRUE(fromFile.OpenDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
    for (LineReader* reader : {&fromMemory, &fromFile}) {
        char head[8];
        ASSERT_EQ(reader->ReadHead(head, 3), 3u);
        EXPECT_EQ(std::string(head, 3), "\xEF\xBB\xBF");
        reader->StartAt(3);
        EXPECT_EQ(reader->CountLines(), 2);
        char line[16];
        ASSERT_EQ(reader->ReadLine(line, sizeof line), 3);
        EXPECT_STREQ(line, "one");
        // Reading the head does not move the lines.
        EXPECT_EQ(reader->ReadHead(head, sizeof head), sizeof head);
        ASSERT_EQ(reader->ReadLine(line, sizeof line), 3);
        EXPECT_STREQ(line, "two");
    }
    // A descriptor of something other than a regular file is refused.
    LineReader folder;
    EXPECT_FALSE(folder.OpenDescriptor(open(testing::TempDir().c_str(), O_RDONLY | O_CLOEXEC)));
}

}  // namespace
}  // namespace tarvelle
