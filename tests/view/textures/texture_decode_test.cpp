/*
 * Tests that texture pictures decode into blocks of blue-green-red texels stored bottom row first,
 * each row padded to RowBytes(). The cases are BMPs of 8 and 32 bits, palette indices past the
 * table, transparent texels, a picture past Qt's default memory limit, and an OBJ load whose
 * texture cannot be decoded. The helpers read files from the test data folder, build small bitmap
 * files byte by byte, and read a texel back counted from the top.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <string>

#include "formats/model_load.h"
#include "view/textures/picture_decoder.h"

namespace tarvelle {
namespace {

// A file that cannot be opened fails the test, naming the file, but does not stop it.
std::string FileBytes(const std::string& name)
{
    QFile file(QString::fromStdString(std::string(TARVELLE_TEST_DATA_DIR) + "/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Texel (x, y) counted from the top-left, as blue, green, red.
QColor Texel(const TextureImage& image, int x, int y)
{
    // Rows are stored bottom first, so a top-down y maps to stored row height - 1 - y: with height
    // 2, y 0 is stored row 1.
    const std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * image.RowBytes() +
                            static_cast<std::size_t>(x) * 3;
    return QColor(p[2], p[1], p[0]);
}

// Writes the low `size` bytes of value, least significant first, as the bitmap header fields need.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int k = 0; k < size; ++k)
        bytes[at + k] = static_cast<char>(value >> (8 * k) & 0xFF);
}

// A 3 x 2 bitmap file, bottom row first, of 8 bits with a palette of two
// colours (index 1 at the top right) or of 32 bits (that colour there too).
std::string BitmapFile(int bits)
{
    // An 8-bit row of 3 one-byte indices pads to 4 bytes, and a 32-bit row of 3 pixels is 12
    // bytes. The pixels start after the 14-byte file header, the 40-byte info header and the
    // palette: at 62 for 8 bits, 54 for 32.
    const std::uint32_t paletteBytes = bits == 8 ? 2 * 4 : 0;
    const std::uint32_t rowBytes = bits == 8 ? 4 : 12;
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    std::string bytes(offset + rowBytes * 2, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The positive height of 2 makes the rows bottom up, so the second stored row is the top one.
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    Put(bytes, 10, offset, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, 3, 4);
    Put(bytes, 22, 2, 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, static_cast<std::uint32_t>(bits), 2);
    if (bits == 8) {
        Put(bytes, 46, 2, 4);  // colours used
        Put(bytes, 54, 0x0A141E, 4);  // blue 30, green 20, red 10
        Put(bytes, 58, 0xC89664, 4);  // red 200, green 150, blue 100
        // Offset plus one row is the top row, and byte 2 of it is the top-right pixel; every other
        // index stays 0.
        bytes[offset + rowBytes + 2] = 1;
    } else {
        for (std::uint32_t k = 0; k < 6; ++k)
            Put(bytes, offset + 4 * k, 0xFF0A141E, 4);
        // The top row's third 4-byte pixel, at offset + 12 + 8.
        Put(bytes, offset + rowBytes + 8, 0xFFC89664, 4);
    }
    return bytes;
}

TEST(QtTextureDecoder, BitmapsOtherThan24BitGoThroughThePictureDecoder)
{
    for (const int bits : {8, 32}) {
        const auto image = QtTextureDecoder().DecodeBmp(BitmapFile(bits));
        ASSERT_NE(image, nullptr) << bits;
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(Texel(*image, 0, 0), QColor(10, 20, 30)) << bits;
        EXPECT_EQ(Texel(*image, 2, 0), QColor(200, 150, 100)) << bits;
        EXPECT_EQ(Texel(*image, 2, 1), QColor(10, 20, 30)) << bits;
    }
    // A 24-bit file still goes through the checked reader.
    EXPECT_NE(QtTextureDecoder().DecodeBmp(FileBytes("bmp_width5_size0.bmp")), nullptr);
}

// Qt's reader keeps the short palette; shrinking the picture read past it.
TEST(QtTextureDecoder, PaletteIndicesPastTheTableAreBlackWholeOrShrunk)
{
    std::string bytes = BitmapFile(8);
    // In the 4-byte rows, bytes 0-2 and 4-6 are the six indices and 3 and 7 are padding; 200 is
    // far past the two-entry palette.
    const std::size_t pixels = 14 + 40 + 8;
    for (const std::size_t at : {0, 1, 2, 4, 5, 6})
        bytes[pixels + at] = static_cast<char>(200);
    PictureLimits shrinking;
    shrinking.side = 2;
    // Once at the default limits, keeping width 3, and once shrunk to side 2, giving width 2.
    for (const PictureLimits& limits : {PictureLimits{}, shrinking}) {
        const PictureDecoding decoding = DecodeSizedPicture(bytes, false, limits);
        ASSERT_NE(decoding.image, nullptr) << decoding.refusal.reason;
        EXPECT_EQ(decoding.image->width, std::min(3, limits.side));
        for (int y = 0; y < decoding.image->height; ++y)
            for (int x = 0; x < decoding.image->width; ++x)
                EXPECT_EQ(Texel(*decoding.image, x, y), QColor(0, 0, 0)) << limits.side << " " << x << " " << y;
    }
    // The file the fuzzer found: four colours, indices up to 255, shrunk.
    PictureLimits fuzzed;
    fuzzed.side = 48;
    const PictureDecoding decoding = DecodeSizedPicture(FileBytes("bmp_palette_index_past_table.bmp"), false, fuzzed);
    ASSERT_NE(decoding.image, nullptr) << decoding.refusal.reason;
    EXPECT_EQ(decoding.image->width, 48);
    EXPECT_EQ(decoding.image->height, 4);
}

TEST(QtTextureDecoder, TransparentTexelsKeepTheirColour)
{
    // Alpha 0 on the first pixel checks that its colour is not dropped to black when it is
    // decoded.
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(200, 10, 100, 0));
    source.setPixel(1, 0, qRgba(5, 6, 7, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "PNG"));
    const auto image = QtTextureDecoder().DecodePicture(std::string_view(png.constData(), png.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Texel(*image, 0, 0), QColor(200, 10, 100));
    EXPECT_EQ(Texel(*image, 1, 0), QColor(5, 6, 7));
}

TEST(QtTextureDecoder, PicturesAboveQtsDefaultLimitAreDecoded)
{
    // 6000 x 6000 decodes into 144 MB, past Qt's default 128 MB.
    const std::string bytes = FileBytes("view/picture_6000_square.png");
    const PictureDecoding decoding = DecodeSizedPicture(bytes, false, PictureLimits{});
    const auto& image = decoding.image;
    ASSERT_NE(image, nullptr) << decoding.refusal.reason;
    EXPECT_EQ(image->width, 6000);
    EXPECT_EQ(image->height, 6000);
    // The top-right texel, since Texel counts y from the top.
    EXPECT_EQ(Texel(*image, 5999, 0), QColor(30, 120, 210));
}

TEST(TextureWarnings, AFileThatHoldsNoPictureIsReportedOnceWithWhy)
{
    const QtTextureDecoder decoder;
    LoadRequest request;
    request.path = std::string(TARVELLE_TEST_DATA_DIR) + "/view/garbled_texture.obj";
    request.read.textures = &decoder;
    // The load itself must still succeed, with the texture failure reported as exactly one warning
    // that carries a non-empty reason.
    const LoadResult loaded = LoadModel(request);
    ASSERT_TRUE(loaded.report.Succeeded());
    ASSERT_EQ(loaded.report.warnings.size(), 1u);
    const LoadWarning& warning = loaded.report.warnings.front();
    EXPECT_EQ(warning.kind, LoadWarning::Kind::TextureNotDecoded);
    EXPECT_NE(warning.path.find("garbled_texture.png"), std::string::npos);
    EXPECT_FALSE(warning.reason.empty());
    EXPECT_NE(warning.Text().find("cannot decode texture"), std::string::npos) << warning.Text();
}

}  // namespace
}  // namespace tarvelle
