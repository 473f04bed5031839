/*
 * Encodes a frame as PNG in memory and hands the bytes to TextFileWriter. The file is made either
 * by name inside an already opened output folder, or at a plain path whose parent folders are made
 * first. Every failure prints one line naming target.shown and returns false.
 */
#include "app/window/screenshot/picture_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <string_view>

#include "app/output/interruption.h"
#include "app/report/terminal_text.h"
#include "formats/files/text_file_writer.h"

namespace tarvelle {

QByteArray PngBytes(const QImage& frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Converting to RGB888 drops any alpha, so the PNG has no transparency. A buffer that cannot
    // be opened, or a frame that cannot be encoded, yields an empty array.
    if (!buffer.open(QIODevice::WriteOnly) || !frame.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool WritePicture(const QImage& frame, const PictureTarget& target, const PlaceBelow& place)
{
    const QByteArray bytes = PngBytes(frame);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "tarvelle: %s: cannot encode the picture\n", EscapeControls(target.shown).c_str());
        return false;
    }
    return WritePng(bytes, target, place);
}

bool WritePng(const QByteArray& bytes, const PictureTarget& target, const PlaceBelow& place)
{
    const WholeWrite whole;
    TextFileWriter file;
    bool created = false;
    if (target.folder) {
        created = file.CreateIn(place.folder.Fd(), place.name);
    } else {
        QDir().mkpath(QFileInfo(QString::fromStdString(target.shown)).absolutePath());
        created = file.Create(target.shown.c_str());
    }
    // A failed create skips the write and falls through to the same error line as a failed commit.
    if (created)
        file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (created && file.Commit())
        return true;
    std::fprintf(stderr, "tarvelle: %s: %s\n", EscapeControls(target.shown).c_str(),
                 EscapeControls(file.Error()).c_str());
    return false;
}

}  // namespace tarvelle
