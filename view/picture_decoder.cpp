/*
 * Decodes texture bytes into shared TextureImage objects. Bitmaps go to DecodeBmpBytes, and other
 * formats are read through Qt's QImageReader and converted to pixels.
 */
#include "view/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "formats/decode/bmp_decoder.h"
#include "view/texture_upload.h"

namespace tarvelle {

std::shared_ptr<const TextureImage> QtTextureDecoder::DecodeBmp(std::string_view bytes) const
{
    return DecodeBmpBytes(bytes);
}

std::shared_ptr<const TextureImage> QtTextureDecoder::DecodePicture(std::string_view bytes) const
{
    return DecodePictureBytes(bytes, nullptr);
}

std::shared_ptr<const TextureImage> DecodePictureBytes(std::string_view bytes, std::string* reason)
{
    // fromRawData does not copy, so the caller's bytes must outlive the buffer and the reader,
    // which they do within this call.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        if (reason)
            *reason = reader.errorString().toStdString();
        return nullptr;
    }
    // The image is converted to BGR888 before BitmapToPixels. If that conversion fails, null is
    // returned and `reason` is left unset.
    std::optional<TextureImage> image = BitmapToPixels(picture.convertToFormat(QImage::Format_BGR888));
    if (!image)
        return nullptr;
    return std::make_shared<const TextureImage>(std::move(*image));
}

}  // namespace tarvelle
