/*
 * Checks the BMP decoder against small files in the test data folder. The pixel block keeps each
 * row's padding bytes, and rows come out bottom-up whatever order the file used. The image-size
 * field is not used to size the buffer, and anything but a whole 24-bit bitmap, including a zero
 * width or height, gives null. The last test decodes the shipped sample and shows that a decoder
 * for BMP alone answers null for other pictures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "formats/decode/bmp_decoder.h"

namespace tarvelle {
namespace {

const std::string DataDir = TARVELLE_TEST_DATA_DIR;

std::string FileBytes(const std::string& name)
{
    std::ifstream in(DataDir + "/" + name, std::ios::binary);
    // A missing file fails the test here but still returns an empty string, so the decode checks
    // that follow see empty input.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The byte the generator wrote at position i of the pixel block.
std::uint8_t Written(std::size_t i) { return static_cast<std::uint8_t>((i * 7 + 3) & 255); }

TEST(BmpDecoder, ImageSizeZeroTakesPaddedRows)
{
    const std::string bytes = FileBytes("bmp_width5_size0.bmp");
    const auto image = DecodeBmpBytes(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 2);
    // Five pixels of three bytes make 15, and padding to a multiple of four gives 16, so two rows
    // hold 32 bytes with the padding included.
    EXPECT_EQ(image->RowBytes(), 16u);
    ASSERT_EQ(image->pixels.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(image->pixels[i], Written(i)) << i;
}

TEST(BmpDecoder, TopDownRowsAreTurnedBottomUp)
{
    const auto image = DecodeBmpBytes(FileBytes("bmp_top_down.bmp"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    ASSERT_EQ(image->pixels.size(), 24u);
    // The file's first row is the top one: it becomes the last.
    for (std::size_t row = 0; row < 3; ++row) {
        // Each row is 8 bytes (6 of pixels plus 2 of padding); image row 0 must equal the file's
        // row 2, row 1 its row 1, and row 2 its row 0.
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_EQ(image->pixels[row * 8 + k], Written((2 - row) * 8 + k)) << row << " " << k;
    }
}

TEST(BmpDecoder, HugeImageSizeFieldIsNotTrusted)
{
    const auto image = DecodeBmpBytes(FileBytes("bmp_huge_image_size.bmp"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels.size(), 16u);
}

TEST(BmpDecoder, RefusesWhatIsNotAWhole24BitBitmap)
{
    for (const char* name : {"bmp_8bit_palette.bmp", "bmp_32bit.bmp", "bmp_huge_width.bmp", "bmp_offset_past_end.bmp",
                             "bmp_rows_cut_short.bmp", "bmp_header_cut_short.bmp"})
        EXPECT_EQ(DecodeBmpBytes(FileBytes(name)), nullptr) << name;
    EXPECT_EQ(DecodeBmpBytes(""), nullptr);
}

TEST(BmpDecoder, ZeroWidthOrHeightIsRefused)
{
    std::string bytes = FileBytes("bmp_width5_size0.bmp");
    std::string noWidth = bytes;
    // Bytes 18 to 21 are the width field and 22 to 25 the height field, as little-endian 32-bit
    // values; zeroing each in turn must make the decode refuse.
    noWidth[18] = noWidth[19] = noWidth[20] = noWidth[21] = 0;
    EXPECT_EQ(DecodeBmpBytes(noWidth), nullptr);
    std::string noHeight = bytes;
    noHeight[22] = noHeight[23] = noHeight[24] = noHeight[25] = 0;
    EXPECT_EQ(DecodeBmpBytes(noHeight), nullptr);
}

TEST(BmpDecoder, SampleCheckerDecodes)
{
    std::ifstream in(std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.bmp", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto image = BmpOnlyDecoder().DecodeBmp(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    // Bottom-left cell is the light colour, stored blue, green, red.
    EXPECT_EQ(image->pixels[0], 0xB0);
    EXPECT_EQ(image->pixels[1], 0xD8);
    EXPECT_EQ(image->pixels[2], 0xE8);
    EXPECT_EQ(BmpOnlyDecoder().DecodePicture(bytes), nullptr);
}

}  // namespace
}  // namespace tarvelle
