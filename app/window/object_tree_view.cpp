/*
 * Lists the model's groups and their surfaces' measurement lines, and toggles group visibility
 * from clicks and the Space key. Fill clears the view, then AddGroup walks the GroupEntry tree
 * recursively, giving each group item a 1-based row in rows_ and writing that number into both the
 * item's RowRole data and the group's treeItem. GroupOf and ItemOf use that shared number to map
 * one way or the other, and check that the row still matches. ToggleVisibility changes visible on
 * the group, every group below it and, when showing, its ancestors, redraws their images and then
 * calls visibilityChanged.
 */
#include "app/window/object_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "app/window/tree_images.h"
#include "model/model_group.h"
#include "model/object_tree.h"

namespace tarvelle {

namespace {

// Holds a group's 1-based row in rows_; 0 marks a measurement line, which is why group rows start
// at 1.
constexpr int RowRole = Qt::UserRole;

}  // namespace

void ObjectTreeView::SetImage(QTreeWidgetItem* item, TreeImage image)
{
    // One icon for every row that shows it: a 20,000-group tree would
    // otherwise hold (and paint) 160,000 pixmaps.
    item->setIcon(0, icons_[static_cast<std::size_t>(image)]);
    item->setData(0, ImageRole, static_cast<int>(image));
}

ObjectTreeView::ObjectTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setIconSize(QSize(16, 16));
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // A double-click is two clicks, each toggling the group; it does not
    // fold the group besides.
    setExpandsOnDoubleClick(false);
    // Built once and indexed by the enum's value, so the array's three slots must cover every
    // TreeImage used.
    for (TreeImage image : {TreeImage::HiddenGroup, TreeImage::VisibleGroup, TreeImage::Measurement})
        icons_[static_cast<std::size_t>(image)] = TreeIcon(image);
    // Long measurement lines scroll sideways rather than being cut.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

void ObjectTreeView::Clear()
{
    clear();
    // The rows go with the items, so ItemOf on a group listed before finds an out-of-range number
    // and returns null.
    rows_.clear();
}

void ObjectTreeView::Fill(const GroupEntry& root)
{
    Clear();
    auto* item = new QTreeWidgetItem(this, QStringList(QString::fromStdString(root.name)));
    AddGroup(root, item);
    // The measurements are what the tree is for: shown without a click.
    expandAll();
}

void ObjectTreeView::AddGroup(const GroupEntry& entry, QTreeWidgetItem* item)
{
    // The row is the table size after the push: the first group gets 1, the third 3. A root entry
    // with a null group still takes a row, and GroupOf then returns null for it.
    rows_.push_back({entry.group, item});
    item->setData(0, RowRole, static_cast<int>(rows_.size()));
    if (entry.group)
        entry.group->treeItem = static_cast<std::int32_t>(rows_.size());
    // Any value other than 1 counts as hidden.
    SetImage(item, entry.group && entry.group->visible != 1 ? TreeImage::HiddenGroup : TreeImage::VisibleGroup);
    for (const SurfaceEntry& surface : entry.surfaces) {
        for (const std::string& line : surface.Lines()) {
            auto* lineItem = new QTreeWidgetItem(item, QStringList(QString::fromStdString(line)));
            lineItem->setData(0, RowRole, 0);
            SetImage(lineItem, TreeImage::Measurement);
        }
    }
    for (const GroupEntry& child : entry.children)
        AddGroup(child, new QTreeWidgetItem(item, QStringList(QString::fromStdString(child.name))));
}

ModelGroup* ObjectTreeView::GroupOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const int row = item->data(0, RowRole).toInt();
    // A number that is out of range, or whose row holds another item, yields null rather than a
    // wrong group; a measurement line's 0 fails the lower bound.
    if (row < 1 || row > static_cast<int>(rows_.size()) || rows_[row - 1].item != item)
        return nullptr;
    return rows_[row - 1].group;
}

QTreeWidgetItem* ObjectTreeView::ItemOf(const ModelGroup& group) const
{
    const int row = group.treeItem;
    // treeItem may be left over from an earlier fill; the pointer check rejects a row now holding
    // another group.
    if (row < 1 || row > static_cast<int>(rows_.size()) || rows_[row - 1].group != &group)
        return nullptr;
    return rows_[row - 1].item;
}

bool ObjectTreeView::HitsIconOrLabel(const QTreeWidgetItem* item, QPoint pos) const
{
    if (!item)
        return false;
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = item->text(0);
    option.icon = item->icon(0);
    option.decorationSize = iconSize();
    option.index = index;
    const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // The label spans the text's width plus the focus margin on each side, so a click in the empty
    // part of the row to the right of a short label toggles nothing.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    const QRect label(text.left(), option.rect.top(),
                      fontMetrics().horizontalAdvance(option.text) + 2 * margin, option.rect.height());
    return icon.contains(pos) || label.contains(pos);
}

void ObjectTreeView::SetShown(QTreeWidgetItem* item, bool shown)
{
    SetImage(item, shown ? TreeImage::VisibleGroup : TreeImage::HiddenGroup);
}

void ObjectTreeView::ToggleVisibility(QTreeWidgetItem* item)
{
    ModelGroup* group = GroupOf(item);
    if (!group)
        return;
    // Flips the state: 1 becomes 0, and any other value becomes 1.
    const bool shown = group->visible != 1;
    group->visible = shown ? 1 : 0;
    SetShown(item, shown);
    // Every group below follows, and so does its image: an image left as it
    // was would show a hidden grandchild as shown.
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* parentItem = pending.back();
        pending.pop_back();
        for (int i = 0; i < parentItem->childCount(); ++i) {
            QTreeWidgetItem* child = parentItem->child(i);
            if (ModelGroup* childGroup = GroupOf(child)) {
                // Measurement lines have no group, so they are skipped, and the walk never
                // descends into them.
                childGroup->visible = group->visible;
                SetShown(child, shown);
                pending.push_back(child);
            }
        }
    }
    if (shown) {
        // Only showing climbs the parents, so a shown group is never left under a hidden one. An
        // ancestor without an item still gets visible set.
        for (ModelGroup* ancestor = group->parent; ancestor; ancestor = ancestor->parent) {
            ancestor->visible = 1;
            if (QTreeWidgetItem* ancestorItem = ItemOf(*ancestor))
                SetShown(ancestorItem, true);
        }
    }
    if (visibilityChanged)
        visibilityChanged();
}

void ObjectTreeView::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the row is selected and current before the toggle.
    QTreeWidget::mousePressEvent(event);
    ClickAt(event);
}

void ObjectTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Widgets get the second press of a double-click as this event: it is a
    // click like the first, and never folds the group.
    QTreeWidget::mousePressEvent(event);
    ClickAt(event);
}

void ObjectTreeView::ClickAt(const QMouseEvent* event)
{
    // Other buttons still select through the base handler but toggle nothing.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (HitsIconOrLabel(item, pos))
        ToggleVisibility(item);
}

void ObjectTreeView::keyPressEvent(QKeyEvent* event)
{
    // Space with a modifier, or on a measurement line, goes to the base handler for its usual key
    // handling.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && GroupOf(currentItem())) {
        ToggleVisibility(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace tarvelle
