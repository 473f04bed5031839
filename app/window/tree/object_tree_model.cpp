/*
 * Flattens a GroupEntry tree into one vector of Nodes. Each Node names its entry, its parent's
 * node number, its row under that parent, and the run of nodes holding its children. Fill lays the
 * nodes out breadth first, so every row's children are contiguous, and index, parent and rowCount
 * then answer by arithmetic on the vector. Each index carries a Node pointer that NodeOf accepts
 * only inside nodes_. Under a group, each surface's seven measurement lines come before the child
 * groups. Text and icons are made only when data asks.
 */
#include "app/window/tree/object_tree_model.h"

#include "model/model_group.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

namespace {

constexpr int LinesPerSurface = 7;

// A group without a name ("g" alone) would be a blank row; the model keeps
// the empty name.
QString GroupText(const char* name)
{
    // Only the first character is checked, so any non-empty name is shown as it is.
    return name[0] == '\0' ? QStringLiteral("(unnamed)") : QString::fromUtf8(name);
}

}  // namespace

ObjectTreeModel::ObjectTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // The icons are made once here and shared by every row through data.
    for (TreeImage image : {TreeImage::HiddenGroup, TreeImage::VisibleGroup, TreeImage::Measurement})
        icons_[static_cast<std::size_t>(image)] = TreeIcon(image);
}

void ObjectTreeModel::Fill(const GroupEntry& root)
{
    beginResetModel();
    nodes_.clear();
    rootSuffix_.clear();
    // The root is node 0; a line of -1 marks a group row.
    nodes_.push_back(Node{&root});
    // Breadth first: each row's children are appended together when the
    // row's turn comes, so they sit side by side.
    for (std::size_t at = 0; at < nodes_.size(); ++at) {
        // Measurement lines have no children, so they keep firstChild and childCount at 0.
        if (nodes_[at].line >= 0)
            continue;
        const GroupEntry& entry = *nodes_[at].group;
        // treeItem is the node number plus one, so a treeItem of 0 maps to -1 and IndexOf returns
        // no index.
        if (entry.group)
            entry.group->treeItem = static_cast<std::int32_t>(at + 1);
        // The children start at the vector's current end.
        const auto first = static_cast<std::int32_t>(nodes_.size());
        std::int32_t row = 0;
        // Surface lines take the first rows, then the child groups: a group with 2 surfaces and 3
        // children gets rows 0 to 13 for lines, 14 to 16 for groups, and childCount 17.
        for (const SurfaceEntry& surface : entry.surfaces) {
            for (int line = 0; line < LinesPerSurface; ++line)
                nodes_.push_back(Node{&entry, &surface, line, static_cast<std::int32_t>(at), row++});
        }
        for (const GroupEntry& child : entry.children)
            nodes_.push_back(Node{&child, nullptr, -1, static_cast<std::int32_t>(at), row++});
        // nodes_ is indexed again rather than through a reference taken before the pushes, because
        // push_back may have moved the vector.
        nodes_[at].firstChild = first;
        nodes_[at].childCount = row;
    }
    endResetModel();
}

void ObjectTreeModel::Clear()
{
    beginResetModel();
    nodes_.clear();
    rootSuffix_.clear();
    endResetModel();
}

void ObjectTreeModel::SetRootSuffix(const QString& suffix)
{
    rootSuffix_ = suffix;
    // Only the root row's text changes, so only index(0, 0) is reported.
    if (!nodes_.empty())
        emit dataChanged(index(0, 0), index(0, 0), {Qt::DisplayRole});
}

const ObjectTreeModel::Node* ObjectTreeModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const auto* node = static_cast<const Node*>(index.internalPointer());
    // The address must lie within the current vector, so an index whose pointer falls outside
    // nodes_ is treated as invalid.
    return node >= nodes_.data() && node < nodes_.data() + nodes_.size() ? node : nullptr;
}

// An index carries its node's address, not its number: Qt hashes an index
// by its row and id without mixing them, and numbers counted up crowd its
// tables (unfolding 20,000 groups took seconds instead of milliseconds).
QModelIndex ObjectTreeModel::IndexOfNode(std::int32_t node) const
{
    if (node < 0 || static_cast<std::size_t>(node) >= nodes_.size())
        return {};
    const Node& at = nodes_[static_cast<std::size_t>(node)];
    return createIndex(at.row, 0, const_cast<Node*>(&at));
}

ModelGroup* ObjectTreeModel::GroupOf(const QModelIndex& index) const
{
    const Node* node = NodeOf(index);
    return node && node->line < 0 ? node->group->group : nullptr;
}

QModelIndex ObjectTreeModel::IndexOf(const ModelGroup& group) const
{
    // Fill set treeItem to the node number plus one.
    const std::int32_t at = group.treeItem - 1;
    if (at < 0 || static_cast<std::size_t>(at) >= nodes_.size())
        return {};
    const Node& node = nodes_[static_cast<std::size_t>(at)];
    // Confirms that the node still stands for this group, since a treeItem set by an earlier fill
    // may point at another row.
    return node.line < 0 && node.group->group == &group ? IndexOfNode(at) : QModelIndex();
}

TreeImage ObjectTreeModel::ImageOf(const Node& node) const
{
    if (node.line >= 0)
        return TreeImage::Measurement;
    const ModelGroup* group = node.group->group;
    // Any visible value other than 1 counts as hidden; an entry without a group shows as visible.
    return group && group->visible != 1 ? TreeImage::HiddenGroup : TreeImage::VisibleGroup;
}

QModelIndex ObjectTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && !nodes_.empty() ? IndexOfNode(0) : QModelIndex();
    const Node* node = NodeOf(parent);
    if (!node || row >= node->childCount)
        return {};
    // Children are contiguous, so row r is node firstChild + r.
    return IndexOfNode(node->firstChild + row);
}

QModelIndex ObjectTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = NodeOf(child);
    // The root's parent is -1, for which IndexOfNode returns an invalid index, marking the top
    // level.
    return node ? IndexOfNode(node->parent) : QModelIndex();
}

int ObjectTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return nodes_.empty() ? 0 : 1;
    const Node* node = NodeOf(parent);
    return node ? node->childCount : 0;
}

int ObjectTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ObjectTreeModel::hasChildren(const QModelIndex& parent) const
{
    // Measurement lines report 0 rows, so views show them without an expander.
    return rowCount(parent) > 0;
}

QVariant ObjectTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (node->line >= 0)
            return QString::fromStdString(node->surface->Lines()[static_cast<std::size_t>(node->line)]);
        // The suffix goes only on the root, the node whose parent is -1.
        return GroupText(node->group->Name()) + (node->parent < 0 ? rootSuffix_ : QString());
    case Qt::DecorationRole:
        return icons_[static_cast<std::size_t>(ImageOf(*node))];
    case ImageRole:
        return static_cast<int>(ImageOf(*node));
    default:
        return {};
    }
}

}  // namespace tarvelle
