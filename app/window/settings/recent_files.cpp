/*
 * Keeps the recent paths in memory and writes the whole list back after each change; every call
 * opens the settings through OpenSettings anew.
 */
#include "app/window/settings/recent_files.h"

#include <memory>

#include "app/window/settings/window_settings.h"

namespace tarvelle {

namespace {

constexpr const char* RecentFilesKey = "recentFiles";

}  // namespace

RecentFiles::RecentFiles(QString settingsFile) : settingsFile_(std::move(settingsFile))
{
    const QStringList stored = OpenSettings(settingsFile_)->value(RecentFilesKey).toStringList();
    for (const QString& path : stored) {
        // Whatever the store holds, loading drops empty paths and repeats and keeps at most
        // RecentFilesLimit entries, in stored order.
        if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < RecentFilesLimit)
            paths_.append(path);
    }
}

bool RecentFiles::Add(const QString& path)
{
    // Removing every copy first keeps each path listed once; prepending makes it the newest.
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > RecentFilesLimit)
        paths_.removeLast();
    return Save();
}

bool RecentFiles::Remove(const QString& path)
{
    paths_.removeAll(path);
    return Save();
}

QString RecentFiles::SettingsPath() const
{
    return OpenSettings(settingsFile_)->fileName();
}

bool RecentFiles::Save() const
{
    const std::unique_ptr<QSettings> settings = OpenSettings(settingsFile_);
    settings->setValue(RecentFilesKey, paths_);
    // sync writes at once, so status reports this write's outcome.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace tarvelle
