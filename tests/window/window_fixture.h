#pragma once
// A shown main window with its own settings file, whose messages and
// questions are recorded instead of shown in boxes; questions get answer.

#include <QAction>
#include <QModelIndex>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/window/main_dialog.h"


namespace tarvelle {

struct WindowFixture {
    QTemporaryDir folder;
    std::unique_ptr<MainDialog> dialog;
    QStringList messages;  // "caption|text"
    QStringList questions;  // "caption|text|answer,answer"
    int answer = -1;  // every question's answer: declined

    WindowFixture();
    void Restart();
    QString SettingsFile() const { return folder.filePath("settings.ini"); }
    static QString Sample(const char* name);
    // The first tree row, depth first, whose text is text; invalid when
    // there is none.
    QModelIndex Item(const QString& text) const;
    // The tree's lines, depth-first, indented two blanks per level.
    QStringList TreeLines() const;
    // Loads path and waits for the load to end; true when its model shows.
    bool Load(const QString& path, double scale = 1.0);
    // Waits at most timeout for the window to be idle; true when it is.
    bool WaitIdle(int timeoutMs = 20000);
    // The window's action whose text is text; null when there is none.
    QAction* Action(const QString& text) const;
    // Clicks a tree row at x pixels from its icon's left edge.
    void ClickItem(const QModelIndex& item, int x);
    // Writes an OBJ file of many small faces, slow enough to watch.
    QString WriteBigModel(int faces) const;
};

}  // namespace tarvelle
