/*
 * Checks ReadPictureHeader, which tells from a file's first bytes whether it is a PNG, JPEG or
 * BMP, its width and height, and whether the header was read, cut short, broken or not a picture
 * at all. Test pictures come from picture_bombs and are altered in place at fixed header offsets.
 * PngWith keeps a PNG's checksum valid, so only the altered field can make it broken. One table
 * drives every case, and HeaderProblemText turns a header into the text a load warning shows.
 */
#include "formats/decode/picture_header.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/support/picture_bombs.h"

namespace tarvelle {
namespace {

// Writes value as four big-endian bytes at offset at; bytes must already reach that far.
void PutBig(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>(value >> (8 * (3 - k)) & 0xFF);
}

// A PNG header with the IHDR field at `at` changed and its checksum made good again.
std::string PngWith(std::size_t at, std::uint32_t value)
{
    std::string png = picture_bombs::BlackPng(4, 4);
    PutBig(png, at, value);
    // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is
    // stored right after them at offset 29, so any field changed at 16 to 28 stays checksum-valid.
    PutBig(png, 29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

// A JPEG whose frame header follows a metadata segment of `metadata` bytes.
std::string JpegAfterMetadata(std::size_t metadata)
{
    const std::string plain = picture_bombs::GreyJpeg(40, 24);
    std::string segment = "\xFF\xE1";
    // The segment length counts its own two bytes and is big-endian: 9000 bytes of metadata give
    // 9002, written as 0x23 then 0x2A.
    segment += static_cast<char>((metadata + 2) >> 8);
    segment += static_cast<char>((metadata + 2) & 0xFF);
    segment += std::string(metadata, 'x');
    // The segment goes right after the two-byte start marker, pushing the frame header 9004 bytes
    // further in for 9000 bytes of metadata.
    return plain.substr(0, 2) + segment + plain.substr(2);
}

struct HeaderCase {
    const char* what;
    std::string bytes;
    HeaderState state;
    PictureKind kind;
    std::int64_t width;
    std::int64_t height;
};

TEST(PictureHeader, KindSizeAndBrokenHeadersFromTheFirstBytes)
{
    // The size of a bomb is read from its first bytes without inflating it.
    const std::string pngBomb = picture_bombs::BlackPng(30000, 30000).substr(0, 64);
    const std::string jpegBomb = picture_bombs::GreyJpeg(30000, 30000).substr(0, 200);
    std::string topDown = picture_bombs::PlainBmp(3, 2, 1, 2, 3);
    // Little-endian -2 in the height field: a negative height marks top-down rows, and the
    // expected height is still 2.
    topDown[22] = static_cast<char>(0xFE);  // height -2
    topDown[23] = topDown[24] = topDown[25] = static_cast<char>(0xFF);
    std::string coreBmp = picture_bombs::PlainBmp(3, 2, 1, 2, 3).substr(0, 26);
    coreBmp[14] = 12;                    // the oldest header: 16-bit fields
    coreBmp[18] = 7, coreBmp[19] = 1;    // width 263
    coreBmp[20] = 5, coreBmp[21] = 0;    // height 5
    coreBmp[22] = 1, coreBmp[23] = 0;    // planes
    coreBmp[24] = 24, coreBmp[25] = 0;   // bits
    std::string badChecksum = picture_bombs::BlackPng(4, 4);
    // Changes a header byte without redoing the checksum, so the chunk fails its check.
    badChecksum[20] = 9;
    std::string odd = PngWith(24, 0x10030000);  // 16 bits with a palette
    std::string zeroWidthJpeg = picture_bombs::GreyJpeg(8, 8);
    zeroWidthJpeg[2 + 69 + 7] = 0, zeroWidthJpeg[2 + 69 + 8] = 0;
    std::string bmpBits = picture_bombs::PlainBmp(2, 2, 0, 0, 0);
    bmpBits[28] = 7;
    std::string bmpUnknownInfo = picture_bombs::PlainBmp(2, 2, 0, 0, 0);
    bmpUnknownInfo[14] = 41;

    const std::vector<HeaderCase> cases = {
        {"PNG bomb", pngBomb, HeaderState::Read, PictureKind::Png, 30000, 30000},
        {"JPEG bomb", jpegBomb, HeaderState::Read, PictureKind::Jpeg, 30000, 30000},
        {"strip", picture_bombs::BlackPng(16385, 1), HeaderState::Read, PictureKind::Png, 16385, 1},
        {"BMP", picture_bombs::PlainBmp(5, 3, 0, 0, 0), HeaderState::Read, PictureKind::Bmp, 5, 3},
        {"top-down BMP", topDown, HeaderState::Read, PictureKind::Bmp, 3, 2},
        {"core BMP", coreBmp, HeaderState::Read, PictureKind::Bmp, 263, 5},
        {"JPEG after metadata", JpegAfterMetadata(9000), HeaderState::Read, PictureKind::Jpeg, 40, 24},
        {"metadata cut", JpegAfterMetadata(9000).substr(0, 4096), HeaderState::Short, PictureKind::Jpeg, 0, 0},
        {"PNG cut", picture_bombs::BlackPng(4, 4).substr(0, 20), HeaderState::Short, PictureKind::Png, 0, 0},
        {"BMP cut", picture_bombs::PlainBmp(4, 4, 0, 0, 0).substr(0, 20), HeaderState::Short, PictureKind::Bmp, 0, 0},
        {"PNG checksum", badChecksum, HeaderState::Broken, PictureKind::Png, 0, 0},
        {"PNG width 0", PngWith(16, 0), HeaderState::Broken, PictureKind::Png, 0, 0},
        {"PNG height 2^31", PngWith(20, 0x80000000u), HeaderState::Broken, PictureKind::Png, 0, 0},
        {"PNG 16-bit palette", odd, HeaderState::Broken, PictureKind::Png, 0, 0},
        {"PNG other first chunk", PngWith(12, 0x69544174), HeaderState::Broken, PictureKind::Png, 0, 0},
        {"JPEG width 0", zeroWidthJpeg, HeaderState::Broken, PictureKind::Jpeg, 0, 0},
        {"JPEG data first", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6), HeaderState::Broken, PictureKind::Jpeg, 0, 0},
        {"JPEG no marker", std::string("\xFF\xD8\xFF\xE0\x00\x04xx!", 9), HeaderState::Broken, PictureKind::Jpeg, 0, 0},
        {"BMP bits", bmpBits, HeaderState::Broken, PictureKind::Bmp, 0, 0},
        {"BMP info length", bmpUnknownInfo, HeaderState::Broken, PictureKind::Bmp, 0, 0},
        {"GIF", "GIF89a\x01\x00\x01\x00", HeaderState::NotPicture, PictureKind::Other, 0, 0},
        {"text", "not a picture", HeaderState::NotPicture, PictureKind::Other, 0, 0},
        {"empty", "", HeaderState::NotPicture, PictureKind::Other, 0, 0},
    };
    // Every state other than Read is expected with width and height left at 0.
    for (const HeaderCase& c : cases) {
        const PictureHeader header = ReadPictureHeader(c.bytes);
        EXPECT_EQ(header.state, c.state) << c.what;
        EXPECT_EQ(header.kind, c.kind) << c.what;
        EXPECT_EQ(header.width, c.width) << c.what;
        EXPECT_EQ(header.height, c.height) << c.what;
        // HeaderProblemText is empty only for Read, while the problem field itself is filled only
        // for Broken: Short and NotPicture get their text from HeaderProblemText alone.
        EXPECT_EQ(HeaderProblemText(header).empty(), c.state == HeaderState::Read) << c.what;
        EXPECT_EQ(header.problem.empty(), c.state != HeaderState::Broken) << c.what;
    }
}

TEST(PictureHeader, ProblemTexts)
{
    EXPECT_EQ(HeaderProblemText(ReadPictureHeader("text")), "not a PNG, JPEG or BMP picture");
    EXPECT_EQ(HeaderProblemText(ReadPictureHeader(PngWith(16, 0))),
              "broken PNG header: its width or height is 0 or past 2^31 - 1");
    // A JPEG cut to 30 bytes is told as a header the file ends inside.
    EXPECT_EQ(HeaderProblemText(ReadPictureHeader(picture_bombs::GreyJpeg(8, 8).substr(0, 30))),
              "broken JPEG header: the file ends inside it");
}

}  // namespace
}  // namespace tarvelle
