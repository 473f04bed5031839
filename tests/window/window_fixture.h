#pragma once
// A shown main window with its own settings file, whose messages are
// recorded instead of shown in boxes and whose questions are all declined.

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/window/main_dialog.h"

class QTreeWidgetItem;

namespace tarvelle {

struct WindowFixture {
    QTemporaryDir folder;
    std::unique_ptr<MainDialog> dialog;
    QStringList messages;  // "caption|text"

    WindowFixture();
    void Restart();
    QString SettingsFile() const { return folder.filePath("settings.ini"); }
    static QString Sample(const char* name);
    // The tree item whose text is text; null when there is none.
    QTreeWidgetItem* Item(const QString& text) const;
    // The tree's lines, depth-first, indented two blanks per level.
    QStringList TreeLines() const;
    // Clicks an item in the tree at x pixels from its icon's left edge.
    void ClickItem(QTreeWidgetItem* item, int x);
    // Writes an OBJ file of many small faces, slow enough to watch.
    QString WriteBigModel(int faces) const;
};

}  // namespace tarvelle
