#pragma once
// ObjectTreeModel: the rows of the object tree, read from a GroupEntry tree
// when a view asks for them. A row is a small record (its entry, its parent
// and its children's place); its text and image are made when painted, and
// a group's image follows the group's own visibility (a view repaints to
// show a change, nothing is stored). So a model of 20,000
// groups and 160,000 rows costs a few megabytes, not a widget item and a
// pixmap per row (bench/window_open.cpp, BM_TreeOfManyGroups: fill, unfold
// and first paint in about 80 ms and 40 MB, against about 400 ms and 130 MB
// with an item per row).

#include <QAbstractItemModel>
#include <QIcon>

#include <array>
#include <cstdint>
#include <vector>

#include "app/window/tree/tree_images.h"

namespace tarvelle {

struct GroupEntry;
struct SurfaceEntry;
class ModelGroup;

class ObjectTreeModel : public QAbstractItemModel {
public:
    // Item data: the TreeImage a row shows.
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit ObjectTreeModel(QObject* parent = nullptr);

    // Lists root and everything below it; the entries and their groups must
    // outlive the listing: Clear it before they go away. Each group's
    // treeItem is set to its row's handle.
    void Fill(const GroupEntry& root);
    void Clear();
    // Text shown after the root's name, e.g. " (at scale 1000)".
    void SetRootSuffix(const QString& suffix);

    // The group a row stands for; null for a measurement line.
    ModelGroup* GroupOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const ModelGroup& group) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

private:
    struct Node {
        const GroupEntry* group = nullptr;      // a group row, or the group of a line
        const SurfaceEntry* surface = nullptr;  // a measurement line's surface
        std::int32_t line = -1;                 // 0 to 6 for a measurement line
        std::int32_t parent = -1;               // node of the parent row
        std::int32_t row = 0;                   // row under the parent
        std::int32_t firstChild = 0;
        std::int32_t childCount = 0;
    };

    const Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(std::int32_t node) const;
    TreeImage ImageOf(const Node& node) const;

    std::vector<Node> nodes_;  // the root first; each row's children side by side
    QString rootSuffix_;
    std::array<QIcon, 3> icons_;  // by TreeImage, shared by every row
};

}  // namespace tarvelle
