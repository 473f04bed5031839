// Pictures that declare sizes past what a view can hold: sized from their
// headers, scaled while decoding where the decoder can, shrunk or refused
// otherwise, and never decoded whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/picture_bombs.h"
#include "view/textures/picture_decoder.h"
#include "view/textures/texture_upload.h"
#include "tests/view/view_fixture.h"

namespace tarvelle {
namespace {

// Texel (x, y) counted from the top-left, as blue, green, red.
std::vector<int> Texel(const TextureImage& image, int x, int y)
{
    const std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * image.RowBytes() +
                            static_cast<std::size_t>(x) * 3;
    return {p[0], p[1], p[2]};
}

std::string FileBytes(const std::string& name)
{
    std::ifstream in(std::string(TARVELLE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first bytes of a bomb: refused for the size they declare, before
// anything is allocated for it.
TEST(TextureBombs, ADeclaredSizeIsRefusedBeforeDecoding)
{
    const std::string limit = " pixels, larger than the 8192 x 8192 this view can hold";
    for (const auto& [file, size] : std::vector<std::pair<std::string, std::string>>{
             {"view/png_declares_30000_square.png", "is 30000 x 30000"},
             // Its size in bytes would overflow 64 bits.
             {"bmp_huge_width.bmp", "is 2147483647 x 2147483647"}}) {
        const PictureDecoding decoding = DecodeSizedPicture(FileBytes(file), true, {});
        EXPECT_EQ(decoding.image, nullptr) << file;
        EXPECT_TRUE(decoding.refusal.tooLarge) << file;
        EXPECT_EQ(decoding.refusal.reason, size + limit) << file;
    }
}

TEST(TextureBombs, RefusedOrScaledWithinTheDefaultLimits)
{
    const std::string tooLarge = " pixels, larger than the 8192 x 8192 this view can hold";
    for (const auto& [what, bytes, size] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"PNG 30000", picture_bombs::BlackPng(30000, 30000), "is 30000 x 30000"},
             {"PNG 17000", picture_bombs::BlackPng(17000, 17000), "is 17000 x 17000"}}) {
        for (const bool bitmap : {false, true}) {
            const PictureDecoding decoding = DecodeSizedPicture(bytes, bitmap, PictureLimits{});
            EXPECT_EQ(decoding.image, nullptr) << what;
            EXPECT_TRUE(decoding.refusal.tooLarge) << what;
            EXPECT_EQ(decoding.refusal.reason, size + tooLarge) << what;
        }
    }

    // Decoded at a quarter while decoding: 7500 pixels a side, all grey.
    const PictureDecoding jpeg = DecodeSizedPicture(picture_bombs::GreyJpeg(30000, 30000), false, PictureLimits{});
    ASSERT_NE(jpeg.image, nullptr) << jpeg.refusal.reason;
    EXPECT_EQ(jpeg.image->width, 7500);
    EXPECT_EQ(jpeg.image->height, 7500);
    EXPECT_EQ(Texel(*jpeg.image, 7499, 7499), (std::vector<int>{128, 128, 128}));

    // Small enough to decode whole, then shrunk to the side.
    const PictureDecoding strip = DecodeSizedPicture(picture_bombs::BlackPng(16385, 1), false, PictureLimits{});
    ASSERT_NE(strip.image, nullptr) << strip.refusal.reason;
    EXPECT_EQ(strip.image->width, 8192);
    EXPECT_EQ(strip.image->height, 1);
    EXPECT_EQ(strip.image->pixels.size(), strip.image->RowBytes());
}

TEST(TextureBombs, SmallerLimitsShrinkKeepingTheTopAtTheTop)
{
    PictureLimits limits;
    limits.side = 64;
    limits.bytes = 64 * 64 * DecodedPixelBytes;

    // A bitmap read by our own reader: its top row is red, the rest blue.
    std::string bmp = picture_bombs::PlainBmp(100, 20, 255, 0, 0);
    const std::size_t rowBytes = 300;
    for (std::size_t x = 0; x < 100; ++x)
        bmp[54 + 19 * rowBytes + x * 3] = 0, bmp[54 + 19 * rowBytes + x * 3 + 2] = static_cast<char>(255);
    const PictureDecoding shrunk = DecodeSizedPicture(bmp, true, limits);
    ASSERT_NE(shrunk.image, nullptr) << shrunk.refusal.reason;
    EXPECT_EQ(shrunk.image->width, 64);
    EXPECT_EQ(shrunk.image->height, 20);
    // Smooth scaling may round a channel by one.
    const std::vector<int> top = Texel(*shrunk.image, 10, 0);
    const std::vector<int> bottom = Texel(*shrunk.image, 10, 19);
    EXPECT_TRUE(top[0] < 5 && top[2] > 250) << top[0] << " " << top[2];
    EXPECT_TRUE(bottom[0] > 250 && bottom[2] < 5) << bottom[0] << " " << bottom[2];

    // Through Qt's reader: shrunk after decoding, or refused past the budget.
    const PictureDecoding png = DecodeSizedPicture(picture_bombs::BlackPng(100, 30), false, limits);
    ASSERT_NE(png.image, nullptr) << png.refusal.reason;
    EXPECT_EQ(png.image->width, 64);
    EXPECT_EQ(png.image->height, 30);
    const PictureDecoding refused = DecodeSizedPicture(picture_bombs::BlackPng(100, 100), false, limits);
    EXPECT_EQ(refused.image, nullptr);
    EXPECT_EQ(refused.refusal.reason, "is 100 x 100 pixels, larger than the 64 x 64 this view can hold");
    // A JPEG past the side is decoded at an eighth that fits.
    const PictureDecoding jpeg = DecodeSizedPicture(picture_bombs::GreyJpeg(400, 100), false, limits);
    ASSERT_NE(jpeg.image, nullptr) << jpeg.refusal.reason;
    EXPECT_EQ(jpeg.image->width, 50);
    EXPECT_EQ(jpeg.image->height, 12);
}

TEST(TextureBombs, BrokenHeadersAreRefusedForWhatIsBroken)
{
    std::string png = picture_bombs::BlackPng(4, 4);
    png[20] = 1;  // the checksum no longer holds
    for (const bool bitmap : {false, true}) {
        const PictureDecoding decoding = DecodeSizedPicture(png, bitmap, PictureLimits{});
        EXPECT_EQ(decoding.image, nullptr);
        EXPECT_FALSE(decoding.refusal.tooLarge);
        EXPECT_EQ(decoding.refusal.reason, "broken PNG header: its header's checksum is wrong");
    }
    const PictureDecoding cut = DecodeSizedPicture(picture_bombs::PlainBmp(4, 4, 0, 0, 0).substr(0, 20), true, {});
    EXPECT_EQ(cut.image, nullptr);
    EXPECT_EQ(cut.refusal.reason, "broken BMP header: the file ends inside it");
}

TEST(Upload, GluScalingIsGuardedAgainstIntOverflow)
{
    struct Case {
        std::int64_t width;
        std::int64_t height;
        bool holds;
    };
    for (const Case& c : std::vector<Case>{{16385, 2, true},
                                           {16384, 16384, true},
                                           {30000, 30000, false},
                                           {17000, 17000, true},
                                           {18918, 18918, true},
                                           {18919, 18919, false},
                                           {std::int64_t{1} << 31, 1, false},
                                           {0, 5, false}}) {
        EXPECT_EQ(GluScaleHolds(c.width, c.height), c.holds) << c.width << " x " << c.height;
    }
    // Such a block is turned away before a byte of it is read.
    const auto view = MakeCurrentView();
    const std::uint8_t pixel[4] = {};
    EXPECT_EQ(Upload(pixel, 30000, 30000, 0), 0u);
    EXPECT_EQ(Upload(pixel, 20000, 30000, 1), 0u);
}

}  // namespace
}  // namespace tarvelle
