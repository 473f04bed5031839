/*
 * Checks TextFileWriter's number formatting, its handling of large output, and how it reports
 * errors. For each value, the expected bytes come from snprintf "%0.4f". A failed open, or a write
 * that is lost, must make Create or Close return false. Each test writes into the fixture's folder
 * and reads the whole file back.
 */
#include "formats/text_file_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

#include "writer_test_support.h"

namespace tarvelle {
namespace {

using testing::WriterTest;

class TextFileWriterTest : public WriterTest {};

// The writers promise printf's "%0.4f" bytes; the values that printf rounds
// with care (ties, signed zeros, huge and non-finite values) must agree.
TEST_F(TextFileWriterTest, FixedNumbersMatchPrintf)
{
    const double values[] = {0.0,       -0.0,        1.0,       -1.5,       0.00005,  0.00015,  0.00025,
                             -0.00005,  0.12345,     0.99995,   999.99995,  1e-300,   1e20,     123456789.123456,
                             1.7976931348623157e308, -1e300, 0.2000000029802322, 0.7843137979507446,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    const std::string path = PathOf("numbers.txt");
    std::string expected;
    {
        TextFileWriter out;
        ASSERT_TRUE(out.Create(path.c_str()));
        for (const double value : values) {
            out.WriteFixed4(value);
            out.Write("\n");
            char text[512];
            // The largest double printed in full has 309 digits before the point, so 512 bytes
            // holds it with its sign, point, decimals and newline.
            std::snprintf(text, sizeof text, "%0.4f\n", value);
            expected += text;
        }
        // WriteInteger adds no separator, so the two numbers run together in the expected text.
        out.WriteInteger(-2147483648LL);
        out.WriteInteger(1234567890123LL);
        expected += "-21474836481234567890123";
        ASSERT_TRUE(out.Close());
    }
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(TextFileWriterTest, LargeOutputIsWrittenWhole)
{
    const std::string path = PathOf("large.txt");
    TextFileWriter out;
    ASSERT_TRUE(out.Create(path.c_str()));
    std::string expected;
    // The 50000 numbers with their spaces come to 288,890 bytes, and all of them must arrive in
    // order.
    for (int i = 0; i < 50000; ++i) {
        out.WriteInteger(i);
        out.Write(" ");
        expected += std::to_string(i) + " ";
    }
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(TextFileWriterTest, FailuresAreReported)
{
    TextFileWriter missingFolder;
    EXPECT_FALSE(missingFolder.Create(PathOf("no/such/folder.txt").c_str()));
    // Close after a failed Create still returns false, so callers may check only Close.
    EXPECT_FALSE(missingFolder.Close());

    TextFileWriter folder;
    // The fixture's folder is a directory, so opening it as a file must fail.
    EXPECT_FALSE(folder.Create(folder_.string().c_str()));

    // A full device accepts the open but not the bytes.
    if (std::FILE* probe = std::fopen("/dev/full", "w")) {
        std::fclose(probe);
        TextFileWriter full;
        ASSERT_TRUE(full.Create("/dev/full"));
        full.Write("lost");
        // The return of Write is not checked, so the lost bytes must show up as a failed Close.
        EXPECT_FALSE(full.Close());
    }
}

}  // namespace
}  // namespace tarvelle
