#pragma once
// RecentFiles: the paths last opened, newest first, kept across runs. Paths
// compare exactly: Linux file names are case-sensitive, so "a.obj" and
// "A.obj" are two files and both stay listed.

#include <QString>
#include <QStringList>

namespace tarvelle {

inline constexpr int RecentFilesLimit = 20;

class RecentFiles {
public:
    // settingsFile empty: the user's own settings of the program.
    explicit RecentFiles(QString settingsFile = {});

    const QStringList& Paths() const { return paths_; }
    // The path moves to the top (or is added there); the oldest entries past
    // the limit are dropped. Saved at once: false when saving failed.
    bool Add(const QString& path);
    bool Remove(const QString& path);
    // Where the list is kept.
    QString SettingsPath() const;

private:
    bool Save() const;

    QString settingsFile_;
    QStringList paths_;
};

}  // namespace tarvelle
