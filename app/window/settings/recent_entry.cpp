/*
 * Shows a recent path as its file name, a dash, then its folder in native separators:
 * "/models/b.obj" gives "b.obj — /models".
 */
#include "app/window/settings/recent_entry.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelle {

QString RecentEntryText(const QString& path)
{
    const QFileInfo file(path);
    return file.fileName() + QString::fromUtf8(" \u2014 ") + QDir::toNativeSeparators(file.path());
}

QString RecentEntryDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return RecentEntryText(value.toString());
}

}  // namespace tarvelle
