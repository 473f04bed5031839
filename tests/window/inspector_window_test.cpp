/*
 * Checks the inspector panel of the main dialog against a generated OBJ file, with
 * WriteCrossingCubes writing three unit cubes and Rows flattening the panel's tree into indented
 * text lines. The first two cubes overlap in one group and the third stands apart in another. The
 * test loads the same file twice through WindowFixture, first with inspection off and then with
 * "&Inspect Models" checked, so the second load must refill the panel. It then checks row texts
 * and which rows are greyed or expanded.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTreeWidget>

#include "app/window/inspector/inspector_panel.h"
#include "app/window/main_dialog.h"
#include "tests/window/window_fixture.h"

namespace tarvelle {
namespace {

// Two cubes passing through each other, in one group, beside a closed cube.
QString WriteCrossingCubes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text;
    // Each row moves one cube: the second by half a unit on every axis so it pierces the first,
    // the third by five on x so it touches neither. Bits 0, 1 and 2 of k pick 0 or 1 on x, y and
    // z, so k = 6 gives (0, 1, 1) plus the move.
    const double moves[3][3] = {{0, 0, 0}, {0.5, 0.5, 0.5}, {5, 0, 0}};
    for (const auto& move : moves) {
        for (int k = 0; k < 8; ++k)
            text += QString("v %1 %2 %3\n").arg((k & 1) + move[0]).arg(((k >> 1) & 1) + move[1]).arg((k >> 2) + move[2]).toUtf8();
    }
    // OBJ indices start at 1 and each cube's corners follow the previous cube's, hence the + 8 *
    // cube on every corner.
    const int quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (int cube = 0; cube < 3; ++cube) {
        // Cube 1 gets no g line, so its faces stay in "crossing" with cube 0's.
        if (cube != 1)
            text += cube == 0 ? "g crossing\n" : "g apart\n";
        for (const auto& q : quads)
            text += QString("f %1 %2 %3 %4\n").arg(q[0] + 8 * cube).arg(q[1] + 8 * cube).arg(q[2] + 8 * cube).arg(q[3] + 8 * cube).toUtf8();
    }
    file.write(text);
    return path;
}

// Top rows appear as their text and children are indented by two spaces, so a failed size check
// can print the whole panel.
QStringList Rows(const QTreeWidget& panel)
{
    QStringList rows;
    for (int i = 0; i < panel.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = panel.topLevelItem(i);
        rows << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            rows << "  " + top->child(j)->text(0);
    }
    return rows;
}

TEST(InspectorWindow, InspectedLoadFillsThePanelAndGreysTheCleanKinds)
{
    WindowFixture window;
    const QString path = WriteCrossingCubes(window.folder.filePath("crossing.obj"));
    // Not asked for: the panel says how.
    ASSERT_TRUE(window.Load(path));
    InspectorPanel& panel = window.dialog->Inspector();
    ASSERT_EQ(panel.topLevelItemCount(), 1);
    EXPECT_TRUE(panel.topLevelItem(0)->text(0).startsWith("Not inspected"));

    QAction* inspect = window.Action("&Inspect Models");
    ASSERT_NE(inspect, nullptr);
    inspect->setChecked(true);
    ASSERT_TRUE(window.Load(path));
    const QStringList rows = Rows(panel);
    // Two surfaces of eleven lines each, a title and ten children; rows[k + 1] is child k, which
    // is why row 8 is child 7 below.
    ASSERT_EQ(rows.size(), 22) << rows.join("\n").toStdString();
    EXPECT_EQ(rows[0], "crossing / surf1");
    EXPECT_EQ(rows[1], "  Shells: 2");
    EXPECT_EQ(rows[8], "  Self-intersecting Triangles: 12");
    EXPECT_EQ(rows[10], "  Solid: No");
    EXPECT_EQ(rows[11], "apart / surf2  (solid)");
    // Kinds a surface is free of are greyed; its flaws are not.
    const QTreeWidgetItem* crossing = panel.topLevelItem(0);
    // Greyed means the palette's disabled text colour, so the check follows whatever style the
    // application runs with.
    const QColor grey = panel.palette().brush(QPalette::Disabled, QPalette::Text).color();
    EXPECT_EQ(crossing->child(1)->foreground(0).color(), grey);  // Holes: 0
    EXPECT_NE(crossing->child(7)->foreground(0).color(), grey);  // Self-intersecting
    EXPECT_NE(crossing->child(0)->foreground(0).color(), grey);  // two shells in one surface
    EXPECT_NE(crossing->child(9)->foreground(0).color(), grey);  // Solid: No
    EXPECT_TRUE(crossing->isExpanded());
    EXPECT_FALSE(panel.topLevelItem(1)->isExpanded());
}

}  // namespace
}  // namespace tarvelle
