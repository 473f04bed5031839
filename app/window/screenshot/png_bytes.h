#pragma once
// A frame as the bytes of a PNG file, made in memory so that the file is
// written as the exports write theirs (see TextFileWriter): whole, synced,
// and put in place only then.

#include <QByteArray>
#include <QImage>

namespace tarvelle {

// Empty when the frame cannot be encoded.
QByteArray PngBytes(const QImage& frame);

}  // namespace tarvelle
