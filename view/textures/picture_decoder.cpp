#include "view/textures/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <optional>

#include "formats/decode/bmp_decoder.h"
#include "formats/decode/picture_header.h"
#include "view/textures/block_shrink.h"
#include "view/textures/texture_upload.h"

namespace tarvelle {

namespace {

// The colour channels of every texel, alpha dropped: a transparent texel
// keeps the colour it was stored with, as GL_BGR would show it.
std::optional<TextureImage> ColourChannels(QImage picture)
{
    if (!picture.hasAlphaChannel()) {
        // Converted in place: a large picture is not held twice over.
        picture.convertTo(QImage::Format_BGR888);
        return BitmapToPixels(picture);
    }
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

// A palette may hold fewer colours than the indices its pixels use. Qt's
// conversions fill the gap with black, but its scaling reads past the table,
// so the table is filled out first, with the black the conversions would use.
void CompletePalette(QImage& picture)
{
    const int entries = picture.format() == QImage::Format_Indexed8 ? 256 : picture.depth() == 1 ? 2 : 0;
    QList<QRgb> table = picture.colorTable();
    if (entries == 0 || table.size() >= entries)
        return;
    if (table.isEmpty()) {
        // No table at all reads as grey levels, as Qt's conversions take it.
        for (int k = 0; k < entries; ++k)
            table.push_back(qRgb(255 * k / (entries - 1), 255 * k / (entries - 1), 255 * k / (entries - 1)));
    }
    table.resize(entries, qRgb(0, 0, 0));
    picture.setColorTable(table);
}

QSize ToQSize(PictureSize size) { return QSize(static_cast<int>(size.width), static_cast<int>(size.height)); }

// Qt's own fence, should a picture decode larger than its header said:
// twice the budget, as 16-bit channels take 8 bytes a pixel.
int AllocationMegabytes(const PictureLimits& limits)
{
    return static_cast<int>(std::max<std::int64_t>(1, limits.bytes * 2 >> 20));
}

PictureDecoding Refused(std::string reason, bool tooLarge = false)
{
    PictureDecoding decoding;
    decoding.refusal = TextureRefusal{std::move(reason), tooLarge};
    return decoding;
}

PictureDecoding Decoded(TextureImage image)
{
    PictureDecoding decoding;
    decoding.image = std::make_shared<const TextureImage>(std::move(image));
    return decoding;
}

}  // namespace

PictureDecoding DecodeSizedPicture(std::string_view bytes, bool bitmap, const PictureLimits& limits)
{
    const PictureHeader header = ReadPictureHeader(bytes);
    if (header.state == HeaderState::Broken || header.state == HeaderState::Short)
        return Refused(HeaderProblemText(header));

    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationMegabytes(limits));

    PictureSize size{header.width, header.height};
    if (header.state == HeaderState::NotPicture) {
        // Another format: its size as Qt's reader finds it, when it can.
        const QSize declared = reader.size();
        if (declared.isValid())
            size = {declared.width(), declared.height()};
    }
    const bool sized = size.width > 0 && size.height > 0;
    if (sized) {
        const DecodePlan plan = PlanDecode(size, limits, header.kind == PictureKind::Jpeg);
        if (plan.way == DecodePlan::Way::Refused)
            return Refused(TooLargeText(size, limits), true);
        if (plan.way == DecodePlan::Way::WhileDecoding)
            reader.setScaledSize(ToQSize(plan.decode));
    }
    // The bitmap reader takes only what lies in the file, so its result is
    // bounded by the bytes at hand; it is shrunk like any other.
    if (bitmap && (header.kind == PictureKind::Bmp || header.kind == PictureKind::Other)) {
        if (const auto image = DecodeBmpBytes(bytes)) {
            const DecodePlan plan = PlanDecode({image->width, image->height}, limits.WithoutByteBudget(), false);
            if (plan.way == DecodePlan::Way::Whole)
                return PictureDecoding{image, {}};
            return Decoded(ShrinkBlock(image->pixels.data(), image->width, image->height, plan.fit));
        }
    }

    QImage picture = reader.read();
    if (picture.isNull())
        return Refused(reader.errorString().toStdString());
    CompletePalette(picture);
    // Whatever the header said, nothing past the side goes on.
    if (picture.width() > limits.side || picture.height() > limits.side)
        picture = picture.scaled(std::min(picture.width(), limits.side), std::min(picture.height(), limits.side),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::optional<TextureImage> image = ColourChannels(std::move(picture));
    if (!image)
        return Refused("the picture cannot be converted to colour texels");
    return Decoded(std::move(*image));
}

std::shared_ptr<const TextureImage> QtTextureDecoder::DecodeBmp(std::string_view bytes) const
{
    return DecodeSizedPicture(bytes, true, Limits()).image;
}

std::shared_ptr<const TextureImage> QtTextureDecoder::DecodePicture(std::string_view bytes) const
{
    return DecodeSizedPicture(bytes, false, Limits()).image;
}

TextureRefusal QtTextureDecoder::WhyNotDecoded(std::string_view bytes, bool bitmap) const
{
    TextureRefusal refusal = DecodeSizedPicture(bytes, bitmap, Limits()).refusal;
    if (refusal.reason.empty())
        refusal.reason = "not a picture that can be decoded";
    return refusal;
}

}  // namespace tarvelle
