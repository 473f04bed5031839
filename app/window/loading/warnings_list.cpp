/*
 * A non-modal dialog holding the last load's warnings as list items. SetWarnings replaces every
 * item, and Warnings reads them back in order. Close only hides the box, so it can be shown again.
 */
#include "app/window/loading/warnings_list.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvelle {

WarningsList::WarningsList(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Warnings");
    setModal(false);
    list_ = new QListWidget(this);
    list_->setWordWrap(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close hides rather than deletes, so the list survives for the next show().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(560, 260);
}

void WarningsList::SetWarnings(const QStringList& warnings)
{
    list_->clear();
    list_->addItems(warnings);
}

QStringList WarningsList::Warnings() const
{
    QStringList warnings;
    for (int i = 0; i < list_->count(); ++i)
        warnings << list_->item(i)->text();
    return warnings;
}

QString WarningCountText(int count)
{
    // 1 gives "1 warning"; 0 and 2 give "0 warnings" and "2 warnings".
    return QString("%1 warning%2").arg(count).arg(count == 1 ? "" : "s");
}

}  // namespace tarvelle
