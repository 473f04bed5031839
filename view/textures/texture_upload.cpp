#include "view/textures/texture_upload.h"

#include <QImage>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/decode/bmp_decoder.h"
#include "view/gl/gl_headers.h"
#include "view/textures/block_shrink.h"

namespace tarvelle {

bool GluScaleHolds(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    const std::int64_t rowBytes = (width * 3 * 2 + 3) / 4 * 4;
    return rowBytes <= INT_MAX / height;
}

int AskTextureLimit()
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

DecodePlan TexturePlan(PictureSize block, int glLimit)
{
    return PlanDecode(block, PictureLimits::ForTextureLimit(glLimit), false);
}

std::uint32_t Upload(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, int mode, int glLimit)
{
    // A texture over the limit would be refused by GL and draw as nothing:
    // it is planned as a decoded picture past that side would be, and a
    // block past the picture budget is turned away before a byte is read.
    const DecodePlan plan = TexturePlan({width, height}, glLimit > 0 ? glLimit : AskTextureLimit());
    if (plan.way == DecodePlan::Way::Refused)
        return 0;
    TextureImage shrunk;
    if (plan.way == DecodePlan::Way::ShrunkAfter) {
        shrunk = ShrinkBlock(pixels, width, height, plan.fit);
        pixels = shrunk.pixels.data();
        width = shrunk.width;
        height = shrunk.height;
    }
    // GLU's scalers size their copies in an int; past it they would write
    // out of bounds, so such a picture is left untextured.
    if (mode == 1 && !GluScaleHolds(width, height))
        return 0;

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (mode == 1) {
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_BGR, GL_UNSIGNED_BYTE, pixels);
    }
    return name;
}

std::uint32_t Upload(const TextureImage& image, int mode, int glLimit)
{
    return Upload(image.pixels.data(), image.width, image.height, mode, glLimit);
}

std::uint32_t LoadBmpTexture(const std::string& path, int mode)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto image = DecodeBmpBytes(bytes);
    return image ? Upload(*image, mode) : 0;
}

std::optional<TextureImage> BitmapToPixels(const QImage& bitmap)
{
    if (bitmap.isNull() || bitmap.depth() != 24)
        return std::nullopt;
    TextureImage image;
    image.width = bitmap.width();
    image.height = bitmap.height();
    const std::size_t rowBytes = image.RowBytes();
    image.pixels.assign(rowBytes * static_cast<std::size_t>(image.height), 0);
    // Qt's 24-bit formats hold red first; the block holds blue first.
    const QImage bgr = bitmap.format() == QImage::Format_BGR888 ? bitmap : bitmap.convertToFormat(QImage::Format_BGR888);
    const std::size_t used = static_cast<std::size_t>(image.width) * 3;
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(image.height - 1 - row) * rowBytes,
                    bgr.constScanLine(row), used);
    return image;
}

std::uint32_t BitmapTexture(const QImage& bitmap, int mode)
{
    const std::optional<TextureImage> image = BitmapToPixels(bitmap);
    return image ? Upload(*image, mode) : 0;
}

}  // namespace tarvelle
