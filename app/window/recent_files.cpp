/*
 * Keeps a most-recent-first list of distinct paths, at most RecentFilesLimit long, and writes it
 * under one settings key after every change. Each read or write opens its own QSettings: the
 * user's native store when settingsFile_ is empty, otherwise an INI file at that path.
 */
#include "app/window/recent_files.h"

#include <QSettings>

#include <memory>

namespace tarvelle {

namespace {

constexpr const char* RecentFilesKey = "recentFiles";

}  // namespace

std::unique_ptr<QSettings> OpenSettings(const QString& file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Tarvelle", "Tarvelle");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

RecentFiles::RecentFiles(QString settingsFile) : settingsFile_(std::move(settingsFile))
{
    const QStringList stored = OpenSettings(settingsFile_)->value(RecentFilesKey).toStringList();
    for (const QString& path : stored) {
        // Stored entries that are empty or already present are dropped.
        if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < RecentFilesLimit)
            paths_.append(path);
    }
}

bool RecentFiles::Add(const QString& path)
{
    // Removing every copy first moves a known path to the front rather than adding it twice.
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
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace tarvelle
