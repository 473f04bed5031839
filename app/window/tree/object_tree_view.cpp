#include "app/window/tree/object_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <vector>

#include "model/model_group.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

ObjectTreeView::ObjectTreeView(QWidget* parent) : QTreeView(parent)
{
    setModel(&rows_);
    header()->hide();
    setIconSize(QSize(16, 16));
    setRootIsDecorated(true);
    // Every row is one line high: the view need not ask each for its size.
    setUniformRowHeights(true);
    // A double-click is two clicks, each toggling the group; it does not
    // fold the group besides.
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long measurement lines scroll sideways rather than being cut.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

void ObjectTreeView::Clear()
{
    rows_.Clear();
}

void ObjectTreeView::Fill(const GroupEntry& root)
{
    rows_.Fill(root);
    // The measurements are what the tree is for: shown without a click.
    expandAll();
}

bool ObjectTreeView::HitsIconOrLabel(const QModelIndex& index, QPoint pos) const
{
    if (!index.isValid())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = index.data().toString();
    option.icon = index.data(Qt::DecorationRole).value<QIcon>();
    option.decorationSize = iconSize();
    option.index = index;
    const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    const QRect label(text.left(), option.rect.top(),
                      fontMetrics().horizontalAdvance(option.text) + 2 * margin, option.rect.height());
    return icon.contains(pos) || label.contains(pos);
}

void ObjectTreeView::ToggleVisibility(const QModelIndex& index)
{
    ModelGroup* group = GroupOf(index);
    if (!group)
        return;
    const std::int32_t shown = group->visible != 1 ? 1 : 0;
    group->visible = shown;
    // Every group below follows.
    std::vector<ModelGroup*> pending{group};
    while (!pending.empty()) {
        ModelGroup* parentGroup = pending.back();
        pending.pop_back();
        for (ModelGroup* child : parentGroup->children) {
            child->visible = shown;
            pending.push_back(child);
        }
    }
    if (shown == 1) {
        for (ModelGroup* ancestor = group->parent; ancestor; ancestor = ancestor->parent)
            ancestor->visible = 1;
    }
    // The images are read from the groups as the rows are painted.
    viewport()->update();
    if (visibilityChanged)
        visibilityChanged();
}

void ObjectTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    ClickAt(event);
}

void ObjectTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Widgets get the second press of a double-click as this event: it is a
    // click like the first, and never folds the group.
    QTreeView::mousePressEvent(event);
    ClickAt(event);
}

void ObjectTreeView::ClickAt(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (HitsIconOrLabel(index, pos))
        ToggleVisibility(index);
}

void ObjectTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && GroupOf(currentIndex())) {
        ToggleVisibility(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace tarvelle
