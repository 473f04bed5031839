#pragma once
// WarningsList: the warnings of the last load, in a box that stays open
// beside the window (not modal), opened from the status bar's "N warnings".

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace tarvelle {

class WarningsList : public QDialog {
public:
    explicit WarningsList(QWidget* parent);

    void SetWarnings(const QStringList& warnings);
    QStringList Warnings() const;

private:
    QListWidget* list_;
};

// "1 warning", "2 warnings".
QString WarningCountText(int count);

}  // namespace tarvelle
