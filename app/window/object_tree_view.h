#pragma once
// ObjectTreeView: the tree of the model's groups with the measurement lines
// of their surfaces. An item finds the group it stands for through a side
// table of this view: its data holds a row number of that table (0 for a
// measurement line), never a pointer.

#include <QTreeWidget>

#include "app/window/tree_images.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvelle {

struct GroupEntry;
class ModelGroup;

class ObjectTreeView : public QTreeWidget {
public:
    explicit ObjectTreeView(QWidget* parent = nullptr);

    // Item data: the TreeImage an item shows.
    static constexpr int ImageRole = Qt::UserRole + 1;

    // Called after a click changed the visibility of groups.
    std::function<void()> visibilityChanged;

    // Lists root and everything below it. The groups must outlive the
    // listing: Clear it before they go away.
    void Fill(const GroupEntry& root);
    void Clear();

    // The group an item stands for; null for a measurement line or no item.
    ModelGroup* GroupOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const ModelGroup& group) const;
    // True when pos (in viewport coordinates) lies on an item's icon or
    // label, the only places where a click toggles it.
    bool HitsIconOrLabel(const QTreeWidgetItem* item, QPoint pos) const;
    // The click rule: the group shows when it was hidden and hides when it
    // was shown, with every group below it; showing one shows its ancestors.
    void ToggleVisibility(QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Space toggles the current row's group, as a click on it does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        ModelGroup* group;
        QTreeWidgetItem* item;
    };

    void AddGroup(const GroupEntry& entry, QTreeWidgetItem* item);
    void SetImage(QTreeWidgetItem* item, TreeImage image);
    void ClickAt(const QMouseEvent* event);
    void SetShown(QTreeWidgetItem* item, bool shown);

    std::vector<Row> rows_;  // row n - 1 for an item whose data is n
    std::array<QIcon, 3> icons_;  // by TreeImage
};

}  // namespace tarvelle
