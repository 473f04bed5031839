/*
 * ShrinkBlock wraps the caller's texels in a QImage, lets Qt scale them smoothly to the fit size
 * and copies the scaled rows into a fresh TextureImage.
 */
#include "view/textures/block_shrink.h"

#include <QImage>

#include <cstring>

namespace tarvelle {

// A block whose rows are bottom-up stays so: rows are scaled in place.
TextureImage ShrinkBlock(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, PictureSize fit)
{
    // Built only for RowBytes, so the QImage steps over rows with the same stride the block was
    // laid out with.
    const TextureImage sized{width, height, {}};
    const QImage block(pixels, width, height, static_cast<qsizetype>(sized.RowBytes()), QImage::Format_BGR888);
    const QImage shrunk = block.scaled(static_cast<int>(fit.width), static_cast<int>(fit.height),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_BGR888);
    TextureImage result;
    result.width = shrunk.width();
    result.height = shrunk.height();
    const std::size_t rowBytes = result.RowBytes();
    result.pixels.assign(rowBytes * static_cast<std::size_t>(result.height), 0);
    // Copied row by row, since QImage's scan lines and RowBytes may differ; bytes past width*3
    // stay zero.
    for (int row = 0; row < result.height; ++row)
        std::memcpy(result.pixels.data() + static_cast<std::size_t>(row) * rowBytes, shrunk.constScanLine(row),
                    static_cast<std::size_t>(result.width) * 3);
    return result;
}

}  // namespace tarvelle
