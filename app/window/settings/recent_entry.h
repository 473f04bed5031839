#pragma once
// How the recent-files list shows a path: the file's name first, then its
// folder, so that two files of one folder differ where a line starts and a
// long folder is cut at its end, never the name. The item's text stays the
// path: it is what is opened and what the list's line shows once chosen.

#include <QStyledItemDelegate>

namespace tarvelle {

// "name — folder".
QString RecentEntryText(const QString& path);

// Draws each path of a list as RecentEntryText.
class RecentEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

}  // namespace tarvelle
