#include "core/text/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tarvelle {
namespace {

struct Line {
    std::string text;
    int length;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << '"' << line.text << "\" (" << line.length << ')';
}

// The reading loop of the model readers.
std::vector<Line> ReadAll(LineReader& reader, int size = 4096)
{
    std::vector<Line> lines;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    while (!reader.AtEnd()) {
        const int length = reader.ReadLine(buffer.data(), size);
        lines.push_back({buffer.data(), length});
    }
    return lines;
}

std::vector<Line> ReadAll(const std::string& content, int size = 4096)
{
    LineReader reader;
    reader.OpenMemory(content.data(), content.size());
    return ReadAll(reader, size);
}

// The same results, the slow way: text-mode bytes read one at a time, with
// end of file seen only when a read finds no byte.
std::vector<Line> ReadAllByBytes(const std::string& raw, int size)
{
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    std::vector<Line> lines;
    std::size_t at = 0;
    bool atEnd = false;
    while (!atEnd) {
        std::string stored;
        while (static_cast<int>(stored.size()) < size - 1) {
            if (at == text.size()) {
                atEnd = true;
                break;
            }
            const char c = text[at++];
            if (c == '\n')
                break;
            stored += c;
        }
        const std::string cText = stored.c_str();
        lines.push_back({cText, static_cast<int>(cText.size())});
    }
    return lines;
}

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("tarvelle_line_reader_" + name)).string();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

TEST(LineReader, CallsMatchTheByteByByteLoop)
{
    struct Case {
        std::string content;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"a\nb\n", {{"a", 1}, {"b", 1}, {"", 0}}},
        {"a\nb", {{"a", 1}, {"b", 1}}},
        {"", {{"", 0}}},
        {"\n", {{"", 0}, {"", 0}}},
        {"\n\nx", {{"", 0}, {"", 0}, {"x", 1}}},
        // A carriage return before a line feed never reaches the reader.
        {"v 1 2 3\r\nf 1 2 3\r\n", {{"v 1 2 3", 7}, {"f 1 2 3", 7}, {"", 0}}},
        {"a\r\nb", {{"a", 1}, {"b", 1}}},
        // A lone one does.
        {"a\rb\n", {{"a\rb", 3}, {"", 0}}},
        {"a\r", {{"a\r", 2}}},
        {"a\r\r\n", {{"a\r", 2}, {"", 0}}},
        {"\r", {{"\r", 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.content), c.lines) << testing::PrintToString(c.content);
}

TEST(LineReader, LongLinesSplitAtTheBufferSize)
{
    const std::string x4095(4095, 'x');
    const std::string x905(905, 'x');
    EXPECT_EQ(ReadAll(std::string(5000, 'x') + "\n"),
              (std::vector<Line>{{x4095, 4095}, {x905, 905}, {"", 0}}));
    // Exactly 4095 characters: the line feed comes back as an empty line.
    EXPECT_EQ(ReadAll(x4095 + "\nb\n"), (std::vector<Line>{{x4095, 4095}, {"", 0}, {"b", 1}, {"", 0}}));
    // The end is met only by the next call.
    EXPECT_EQ(ReadAll(x4095), (std::vector<Line>{{x4095, 4095}, {"", 0}}));
    // A dropped carriage return does not count towards the limit.
    const std::string x4094(4094, 'x');
    EXPECT_EQ(ReadAll(x4094 + "\r\nb"), (std::vector<Line>{{x4094, 4094}, {"b", 1}}));
    EXPECT_EQ(ReadAll(x4095 + "\r\nb"), (std::vector<Line>{{x4095, 4095}, {"", 0}, {"b", 1}}));
}

TEST(LineReader, SmallBuffers)
{
    EXPECT_EQ(ReadAll("abcdefg\nhi\n", 4), (std::vector<Line>{{"abc", 3}, {"def", 3}, {"g", 1}, {"hi", 2}, {"", 0}}));
    EXPECT_EQ(ReadAll("ab\n", 2), (std::vector<Line>{{"a", 1}, {"b", 1}, {"", 0}, {"", 0}}));
}

TEST(LineReader, NulEndsTheTextButNotTheLine)
{
    const std::string content("ab\0cd\nef\n\0\n", 11);
    EXPECT_EQ(ReadAll(content), (std::vector<Line>{{"ab", 2}, {"ef", 2}, {"", 0}, {"", 0}}));
}

TEST(LineReader, AgreesWithByteByByteReadingOnLargeInputs)
{
    // A carriage return right at the end of the first 256 KiB block, with its
    // line feed in the next one, and random text with many of both.
    std::string content(262143, 'a');
    content += "\r\nrest\r\n";
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\r', '\n', '.', '\0'};
    for (int i = 0; i < 700000; ++i)
        content += alphabet[random() % sizeof(alphabet)];
    for (int i = 0; i < 9000; ++i)
        content += 'z';  // a line longer than the buffer
    content += "\r";
    for (const int size : {4096, 7, 2}) {
        const std::vector<Line> expected = ReadAllByBytes(content, size);
        const std::vector<Line> actual = ReadAll(content, size);
        ASSERT_EQ(actual.size(), expected.size()) << size;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "size " << size << ", line " << i;
    }
}

TEST(LineReader, ReadsFilesAndCountsLineFeeds)
{
    const std::string path = TempPath("file.obj");
    std::string content;
    for (int i = 0; i < 100000; ++i)
        content += (i % 2 ? "v 1 2 3\r\n" : "f 1 2 3\n");
    content += "last";
    WriteFile(path, content);

    LineReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.CountLines(), 100000);
    const std::vector<Line> lines = ReadAll(reader);
    ASSERT_EQ(lines.size(), 100001u);
    EXPECT_EQ(lines[0], (Line{"f 1 2 3", 7}));
    EXPECT_EQ(lines[1], (Line{"v 1 2 3", 7}));
    EXPECT_EQ(lines[100000], (Line{"last", 4}));
    EXPECT_EQ(lines, ReadAllByBytes(content, 4096));
    // Counting reads at its own offsets: the reading stays where it is.
    EXPECT_EQ(reader.CountLines(), 100000);
    EXPECT_TRUE(reader.AtEnd());
    reader.Close();
    EXPECT_TRUE(reader.AtEnd());
    std::filesystem::remove(path);
}

