#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

#include "app/window/inspector/flaw_legend.h"
#include "app/window/inspector/inspector_panel.h"
#include "app/window/main_dialog.h"
#include "model/geometry_item.h"
#include "tests/window/window_fixture.h"
#include "view/gl_view.h"

namespace tarvelle {
namespace {

// On the left a square plate of two triangles facing the camera (one hole:
// its outline); on the right a triangle facing the camera pierced by a
// thin one seen nearly edge-on (both self-intersecting, each its own hole).
QString WritePlateAndCross(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("g sheet\n"
               "v -3 -1 0\nv -1 -1 0\nv -1 1 0\nv -3 1 0\n"
               "f 1 2 3\nf 1 3 4\n"
               "g cross\n"
               "v 1 -1 0\nv 3 -1 0\nv 2 1 0\n"
               "v 1.5 0 -1\nv 2.5 0 -1\nv 2 0.2 1\n"
               "f 5 6 7\nf 8 9 10\n");
    return path;
}

// Pixels of the left and right halves of the view near colour.
struct Halves {
    int left = 0;
    int right = 0;
};

Halves Count(const QImage& image, QColor colour)
{
    Halves found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                std::abs(c.blue() - colour.blue()) < 30)
                (x < image.width() / 2 ? found.left : found.right) += 1;
        }
    }
    return found;
}

const QColor Red(255, 0, 0);
const QColor Orange(255, 130, 0);

TEST(FlawWindow, ShowFlawsDrawsTheHoleRedAndTheCrossingOrangeOnlyWhenOn)
{
    WindowFixture window;
    const QString path = WritePlateAndCross(window.folder.filePath("plate.obj"));
    ASSERT_TRUE(window.Load(path));
    GLView& view = window.dialog->View();
    const QImage off = view.GrabFullFrame().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(Count(off, Red).left + Count(off, Red).right, 0);
    EXPECT_EQ(Count(off, Orange).left + Count(off, Orange).right, 0);

    // Not inspected: turning Show Flaws on inspects it by loading it again,
    // with Inspect Models turned on, keeping the camera.
    QAction* show = window.Action("Show Fla&ws");
    ASSERT_NE(show, nullptr);
    view.Zoom(-2.0f);
    const Camera before = view.ViewCamera();
    show->setChecked(true);
    EXPECT_TRUE(window.dialog->Loading());
    ASSERT_TRUE(window.WaitIdle());
    EXPECT_TRUE(window.Action("&Inspect Models")->isChecked());
    ASSERT_NE(view.Flaws(), nullptr);
    EXPECT_FLOAT_EQ(view.ViewCamera().distance, before.distance);

    const QImage on = view.GrabFullFrame().convertToFormat(QImage::Format_RGB888);
    if (const char* keep = std::getenv("TARVELLE_KEEP_PICTURES"))
    {
        on.save(QString(keep) + "/flaws_on.png");
        window.dialog->grab().save(QString(keep) + "/flaws_window.png");
    }
    // The plate's outline is red, its inside not orange; the pierced
    // triangle is orange inside and red around.
    EXPECT_GT(Count(on, Red).left, 200);
    EXPECT_EQ(Count(on, Orange).left, 0);
    EXPECT_GT(Count(on, Orange).right, 1000);
    EXPECT_GT(Count(on, Red).right, 200);

    const FlawLegend& legend = window.dialog->Legend();
    EXPECT_TRUE(legend.isVisible());
    EXPECT_TRUE(legend.text().contains("Open edges: 10")) << legend.text().toStdString();
    EXPECT_TRUE(legend.text().contains("Self-intersecting triangles: 2"));

    show->setChecked(false);
    const QImage again = view.GrabFullFrame().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(Count(again, Orange).right, 0);
    EXPECT_EQ(Count(again, Red).left, 0);
    EXPECT_FALSE(legend.isVisible());
}

