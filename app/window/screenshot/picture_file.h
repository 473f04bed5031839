#pragma once
// How a picture reaches its file: encoded as PNG in memory, then written as
// the exports write theirs (see TextFileWriter): whole, synced, and put in
// place only then, so a full disk or a kill leaves the old file or none.

#include <QByteArray>
#include <QImage>

#include <string>

#include "app/output/output_folder.h"

namespace tarvelle {

// Empty when the frame cannot be encoded.
QByteArray PngBytes(const QImage& frame);

// Where one picture of the command line goes: the file the user named, or a
// place below the folder of pictures.
struct PictureTarget {
    std::string shown;  // the path told, and written when there is no folder
    OutputFolder* folder = nullptr;
    std::string below;  // within folder
};

// Writes frame to target, at place when target has a folder (its place
// taken before the frame was drawn); false after one line on stderr naming
// the file.
bool WritePicture(const QImage& frame, const PictureTarget& target, const PlaceBelow& place);
// The same for a picture already encoded.
bool WritePng(const QByteArray& bytes, const PictureTarget& target, const PlaceBelow& place);

}  // namespace tarvelle
