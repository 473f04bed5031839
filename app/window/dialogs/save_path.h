#pragma once
// The path a save dialog answers, with the file kind's suffix added to a
// name typed without one ("model" becomes "model.obj").

#include <QString>

namespace tarvelle {

// path unchanged when its file name has a suffix ("a.OBJ", "a.txt") or ends
// in a point; otherwise path + "." + suffix.
QString WithDefaultSuffix(const QString& path, const char* suffix);

}  // namespace tarvelle