TEST(FlawWindow, NextAndPreviousFrameTheFlawsInOrder)
{
    WindowFixture window;
    const QString path = WritePlateAndCross(window.folder.filePath("plate.obj"));
    window.Action("Show Fla&ws")->setChecked(true);
    ASSERT_TRUE(window.Load(path));
    GLView& view = window.dialog->View();
    ASSERT_NE(view.Flaws(), nullptr);
    const Camera framed = view.ViewCamera();
    window.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.dialog.get()));
    view.setFocus();
    // The plate's open edges first, in the order of their vertex numbers:
    // (0, 1) along the bottom, then (1, 2) up its right side.
    QTest::keyClick(&view, Qt::Key_N);
    ASSERT_TRUE(view.HighlightedFlaw());
    EXPECT_EQ(view.HighlightedFlaw()->index, 0u);
    QTest::keyClick(&view, Qt::Key_N);
    EXPECT_EQ(view.HighlightedFlaw()->index, 1u);
    EXPECT_NEAR(view.ViewCamera().pivot.x, -1.0, 1e-9);
    EXPECT_NEAR(view.ViewCamera().pivot.y, 0.0, 1e-9);
    QTest::keyClick(&view, Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(view.HighlightedFlaw()->kind, FlawKind::OpenEdges);
    EXPECT_EQ(view.HighlightedFlaw()->index, 0u);
    EXPECT_NEAR(view.ViewCamera().pivot.x, -2.0, 1e-9);
    EXPECT_NEAR(view.ViewCamera().pivot.y, -1.0, 1e-9);
    // Close: the edge, two units long, fills a good part of the view.
    EXPECT_GT(view.ViewCamera().viewScale, 1.0f);
    // Backward past the first comes the last: the cross's second
    // self-intersecting triangle, the thin one.
    QTest::keyClick(&view, Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(view.HighlightedFlaw()->kind, FlawKind::SelfIntersectingTriangles);
    EXPECT_EQ(view.HighlightedFlaw()->index, 1u);
    EXPECT_NEAR(view.ViewCamera().pivot.x, 2.0, 1e-6);
    EXPECT_NEAR(view.ViewCamera().pivot.z, -1.0 / 3.0, 1e-6);
    if (const char* keep = std::getenv("TARVELLE_KEEP_PICTURES"))
        view.GrabFullFrame().save(QString(keep) + "/flaw_highlight.png");

    // A kind chosen in the inspector: that surface's first of it, then on.
    InspectorPanel& panel = window.dialog->Inspector();
    ASSERT_EQ(panel.topLevelItemCount(), 2);
    QTreeWidgetItem* row = panel.topLevelItem(1)->child(7);
    ASSERT_EQ(row->text(0), "Self-intersecting Triangles: 2");
    const auto click = [&] {
        panel.scrollToItem(row);
        QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.visualItemRect(row).center());
    };
    click();
    ASSERT_TRUE(view.HighlightedFlaw());
    EXPECT_EQ(view.HighlightedFlaw()->kind, FlawKind::SelfIntersectingTriangles);
    EXPECT_EQ(view.HighlightedFlaw()->index, 0u);
    EXPECT_NEAR(view.ViewCamera().pivot.y, -1.0 / 3.0, 1e-6);
    click();
    EXPECT_EQ(view.HighlightedFlaw()->index, 1u);

    // Hidden groups' flaws are neither counted, drawn nor visited.
    window.ClickItem(window.Item("sheet"), 8);
    const QString legend = window.dialog->Legend().text();
    EXPECT_TRUE(legend.contains("Open edges: 6")) << legend.toStdString();
    view.SetCamera(framed);
    const QImage hidden = view.GrabFullFrame().convertToFormat(QImage::Format_RGB888);
    EXPECT_GT(Count(hidden, Orange).right, 1000);
    EXPECT_EQ(Count(hidden, Red).left, 0);
    view.setFocus();
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(&view, Qt::Key_N);
        ASSERT_TRUE(view.HighlightedFlaw());
        EXPECT_EQ(QString::fromUtf8(view.HighlightedFlaw()->item->name.CStr()), "surf2");
    }
}

}  // namespace
}  // namespace tarvelle
