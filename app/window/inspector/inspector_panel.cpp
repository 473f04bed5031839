/*
 * Fills a tree widget with each inspected surface of a group tree and the ten lines
 * InspectionLines gives for it, greying the lines that report nothing wrong. Rows 1 to 7 carry the
 * flaw kind and the surface's item in user roles; activating or clicking such a row passes both to
 * kindChosen. Fill rebuilds the whole tree each time, and Empty replaces it with a single hint
 * row.
 */
#include "app/window/inspector/inspector_panel.h"

#include <QHeaderView>
#include <QStyle>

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

// The kind of flaw each of InspectionLines' rows 1 to 7 counts.
constexpr FlawKind RowKinds[] = {FlawKind::OpenEdges,          FlawKind::OpenEdges,
                                 FlawKind::NonManifoldEdges,   FlawKind::NonManifoldVertices,
                                 FlawKind::DuplicateTriangles, FlawKind::TurnedTriangles,
                                 FlawKind::SelfIntersectingTriangles};
// Roles from Qt::UserRole up are free for the program's own data: here the kind as an int and the
// item pointer as an integer.
constexpr int KindRole = Qt::UserRole;
constexpr int ItemRole = Qt::UserRole + 1;

void AddGroup(QTreeWidget& panel, const GroupEntry& group, const ModelInspection& inspection, const QString& path)
{
    for (const SurfaceEntry& entry : group.surfaces) {
        const SurfaceInspection* found = InspectionOf(&inspection, entry.item);
        // A surface that the inspection has no entry for gets no row.
        if (!found)
            continue;
        // The top row is named by its group path and then the item's name, for example "Body /
        // Wheels / " followed by the name.
        auto* top = new QTreeWidgetItem(&panel, {path + QString::fromUtf8(entry.item->name.CStr()) +
                                                 (found->solid ? "  (solid)" : "")});
        const std::array<std::string, 10> lines = InspectionLines(*found);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto* row = new QTreeWidgetItem(top, {QString::fromStdString(lines[i])});
            if (i >= 1 && i <= std::size(RowKinds)) {
                row->setData(0, KindRole, static_cast<int>(RowKinds[i - 1]));
                // The item's address is stored as an integer and cast back in the constructor's
                // handler, so it means something only while that item lives.
                row->setData(0, ItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry.item)));
            }
            if (Clean(*found, i))
                row->setForeground(0, panel.palette().brush(QPalette::Disabled, QPalette::Text));
        }
        // Solid surfaces start collapsed; flawed ones start open.
        top->setExpanded(!found->solid);
    }
    // Child groups follow the group's own surfaces, their path extended with the child's name and
    // " / ".
    for (const GroupEntry& child : group.children)
        AddGroup(panel, child, inspection, path + QString::fromUtf8(child.Name()) + " / ");
}

}  // namespace

InspectorPanel::InspectorPanel(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderLabel("Inspector");
    header()->setStretchLastSection(true);
    const auto chosen = [this](QTreeWidgetItem* row) {
        const QVariant kind = row ? row->data(0, KindRole) : QVariant();
        if (kind.isValid() && kindChosen)
            kindChosen(reinterpret_cast<const GeometryItem*>(row->data(0, ItemRole).value<quintptr>()),
                       static_cast<FlawKind>(kind.toInt()));
    };
    // Enter activates; so does a click where the style says so, else a
    // click is heard on its own.
    connect(this, &QTreeWidget::itemActivated, this, chosen);
    // When the style activates on a single click, itemActivated already fires for it; connecting
    // itemClicked as well would call kindChosen twice.
    if (!style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, this))
        connect(this, &QTreeWidget::itemClicked, this, chosen);
    Empty();
}

void InspectorPanel::Fill(const GroupEntry& tree, const ModelInspection& inspection)
{
    clear();
    // An inspection with nothing in it shows the hint instead of an empty tree.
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