// The bytes read are counted from the start of the file; a file that grows
// or shrinks while it is read is told once the reading has ended.
TEST(LineReader, TellsAFileThatChangesSizeWhileItIsRead)
{
    const std::string path = TempPath("growing.obj");
    // More than one block, so that the rest is read after the change.
    const std::string content(std::size_t{1} << 19, '\n');
    const struct {
        const char* name;
        std::size_t size;  // of the file once the first line is read
        bool changed;
    } cases[] = {{"unchanged", content.size(), false},
                 {"grown", content.size() + 100, true},
                 {"shrunk", content.size() / 2 + 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, content);
        LineReader reader;
        ASSERT_TRUE(reader.Open(path.c_str()));
        EXPECT_EQ(reader.OpenedSize(), content.size());
        char line[8];
        reader.ReadLine(line, sizeof line);
        std::filesystem::resize_file(path, c.size);
        while (!reader.AtEnd())
            reader.ReadLine(line, sizeof line);
        EXPECT_EQ(reader.BytesRead(), c.size);
        EXPECT_EQ(reader.ChangedSize(), c.changed);
    }
    // Memory holds still.
    LineReader memory;
    memory.OpenMemory(content.data(), 10);
    ReadAll(memory);
    EXPECT_EQ(memory.BytesRead(), 10u);
    EXPECT_FALSE(memory.ChangedSize());
    std::filesystem::remove(path);
}

TEST(LineReader, CountLinesOfMemoryInput)
{
    LineReader reader;
    const std::string content = "a\r\nb\n\nc";
    reader.OpenMemory(content.data(), content.size());
    EXPECT_EQ(reader.CountLines(), 3);
    EXPECT_EQ(ReadAll(reader).size(), 4u);
}

TEST(LineReader, RefusesFoldersAndMissingFiles)
{
    LineReader reader;
    EXPECT_FALSE(reader.Open(std::filesystem::temp_directory_path().string().c_str()));
    EXPECT_FALSE(reader.Open(TempPath("does_not_exist").c_str()));
    EXPECT_FALSE(reader.Open(nullptr));
    EXPECT_FALSE(reader.IsOpen());
    // Nothing open: the reading loop ends at once.
    EXPECT_TRUE(reader.AtEnd());
    char buffer[8] = "junk";
    EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(reader.CountLines(), 0);
}

TEST(LineReader, MovedReaderContinuesWhereItWas)
{
    const std::string content = "one\ntwo\nthree";
    LineReader first;
    first.OpenMemory(content.data(), content.size());
    char buffer[16];
    first.ReadLine(buffer, sizeof buffer);
    LineReader second = std::move(first);
    EXPECT_TRUE(first.AtEnd());
    EXPECT_EQ(ReadAll(second), (std::vector<Line>{{"two", 3}, {"three", 5}}));
}

}  // namespace
}  // namespace tarvelle
