#pragma once
// InspectorPanel: beside the object tree, each surface's flaws as the load's
// inspection counted them (View > Inspect Models), one row a kind, the
// kinds the surface is free of greyed.

#include <QTreeWidget>

#include "model/inspection/model_inspection.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

class InspectorPanel : public QTreeWidget {
public:
    explicit InspectorPanel(QWidget* parent = nullptr);

    // One top row per inspected surface of tree, named after its group and
    // item, over its ten kinds; a line that says how to inspect when the
    // load did not.
    void Fill(const GroupEntry& tree, const ModelInspection& inspection);
    void Empty();
};

}  // namespace tarvelle
