#include "app/window/inspector/inspector_panel.h"

#include <QHeaderView>

#include <array>
#include <iterator>
#include <string>

#include "model/geometry_item.h"

namespace tarvelle {

namespace {

// Whether a line of InspectionLines tells of nothing wrong.
bool Clean(const SurfaceInspection& inspection, std::size_t line)
{
    const std::int64_t counts[] = {0,
                                   inspection.holes,
                                   inspection.openEdges,
                                   inspection.nonManifoldEdges,
                                   inspection.nonManifoldVertices,
                                   inspection.duplicateTriangles,
                                   inspection.turnedTriangles + (inspection.orientable ? 0 : 1),
                                   inspection.selfIntersectingTriangles};
    if (line == 0)
        return inspection.shells <= 1;
    if (line < std::size(counts))
        return counts[line] == 0;
    // The Euler characteristic is no flaw; "Solid: No" sums the others up.
    return line == 8 || inspection.solid;
}

void AddGroup(QTreeWidget& panel, const GroupEntry& group, const ModelInspection& inspection, const QString& path)
{
    for (const SurfaceEntry& entry : group.surfaces) {
        const SurfaceInspection* found = InspectionOf(&inspection, entry.item);
        if (!found)
            continue;
        auto* top = new QTreeWidgetItem(&panel, {path + QString::fromUtf8(entry.item->name.CStr()) +
                                                 (found->solid ? "  (solid)" : "")});
        const std::array<std::string, 10> lines = InspectionLines(*found);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto* row = new QTreeWidgetItem(top, {QString::fromStdString(lines[i])});
            if (Clean(*found, i))
                row->setForeground(0, panel.palette().brush(QPalette::Disabled, QPalette::Text));
        }
        top->setExpanded(!found->solid);
    }
    for (const GroupEntry& child : group.children)
        AddGroup(panel, child, inspection, path + QString::fromUtf8(child.Name()) + " / ");
}

}  // namespace

InspectorPanel::InspectorPanel(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderLabel("Inspector");
    header()->setStretchLastSection(true);
    Empty();
}

void InspectorPanel::Fill(const GroupEntry& tree, const ModelInspection& inspection)
{
    clear();
    if (inspection.empty()) {
        Empty();
        return;
    }
    AddGroup(*this, tree, inspection, {});
}

void InspectorPanel::Empty()
{
    clear();
    auto* hint = new QTreeWidgetItem(this, {"Not inspected: View > Inspect Models, then load"});
    hint->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
}

}  // namespace tarvelle
