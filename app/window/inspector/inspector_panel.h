#pragma once
// InspectorPanel: beside the object tree, each surface's flaws as the load's
// inspection counted them (View > Inspect Models), one row a kind, the
// kinds the surface is free of greyed. Choosing a kind's row goes to its
// flaws.

#include <QTreeWidget>

#include <functional>

#include "model/inspection/model_inspection.h"
#include "model/tree/object_tree.h"
#include "view/flaws/flaw_kinds.h"

namespace tarvelle {

class InspectorPanel : public QTreeWidget {
public:
    explicit InspectorPanel(QWidget* parent = nullptr);

    // One top row per inspected surface of tree, named after its group and
    // item, over its ten kinds; a line that says how to inspect when the
    // load did not.
    void Fill(const GroupEntry& tree, const ModelInspection& inspection);
    void Empty();

    // A row of a kind of flaw clicked or activated: the surface's item and
    // the kind (holes and open edges both show open edges).
    std::function<void(const GeometryItem* item, FlawKind kind)> kindChosen;
};

}  // namespace tarvelle
