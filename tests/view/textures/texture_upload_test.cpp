#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "view/gl/gl_headers.h"
#include "view/textures/block_shrink.h"
#include "view/textures/picture_decoder.h"
#include "view/textures/texture_upload.h"
#include "tests/view/view_fixture.h"

namespace tarvelle {
namespace {

const std::string DataDir = TARVELLE_TEST_DATA_DIR;

GLint LevelParameter(GLuint name, GLenum parameter)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

TEST(LoadBmpTexture, UploadsA24BitFileAndRefusesOthers)
{
    const auto view = MakeCurrentView();
    const std::uint32_t name = LoadBmpTexture(DataDir + "/bmp_width5_size0.bmp", 0);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(LevelParameter(name, GL_TEXTURE_WIDTH), 5);
    EXPECT_EQ(LevelParameter(name, GL_TEXTURE_HEIGHT), 2);
    // The padded rows were read as such: the first texel of the second row
    // is the block's byte 16 onwards, blue first.
    unsigned char texels[5 * 2 * 3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(texels[15], (16 * 7 + 3) & 255);
    EXPECT_EQ(texels[0], 3);

    for (const char* refused : {"bmp_8bit_palette.bmp", "bmp_32bit.bmp", "bmp_huge_width.bmp", "no_such_file.bmp"})
        EXPECT_EQ(LoadBmpTexture(DataDir + "/" + refused, 0), 0u) << refused;
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
}

TEST(Upload, MipmapModeBuildsLevels)
{
    const auto view = MakeCurrentView();
    TextureImage image;
    image.width = 4;
    image.height = 4;
    image.pixels.assign(image.RowBytes() * 4, 200);
    const std::uint32_t name = Upload(image, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint smallest = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_NEAREST);
}

// The side a texture goes up at: the GL's limit, or the picture budget's
// side where the GL takes more.
TEST(Upload, LargerThanTheLimitIsScaledToFit)
{
    const auto view = MakeCurrentView();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    TextureImage image;
    image.width = limit + 5;
    image.height = 2;
    image.pixels.assign(image.RowBytes() * 2, 90);
    const std::uint32_t name = Upload(image, 0);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(LevelParameter(name, GL_TEXTURE_WIDTH), std::min(limit, BudgetSide));
    EXPECT_EQ(LevelParameter(name, GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Past the GL's limit a block is shrunk as the decoder shrinks one, texel for
// texel, not by a second rule of its own.
TEST(Upload, ShrunkPastTheLimitAsTheDecoderShrinks)
{
    const auto view = MakeCurrentView();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    TextureImage image;
    image.width = limit + 3;
    image.height = 2;
    image.pixels.assign(image.RowBytes() * 2, 0);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
    const TextureImage expected =
        ShrinkBlock(image.pixels.data(), image.width, image.height, {std::min(limit, BudgetSide), 2});
    const GLuint name = Upload(image, 0);
    ASSERT_NE(name, 0u);
    std::vector<std::uint8_t> texels(expected.pixels.size());
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, expected.pixels);
    glDeleteTextures(1, &name);
}

// One rule sizes a texture: under a GL limit forced small, a picture the
// decoder was told the limit of, and the same picture's block uploaded
// whole, both go up at the plan's size, the decoded one as it is.
TEST(TexturePlan, APicturePastTheLimitComesOutAtThePlannedSize)
{
    const auto view = MakeCurrentView();
    // The view recorded its context's limit, for the window's decoder.
    EXPECT_GT(view->TextureLimit(), 0);
    EXPECT_EQ(view->TextureLimit(), AskTextureLimit());
    constexpr int Limit = 64;
    const DecodePlan plan = TexturePlan({300, 150}, Limit);
    ASSERT_EQ(plan.way, DecodePlan::Way::ShrunkAfter);
    EXPECT_EQ(plan.fit.width, Limit);
    EXPECT_EQ(plan.fit.height, Limit);

    QImage picture(300, 150, QImage::Format_RGB888);
    picture.fill(QColor(40, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    QtTextureDecoder decoder;
    decoder.SetTextureLimit(Limit);
    const auto decoded = decoder.DecodePicture(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, plan.fit.width);
    EXPECT_EQ(decoded->height, plan.fit.height);

    const std::optional<TextureImage> whole = BitmapToPixels(picture.convertToFormat(QImage::Format_BGR888));
    ASSERT_TRUE(whole);
    for (const TextureImage* image : {decoded.get(), &*whole}) {
        const GLuint name = Upload(*image, 0, Limit);
        ASSERT_NE(name, 0u);
        EXPECT_EQ(LevelParameter(name, GL_TEXTURE_WIDTH), plan.fit.width);
        EXPECT_EQ(LevelParameter(name, GL_TEXTURE_HEIGHT), plan.fit.height);
        glDeleteTextures(1, &name);
    }
}

TEST(BitmapToPixels, Only24BitImagesBottomRowFirst)
{
    EXPECT_FALSE(BitmapToPixels(QImage()).has_value());
    QImage rgb32(3, 2, QImage::Format_RGB32);
    rgb32.fill(Qt::red);
    EXPECT_FALSE(BitmapToPixels(rgb32).has_value());

    QImage rgb(5, 2, QImage::Format_RGB888);
    rgb.fill(QColor(10, 20, 30));
    rgb.setPixelColor(0, 0, QColor(1, 2, 3));  // top-left
    const auto pixels = BitmapToPixels(rgb);
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->width, 5);
    EXPECT_EQ(pixels->height, 2);
    ASSERT_EQ(pixels->pixels.size(), 32u);
    // Bottom row first, blue first: the top-left pixel opens the second row.
    EXPECT_EQ(pixels->pixels[16], 3);
    EXPECT_EQ(pixels->pixels[17], 2);
    EXPECT_EQ(pixels->pixels[18], 1);
    EXPECT_EQ(pixels->pixels[0], 30);
    EXPECT_EQ(pixels->pixels[15], 0);  // padding

    const auto view = MakeCurrentView();
    EXPECT_EQ(BitmapTexture(rgb32, 0), 0u);
    EXPECT_NE(BitmapTexture(rgb, 0), 0u);
}

TEST(QtTextureDecoder, DecodesPicturesAndReportsWhyNot)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(QColor(40, 50, 60));
    source.setPixelColor(1, 1, QColor(200, 0, 100));  // bottom-right
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "PNG"));
    const auto image = QtTextureDecoder().DecodePicture(std::string_view(png.constData(), png.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    ASSERT_EQ(image->pixels.size(), 16u);
    EXPECT_EQ(image->pixels[3], 100);
    EXPECT_EQ(image->pixels[4], 0);
    EXPECT_EQ(image->pixels[5], 200);

    const PictureDecoding refused = DecodeSizedPicture("not a picture", false, PictureLimits{});
    EXPECT_EQ(refused.image, nullptr);
    EXPECT_FALSE(refused.refusal.reason.empty());
    EXPECT_FALSE(refused.refusal.tooLarge);
}

}  // namespace
}  // namespace tarvelle
