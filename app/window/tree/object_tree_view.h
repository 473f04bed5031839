#pragma once
// ObjectTreeView: the tree of the model's groups with the measurement lines
// of their surfaces, over an ObjectTreeModel. A row finds the group it
// stands for through the model, never through a pointer of its own.

#include <QTreeView>

#include <functional>

#include "app/window/tree/object_tree_model.h"

namespace tarvelle {

struct GroupEntry;
class ModelGroup;

class ObjectTreeView : public QTreeView {
public:
    explicit ObjectTreeView(QWidget* parent = nullptr);

    static constexpr int ImageRole = ObjectTreeModel::ImageRole;

    // Called after a click or a key changed the visibility of groups.
    std::function<void()> visibilityChanged;

    // Lists root and everything below it, unfolded. The groups must outlive
    // the listing: Clear it before they go away.
    void Fill(const GroupEntry& root);
    void Clear();
    // Text after the root's name, e.g. " (incomplete)".
    void SetRootSuffix(const QString& suffix) { rows_.SetRootSuffix(suffix); }
    const ObjectTreeModel& Rows() const { return rows_; }
    QModelIndex Root() const { return rows_.index(0, 0); }

    // The group a row stands for; null for a measurement line or no row.
    ModelGroup* GroupOf(const QModelIndex& index) const { return rows_.GroupOf(index); }
    QModelIndex IndexOf(const ModelGroup& group) const { return rows_.IndexOf(group); }
    // True when pos (in viewport coordinates) lies on a row's icon or
    // label, the only places where a click toggles it.
    bool HitsIconOrLabel(const QModelIndex& index, QPoint pos) const;
    // The click rule: the group shows when it was hidden and hides when it
    // was shown, with every group below it; showing one shows its ancestors.
    void ToggleVisibility(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Space toggles the current row's group, as a click on it does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ClickAt(const QMouseEvent* event);

    ObjectTreeModel rows_;
};

}  // namespace tarvelle
