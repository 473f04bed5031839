/*
 * Encodes a frame as RGB888 PNG bytes in an in-memory buffer, returning an empty array on failure.
 */
#include "app/window/screenshot/png_bytes.h"

#include <QBuffer>

namespace tarvelle {

QByteArray PngBytes(const QImage& frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !frame.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG"))
        return {};
    return bytes;
}

}  // namespace tarvelle
