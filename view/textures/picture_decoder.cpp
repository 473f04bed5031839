#include "view/textures/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "formats/decode/bmp_decoder.h"
#include "view/textures/texture_upload.h"

namespace tarvelle {

namespace {

// The colour channels of every texel, alpha dropped: a transparent texel
// keeps the colour it was stored with, as GL_BGR would show it.
std::optional<TextureImage> ColourChannels(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return BitmapToPixels(picture.convertToFormat(QImage::Format_BGR888));
    // Non-premultiplied: premultiplying would blacken transparent texels.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return std::nullopt;
    TextureImage image;
    image.width = argb.width();
    image.height = argb.height();
    const std::size_t rowBytes = image.RowBytes();
    image.pixels.assign(rowBytes * static_cast<std::size_t>(image.height), 0);
    for (int row = 0; row < image.height; ++row) {
        const auto* source = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
        std::uint8_t* target = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - row) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            target[x * 3] = static_cast<std::uint8_t>(qBlue(source[x]));
            target[x * 3 + 1] = static_cast<std::uint8_t>(qGreen(source[x]));
            target[x * 3 + 2] = static_cast<std::uint8_t>(qRed(source[x]));
        }
    }
    return image;
}

}  // namespace

int PictureAllocationLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 1024;
    const long long halfMegabytes = static_cast<long long>(pages) * pageSize / 2 / (1024 * 1024);
    return static_cast<int>(std::clamp<long long>(halfMegabytes, 256, INT_MAX));
}

std::shared_ptr<const TextureImage> QtTextureDecoder::DecodeBmp(std::string_view bytes) const
{
    if (auto image = DecodeBmpBytes(bytes))
        return image;
    return DecodePictureBytes(bytes, nullptr);
}

std::shared_ptr<const TextureImage> QtTextureDecoder::DecodePicture(std::string_view bytes) const
{
    return DecodePictureBytes(bytes, nullptr);
}

std::string QtTextureDecoder::WhyNotDecoded(std::string_view bytes, bool) const
{
    std::string reason;
    DecodePictureBytes(bytes, &reason);
    return reason.empty() ? std::string("not a picture that can be decoded") : reason;
}

std::shared_ptr<const TextureImage> DecodePictureBytes(std::string_view bytes, std::string* reason)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(PictureAllocationLimit());
    const QImage picture = reader.read();
    if (picture.isNull()) {
        if (reason)
            *reason = reader.errorString().toStdString();
        return nullptr;
    }
    std::optional<TextureImage> image = ColourChannels(picture);
    if (!image) {
        if (reason)
            *reason = "the picture cannot be converted to colour texels";
        return nullptr;
    }
    return std::make_shared<const TextureImage>(std::move(*image));
}

}  // namespace tarvelle
