/*
 * Adds a default suffix to a save path whose file name has no point: "dir/model" with "obj" gives
 * "dir/model.obj". Empty paths and paths ending in a separator stay unchanged.
 */
#include "app/window/dialogs/save_path.h"

#include <QFileInfo>

namespace tarvelle {

QString WithDefaultSuffix(const QString& path, const char* suffix)
{
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || name.isEmpty() || name.contains('.'))
        return path;
    return path + "." + suffix;
}

}  // namespace tarvelle
