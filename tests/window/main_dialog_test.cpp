/*
 * Drives the main dialog through WindowFixture and checks what a user would see: title, object
 * tree, background and image, check boxes, progress, recent files, drag and drop, exports and
 * saved pictures. Most tests load a sample, then compare tree lines, framebuffer pixels, or the
 * messages and questions WindowFixture records. Loads keep running after the call that starts
 * them, so tests wait with WaitIdle or qWaitFor before checking results. Timers let a test act
 * inside a modal dialog or during a load. AboutBox, ProgressDialog and PercentText are also
 * checked on their own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

#include "app/window/dialogs/about_box.h"
#include "app/window/dialogs/progress_dialog.h"
#include "app/window/main_dialog.h"
#include "app/window/tree/object_tree_view.h"
#include "app/window/tree/tree_images.h"
#include "model/model.h"
#include "tests/view/edit_camera.h"
#include "tests/window/window_fixture.h"
#include "view/gl_view.h"

namespace tarvelle {
namespace {

// Built once before any test runs and shared by most of them as the model to load.
const QString TownSample = WindowFixture::Sample("groups_and_materials.obj");

// The tree stores its icon choice under ImageRole as an int, so callers compare it with a
// TreeImage value cast to int.
int ImageOf(const QModelIndex& item)
{
    return item.data(ObjectTreeView::ImageRole).toInt();
}

// Mnemonic markers are removed from a copy of the text, so "Draw Face Edges" matches "&Draw Face
// Edges"; no match gives nullptr, which callers assert against before use.
QCheckBox* Box(MainDialog& dialog, const QString& text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (QString(box->text()).remove('&') == text)
            return box;
    }
    return nullptr;
}

// The item texts are full paths, top entry first; what the list shows on screen comes from its
// delegate and differs.
QStringList RecentItems(MainDialog& dialog)
{
    QStringList items;
    for (int i = 0; i < dialog.RecentList().count(); ++i)
        items << dialog.RecentList().itemText(i);
    return items;
}

TEST(MainDialog, StartsEmptyWithTheControlsAndTheDarkBackground)
{
    WindowFixture w;
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle");
    EXPECT_EQ(w.dialog->Tree().Rows().rowCount(), 0);
    for (const char* text : {"Draw Face Edges", "Draw Normals", "Lights on", "Draw Triangle Edges"})
        ASSERT_NE(Box(*w.dialog, text), nullptr) << text;
    EXPECT_TRUE(Box(*w.dialog, "Draw Face Edges")->isChecked());
    EXPECT_TRUE(Box(*w.dialog, "Lights on")->isChecked());
    EXPECT_FALSE(Box(*w.dialog, "Draw Normals")->isChecked());
    EXPECT_FALSE(Box(*w.dialog, "Draw Triangle Edges")->isChecked());
    // A red of 0.3 marks the dark empty background; a loaded model turns it to 0.75, as the next
    // test checks.
    EXPECT_FLOAT_EQ(w.dialog->View().ClearColour().red, 0.3f);
}

TEST(MainDialog, LoadShowsTitleTreeImagesAndLightBackground)
{
    WindowFixture w;
    // Turned before the load, so the rotX check at the end proves the load resets the camera.
    EditCamera(w.dialog->View(), [](Camera& c) { c.rotX = 30.0f; });
    ASSERT_TRUE(w.Load(TownSample));
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    const QStringList lines = w.TreeLines();
    // At least the 16 lines read by the two slices below, 0 to 8 for the root and 9 to 15 for
    // "base".
    ASSERT_GE(lines.size(), 18);
    // The root's own measurements come before its child group "base", whose lines are indented one
    // level deeper.
    EXPECT_EQ(lines.mid(0, 9), QStringList({"groups_and_materials", "  Type: surface3d", "  No Triangles: 2",
                                            "  No Points: 4", "  No Edges: 5", "  Closed: No", "  Volume: N/A",
                                            "  Surface Area: 36.0000", "  base"}));
    EXPECT_EQ(lines.mid(9, 7), QStringList({"    Type: surface3d", "    No Triangles: 12", "    No Points: 8",
                                            "    No Edges: 18", "    Closed: Yes", "    Volume: 16.0000",
                                            "    Surface Area: 48.0000"}));
    EXPECT_EQ(ImageOf(w.Item("groups_and_materials")), static_cast<int>(TreeImage::VisibleGroup));
    EXPECT_EQ(ImageOf(w.Item("base")), static_cast<int>(TreeImage::VisibleGroup));
    EXPECT_EQ(ImageOf(w.Item("No Edges: 18")), static_cast<int>(TreeImage::Measurement));
    // Measurement lines have their own image and map to no group, so later clicks on them can
    // change no visibility.
    EXPECT_EQ(w.dialog->Tree().GroupOf(w.Item("No Edges: 18")), nullptr);
    EXPECT_FLOAT_EQ(w.dialog->View().ClearColour().red, 0.75f);
    EXPECT_FLOAT_EQ(w.dialog->View().ClearColour().green, 0.85f);
    EXPECT_FLOAT_EQ(w.dialog->View().ClearColour().blue, 0.95f);
    EXPECT_FLOAT_EQ(w.dialog->View().ViewCamera().rotX, 0.0f);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join("\n").toStdString();
}

TEST(MainDialog, TheViewShowsTheModelsBackgroundWhileItLoads)
{
    WindowFixture w;
    // Big enough that the load is still running when OpenPath returns, which the Loading check
    // relies on.
    const QString big = w.WriteBigModel(20000);
    ASSERT_TRUE(w.dialog->OpenPath(big));
    ASSERT_TRUE(w.dialog->Loading());
    // Drawn before the load ends: no dark frame before the model.
    EXPECT_FLOAT_EQ(w.dialog->View().ClearColour().red, 0.75f);
    // The background colour in bytes: 0.75, 0.85 and 0.95 of 255 give 191.25, 216.75 and 242.25,
    // read back as 191, 217 and 242.
    EXPECT_EQ(w.dialog->View().grabFramebuffer().pixelColor(2, 2), QColor(191, 217, 242));
    ASSERT_TRUE(w.WaitIdle());
    EXPECT_FLOAT_EQ(w.dialog->View().ClearColour().red, 0.75f);

    // A first load that shows nothing leaves the empty view dark again.
    WindowFixture empty;
    EXPECT_FALSE(empty.Load(empty.folder.filePath("missing.obj")));
    EXPECT_FLOAT_EQ(empty.dialog->View().ClearColour().red, 0.3f);
}

TEST(MainDialog, FailedLoadKeepsTheShownModelAndOffersWhatWasRead)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    // The model's address tells whether a load replaced it, independent of what it contains.
    const Model* shown = &w.dialog->CurrentModel();
    const QStringList tree = w.TreeLines();
    const QString status = w.dialog->ModelStatus().text();
    // The test data folder macro joins with the literal at compile time.
    const QString bad = TARVELLE_TEST_DATA_DIR "/window/face_index_out_of_range.obj";
    EXPECT_FALSE(w.Load(bad));
    ASSERT_EQ(w.questions.size(), 1);
    // Each recorded question is title, text and offered button joined by '|'.
    EXPECT_EQ(w.questions[0], "Tarvelle|" + bad +
                                  ":5: face corner \"9\": the vertex index is outside 1 to 3 (status -4)\n\nThe "
                                  "model shown is unchanged.|Show What Was Read");
    // Title, tree, view and status bar all still show the model before.
    EXPECT_EQ(&w.dialog->CurrentModel(), shown);
    EXPECT_EQ(w.TreeLines(), tree);
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    EXPECT_EQ(w.dialog->ModelStatus().text(), status);

    // Accepted, the part read before the failure shows, measured, and every
    // place says it is incomplete.
    w.answer = 0;
    EXPECT_FALSE(w.Load(bad));
    EXPECT_NE(&w.dialog->CurrentModel(), shown);
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + bad + " (incomplete)");
    EXPECT_EQ(w.TreeLines().mid(0, 3),
              QStringList({"face_index_out_of_range (incomplete)", "  Type: surface3d", "  No Triangles: 1"}));
    EXPECT_TRUE(w.dialog->ModelStatus().text().contains("incomplete"));
    // One triangle read before the failure, as the tree's "No Triangles: 1" shows, and the status
    // uses the singular.
    EXPECT_TRUE(w.dialog->ModelStatus().text().startsWith("1 triangle "));

    // A file that cannot be opened has nothing to show.
    w.questions.clear();
    EXPECT_FALSE(w.Load(w.folder.filePath("missing.obj")));
    EXPECT_TRUE(w.questions.isEmpty());
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages[0], "Tarvelle|" + w.folder.filePath("missing.obj") +
                                 ": cannot open: No such file or directory (status 0)");
}

// ClickItem's second argument places the click across the item's row: 8 lands on the icon, 30 on
// the label, -10 on the expand arrow, and width - 4 past the label.
TEST(MainDialog, ClicksOnIconOrLabelToggleGroupsAndTheirDescendants)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    Model& model = w.dialog->CurrentModel();
    ObjectTreeView& tree = w.dialog->Tree();
    ModelGroup* base = tree.GroupOf(w.Item("base"));
    ModelGroup* tower = tree.GroupOf(w.Item("tower"));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(tower, nullptr);

    // On the icon: the root and every group under it hide.
    w.ClickItem(w.Item("groups_and_materials"), 8);
    // Visibility is held as 0 or 1 on the model and on each group.
    EXPECT_EQ(model.visible, 0);
    EXPECT_EQ(base->visible, 0);
    EXPECT_EQ(tower->visible, 0);
    EXPECT_EQ(ImageOf(w.Item("groups_and_materials")), static_cast<int>(TreeImage::HiddenGroup));
    EXPECT_EQ(ImageOf(w.Item("tower")), static_cast<int>(TreeImage::HiddenGroup));
    // The model's shown items follow at the click, not at the next paint.
    EXPECT_EQ(model.shownItems.Count(), 0);

    // On a hidden child's label: it and its ancestors show, its siblings not.
    const QRect towerRect = tree.visualRect(w.Item("tower"));
    w.ClickItem(w.Item("tower"), 30);
    EXPECT_EQ(tower->visible, 1);
    EXPECT_EQ(model.visible, 1);
    EXPECT_EQ(base->visible, 0);
    EXPECT_EQ(ImageOf(w.Item("groups_and_materials")), static_cast<int>(TreeImage::VisibleGroup));
    EXPECT_EQ(ImageOf(w.Item("base")), static_cast<int>(TreeImage::HiddenGroup));
    std::vector<GeometryItem*> shown;
    for (GeometryItem* item : model.shownItems)
        shown.push_back(item);
    // The live set is compared in order with VisibleItems, so both must list items the same way.
    EXPECT_EQ(shown, model.VisibleItems());
    EXPECT_FALSE(shown.empty());

    // Right of the label, and on a measurement line: nothing.
    ASSERT_GT(towerRect.width(), 120);
    w.ClickItem(w.Item("tower"), towerRect.width() - 4);
    EXPECT_EQ(tower->visible, 1);
    // On the expand arrow left of the icon: it folds, nothing else.
    w.ClickItem(w.Item("base"), -10);
    EXPECT_FALSE(tree.isExpanded(w.Item("base")));
    EXPECT_EQ(base->visible, 0);
    // "base" was just folded, and its "Volume: 16.0000" line must be on screen to be clicked.
    w.dialog->Tree().expandAll();
    w.ClickItem(w.Item("Volume: 16.0000"), 8);
    EXPECT_EQ(base->visible, 0);
    EXPECT_EQ(model.visible, 1);
}

TEST(MainDialog, HidingAGroupRemovesItFromTheImage)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    const QImage shown = w.dialog->View().grabFramebuffer();
    w.ClickItem(w.Item("groups_and_materials"), 8);
    const QImage hidden = w.dialog->View().grabFramebuffer();
    EXPECT_NE(shown, hidden);
    // Nothing is drawn: every pixel is the background.
    const QColor background = hidden.pixelColor(0, 0);
    // The centre of the view, where the model lay, now matches the corner pixel.
    EXPECT_EQ(hidden.pixelColor(hidden.width() / 2, hidden.height() / 2), background);
}

// A load made with "Draw Face Edges" unticked still records the outlines,
// so ticking it afterwards draws them.
TEST(MainDialog, FaceEdgesTickedAfterALoadAreDrawn)
{
    WindowFixture w;
    QCheckBox* box = Box(*w.dialog, "Draw Face Edges");
    // Unticked before the load, so the model is built while face edges are off.
    box->setChecked(false);
    ASSERT_TRUE(w.Load(TownSample));
    const QImage without = w.dialog->View().grabFramebuffer();
    box->setChecked(true);
    EXPECT_EQ(w.dialog->CurrentModel().display.drawFaceEdges, 1);
    EXPECT_NE(w.dialog->View().grabFramebuffer(), without);
    // Buffered drawing off sends frames down the immediate path, which must draw the edges too.
    EditSettings(w.dialog->View(), [](FrameSettings& s) { s.bufferedDrawing = false; });
    EXPECT_NE(w.dialog->View().grabFramebuffer(), without) << "immediate";
}

TEST(MainDialog, CheckBoxesSetTheFlagsAndChangeTheImage)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    // Held by reference, so each flag lambda reads the loaded model's settings as they are when it
    // is called.
    const DisplaySettings& display = w.dialog->CurrentModel().display;
    QImage before = w.dialog->View().grabFramebuffer();
    struct Case {
        const char* box;
        std::function<bool()> flag;
    };
    const Case cases[] = {
        // Face edges first: triangle edges drawn over them would hide them.
        {"Draw Face Edges", [&] { return display.drawFaceEdges == 1; }},
        {"Draw Triangle Edges", [&] { return display.drawTriangleEdges == 1; }},
        {"Draw Normals", [&] { return display.drawNormals == 1; }},
        {"Lights on", [&] { return w.dialog->View().LightsOn(); }},
    };
    for (const Case& c : cases) {
        QCheckBox* box = Box(*w.dialog, c.box);
        const bool was = box->isChecked();
        EXPECT_EQ(c.flag(), was) << c.box;
        // Clicked near the left edge so the press lands on the box's indicator, not beside it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(box->isChecked(), !was) << c.box;
        EXPECT_EQ(c.flag(), !was) << c.box;
        const QImage after = w.dialog->View().grabFramebuffer();
        // Each image is compared with the one from the case before, so every box must change the
        // picture on its own.
        EXPECT_NE(after, before) << c.box;
        before = after;
    }
    // The boxes hold for the next model too.
    ASSERT_TRUE(w.Load(WindowFixture::Sample("unit_cube.obj")));
    EXPECT_EQ(w.dialog->CurrentModel().display.drawTriangleEdges, 1);
    EXPECT_EQ(w.dialog->CurrentModel().display.drawFaceEdges, 0);
}

TEST(MainDialog, EnterAndEscapeNeverCloseTheWindow)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    // Both the dialog and the tree get the keys, since either may hold focus when a user presses
    // them.
    for (QWidget* target : {static_cast<QWidget*>(w.dialog.get()), static_cast<QWidget*>(&w.dialog->Tree())}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(target, key);
        // Gives any close that a key press would start time to happen before visibility is
        // checked.
        QTest::qWait(20);
        EXPECT_TRUE(w.dialog->isVisible());
    }
}

TEST(MainDialog, ProgressRisesToTheEndAndCancelLeavesTheShownModel)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    const QString big = w.WriteBigModel(60000);

    QStringList seen;
    QTimer watch;
    // A zero interval fires on every pass of the event loop while Load waits, and a text is
    // recorded only when it differs from the last one.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ProgressDialog* progress = w.dialog->Progress()) {
            EXPECT_EQ(progress->windowTitle(), "Progress...");
            // The window stays usable while a load runs.
            EXPECT_FALSE(progress->isModal());
            if (seen.isEmpty() || seen.last() != progress->Text())
                seen << progress->Text();
        }
    });
    watch.start(0);
    ASSERT_TRUE(w.Load(big));
    watch.stop();
    // At least three distinct texts, so the rise over the load is really observed.
    ASSERT_GE(seen.size(), 3) << seen.join(" | ").toStdString();
    double last = -1.0;
    for (const QString& text : seen) {
        // The number before the first space, as "42.13 %  ..." gives 42.13; each must be at least
        // the previous one.
        const double value = text.section(' ', 0, 0).toDouble();
        EXPECT_GE(value, last) << text.toStdString();
        EXPECT_LE(value, 100.0) << text.toStdString();
        EXPECT_TRUE(text.contains(" %")) << text.toStdString();
        last = value;
    }
    EXPECT_TRUE(seen.last().startsWith("100.00 %")) << seen.join(" | ").toStdString();
    // The progress dialog is gone once the load ends.
    EXPECT_EQ(w.dialog->Progress(), nullptr);

    ASSERT_TRUE(w.Load(TownSample));
    const Model* shown = &w.dialog->CurrentModel();
    const QStringList tree = w.TreeLines();
    w.dialog->LoadModel(big);
    // Waits until the progress has moved past 0.00 %, so Escape interrupts a load that is under
    // way.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        ProgressDialog* progress = w.dialog->Progress();
        return progress && progress->Text() != "0.00 %";
    }));
    // As the "Cancel" button does.
    QTest::keyClick(w.dialog->Progress(), Qt::Key_Escape);
    ASSERT_TRUE(w.WaitIdle());
    // The cancelled load reports it showed nothing, and no message is raised for it.
    EXPECT_FALSE(w.dialog->LastLoadShown());
    EXPECT_EQ(&w.dialog->CurrentModel(), shown);
    EXPECT_EQ(w.TreeLines(), tree);
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    EXPECT_TRUE(w.messages.isEmpty());
}

TEST(MainDialog, ZoomAndResetCommandsMoveTheCamera)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* reset = nullptr;
    for (QAction* action : w.dialog->findChildren<QAction*>()) {
        if (action->text() == "Zoom &In")
            zoomIn = action;
        else if (action->text() == "Zoom &Out")
            zoomOut = action;
        else if (action->text() == "&Reset View")
            reset = action;
    }
    ASSERT_TRUE(zoomIn && zoomOut && reset);
    const Camera& camera = w.dialog->View().ViewCamera();
    // Read through a reference into the view's camera, so later reads see each command's effect.
    const float start = camera.distance;
    // In brings the model closer: the camera's negative distance grows.
    zoomIn->trigger();
    EXPECT_FLOAT_EQ(camera.distance, start + 1.0f);
    zoomOut->trigger();
    zoomOut->trigger();
    // One step in and two out leave the distance one unit below where it started.
    EXPECT_FLOAT_EQ(camera.distance, start - 1.0f);
    // Ctrl+= is Ctrl++ without the Shift that most keyboards need for "+".
    EXPECT_TRUE(zoomIn->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)));
    EXPECT_TRUE(zoomIn->shortcuts().contains(QKeySequence(QKeySequence::ZoomIn)));
    // Turned away so Reset View has something to undo.
    EditCamera(w.dialog->View(), [](Camera& c) { c.rotY = 40.0f; });
    reset->trigger();
    EXPECT_FLOAT_EQ(camera.rotY, 0.0f);
}

// A model large enough for a first light picture is framed by the load,
// beside that picture, as Fit Model frames it.
TEST(MainDialog, ALargeModelIsFramedAsFitModelFramesIt)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("off_centre.obj"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A grid of 300 by 300 quads (180,000 triangles) tilted over z, its
    // highest corner farthest from the centre of its box.
    constexpr int n = 300;
    QByteArray obj;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x)
            obj += QByteArray("v ") + QByteArray::number(x * 0.01 + 5) + ' ' + QByteArray::number(y * 0.02) + ' ' +
                   QByteArray::number(x * y * 1e-4) + '\n';
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Vertices are numbered row by row from 1, so the quad at x = 0, y = 0 uses 1, 2, 303
            // and 302: the next corner, then the two above them in the next row of 301.
            const int a = y * (n + 1) + x + 1;
            obj += "f " + QByteArray::number(a) + ' ' + QByteArray::number(a + 1) + ' ' +
                   QByteArray::number(a + n + 2) + ' ' + QByteArray::number(a + n + 1) + '\n';
        }
    }
    file.write(obj);
    file.close();
    WindowFixture w;
    ASSERT_TRUE(w.Load(folder.filePath("off_centre.obj")));
    const Camera loaded = w.dialog->View().ViewCamera();
    w.dialog->View().FitModel();
    const Camera fitted = w.dialog->View().ViewCamera();
    // A scale other than 1 shows the load did frame the model, and exact equality shows the
    // framing is the same one FitModel computes.
    EXPECT_NE(loaded.viewScale, 1.0f);
    EXPECT_EQ(loaded.viewScale, fitted.viewScale);
    EXPECT_EQ(loaded.pivot.x, fitted.pivot.x);
    EXPECT_EQ(loaded.pivot.y, fitted.pivot.y);
    EXPECT_EQ(loaded.pivot.z, fitted.pivot.z);
}

TEST(AboutBox, ShowsTheVersionAndNoPlaceholderAddress)
{
    QWidget parent;
    AboutBox about(&parent);
    EXPECT_EQ(about.windowTitle(), "About...");
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    // The build text comes from the TARVELLE_VERSION macro set at build time.
    for (const QString& text : {QString("Developed by:"), QString("Build:  ") + TARVELLE_VERSION, QString("Tarvelle")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    // Uninstalled, there is no README to link to, and no other address.
    EXPECT_FALSE(texts.join('\n').contains("href")) << texts.join('\n').toStdString();
}

TEST(ProgressText, NamesTheStageThatRuns)
{
    QWidget parent;
    ProgressDialog progress(&parent);
    // 250 % is shown capped at 100.00 %.
    progress.SetPercent(250.0f);
    EXPECT_EQ(progress.Text(), "100.00 %");
    progress.SetStage(LoadStage::EdgeSets, 2, 5);
    EXPECT_EQ(progress.Text(), QString("100.00 %  ") + LoadStageText(LoadStage::EdgeSets) + " (2 of 5)");
    // A finished count names the stage that follows, here Orientation, while Centring at 1 of 1
    // below still names Centring, with no count.
    progress.SetStage(LoadStage::EdgeSets, 5, 5);
    EXPECT_EQ(progress.Text(), QString("100.00 %  ") + LoadStageText(LoadStage::Orientation));
    progress.SetStage(LoadStage::Centring, 1, 1);
    EXPECT_EQ(progress.Text(), QString("100.00 %  ") + LoadStageText(LoadStage::Centring));
}

TEST(ProgressText, TwoDecimalsCappedAtAHundred)
{
    EXPECT_EQ(PercentText(0.0f), "0.00 %");
    // A half at the third decimal rounds up: 42.125 is expected as 42.13, and 100.7 is capped at
    // 100.00.
    EXPECT_EQ(PercentText(42.125f), "42.13 %");
    EXPECT_EQ(PercentText(100.0f), "100.00 %");
    EXPECT_EQ(PercentText(100.7f), "100.00 %");
}

TEST(MainDialog, RecentFilesMoveToTheTopAndSurviveARestart)
{
    WindowFixture w;
    const QString cube = WindowFixture::Sample("unit_cube.obj");
    // Names that differ only in case are two files.
    const QString upper = w.folder.filePath("Cube.obj");
    const QString lower = w.folder.filePath("cube.obj");
    ASSERT_TRUE(QFile::copy(cube, upper));
    ASSERT_TRUE(QFile::copy(cube, lower));
    // OpenPath starts a load and WaitIdle lets it finish before the next, so the list order
    // follows the opening order.
    ASSERT_TRUE(w.dialog->OpenPath(TownSample) && w.WaitIdle());
    ASSERT_TRUE(w.dialog->OpenPath(upper) && w.WaitIdle());
    ASSERT_TRUE(w.dialog->OpenPath(lower) && w.WaitIdle());
    ASSERT_TRUE(w.dialog->OpenPath(TownSample) && w.WaitIdle());
    // Opening the sample again moves it to the top instead of adding it twice, and both cases of
    // the cube name stay.
    EXPECT_EQ(RecentItems(*w.dialog), QStringList({TownSample, lower, upper}));

    // The new dialog reads the list back from the settings file.
    w.Restart();
    EXPECT_EQ(RecentItems(*w.dialog), QStringList({TownSample, lower, upper}));

    // A file that is gone leaves the list when chosen, with a message.
    ASSERT_TRUE(QFile::remove(lower));
    // The missing file fails to open, and the list and the message both change.
    EXPECT_FALSE(w.dialog->OpenPath(lower));
    EXPECT_EQ(RecentItems(*w.dialog), QStringList({TownSample, upper}));
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains(lower));
}

TEST(MainDialog, RecentFilesShowTheirNamesFirstThenTheirFolders)
{
    WindowFixture w;
    const QString cube = WindowFixture::Sample("unit_cube.obj");
    // A long folder that would leave no room for the names.
    QDir(w.folder.path()).mkpath("a_folder_with_a_rather_long_name/and_another_one_below_it/and_a_third");
    const QString folder = w.folder.filePath("a_folder_with_a_rather_long_name/and_another_one_below_it/and_a_third");
    const QString first = folder + "/scan_left.obj";
    const QString second = folder + "/scan_right.obj";
    ASSERT_TRUE(QFile::copy(cube, first));
    ASSERT_TRUE(QFile::copy(cube, second));
    ASSERT_TRUE(w.dialog->OpenPath(first) && w.WaitIdle());
    ASSERT_TRUE(w.dialog->OpenPath(second) && w.WaitIdle());
    QComboBox& list = w.dialog->RecentList();
    // The items are the paths, shown name first.
    ASSERT_EQ(RecentItems(*w.dialog), QStringList({second, first}));
    QAbstractItemDelegate* delegate = list.view()->itemDelegate();
    auto* shown = qobject_cast<QStyledItemDelegate*>(delegate);
    ASSERT_NE(shown, nullptr);
    const QString text = shown->displayText(list.itemText(0), QLocale());
    // The name, an em dash, then the folder, so a long folder cannot push the name out of sight.
    EXPECT_EQ(text, QString::fromUtf8("scan_right.obj \u2014 ") + folder);
    EXPECT_TRUE(shown->displayText(list.itemText(1), QLocale()).startsWith("scan_left.obj "));
    // The full path also stays available as the item's tooltip.
    EXPECT_EQ(list.itemData(0, Qt::ToolTipRole).toString(), second);
    // Opened, the list is as wide as its longest entry, or cut at its end.
    EXPECT_GE(list.view()->minimumWidth(), list.view()->fontMetrics().horizontalAdvance(text));
    EXPECT_EQ(list.view()->textElideMode(), Qt::ElideRight);
}

TEST(MainDialog, RecentFilesThatCannotBeSavedAreToldOnce)
{
    QTemporaryDir folder;
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A settings file under a plain file: no folder can be made for it.
    const QString settings = folder.filePath("file/settings.ini");
    MainDialog dialog(settings);
    QStringList messages;
    dialog.messageReporter = [&](const QString&, const QString& text) { messages << text; };
    ASSERT_TRUE(dialog.OpenPath(TownSample));
    ASSERT_TRUE(dialog.OpenPath(WindowFixture::Sample("unit_cube.obj")));
    // Both opens start loads; waiting for the last lets both record their entries first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Loading(); }));
    // Two saves failed, yet only one message is expected.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(settings + ": cannot be written")) << messages[0].toStdString();
    // The list in the window keeps both entries even though neither could be saved.
    EXPECT_EQ(RecentItems(dialog).size(), 2);
}

TEST(MainDialog, RecentFilesKeepTwenty)
{
    WindowFixture w;
    const QString cube = WindowFixture::Sample("unit_cube.obj");
    for (int i = 0; i < 22; ++i) {
        const QString path = w.folder.filePath(QString("cube%1.obj").arg(i));
        ASSERT_TRUE(QFile::copy(cube, path));
        // Twenty-two different files, each opened to the end before the next.
        ASSERT_TRUE(w.dialog->OpenPath(path) && w.WaitIdle());
    }
    QStringList items = RecentItems(*w.dialog);
    ASSERT_EQ(items.size(), 20);
    EXPECT_EQ(items.first(), w.folder.filePath("cube21.obj"));
    // Of 22 opens the last 20 remain: cube21 at the top and cube2 at the bottom, so cube0 and
    // cube1 were dropped.
    EXPECT_EQ(items.last(), w.folder.filePath("cube2.obj"));

    // A path given relative to the current folder is listed as the file's
    // absolute path, good from any folder.
    const QString current = QDir::currentPath();
    // Restored right after, so the change cannot reach later code.
    QDir::setCurrent(w.folder.path());
    EXPECT_TRUE(w.dialog->OpenPath("cube5.obj") && w.WaitIdle());
    QDir::setCurrent(current);
    items = RecentItems(*w.dialog);
    EXPECT_EQ(items.first(), w.folder.filePath("cube5.obj"));
    // The relative open matched the existing absolute entry and moved it to the top, not adding a
    // second one.
    EXPECT_EQ(items.count(w.folder.filePath("cube5.obj")), 1);
}

TEST(MainDialog, ChoosingARecentEntryLoadsIt)
{
    WindowFixture w;
    ASSERT_TRUE(w.dialog->OpenPath(TownSample) && w.WaitIdle());
    ASSERT_TRUE(w.dialog->OpenPath(WindowFixture::Sample("unit_cube.obj")) && w.WaitIdle());
    QComboBox& list = w.dialog->RecentList();
    ASSERT_EQ(list.itemText(1), TownSample);
    // Emitting activated stands in for a user choosing the second entry.
    emit list.activated(1);
    // Gives the load time to start before WaitIdle checks for idleness.
    QTest::qWait(50);
    ASSERT_TRUE(w.WaitIdle());
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    // The chosen entry moves to the top like any other open.
    EXPECT_EQ(list.itemText(0), TownSample);
}

TEST(MainDialog, DroppedObjFileOpens)
{
    WindowFixture w;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(TownSample)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    // Entering with an OBJ file must be accepted, or the drop that follows would not arrive.
    QCoreApplication::sendEvent(w.dialog.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w.dialog.get(), &drop);
    QTest::qWait(50);
    ASSERT_TRUE(w.WaitIdle());
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    EXPECT_EQ(w.dialog->RecentList().itemText(0), TownSample);

    // Other files are not taken.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(WindowFixture::Sample("textured_cube.mtl"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
    // Events start out accepted, so this reset is what makes the check below show a refusal by the
    // dialog.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(w.dialog.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// The OBJ export's file dialog says once what the copy leaves out; the
// chosen file is written with the textures it keeps.
TEST(MainDialog, ObjExportDialogSaysWhatIsNotKept)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(WindowFixture::Sample("textured_cube.obj")));
    const QString target = w.folder.filePath("copy.obj");
    QStringList notes;
    // Looked for until it shows: the dialog runs its own event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The export's file dialog runs its own event loop, so it is reached through the
        // application's active modal widget.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped at once so the notes are collected and the dialog answered only once.
        answer.stop();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().contains("normals"))
                notes << label->text();
        }
        // Typed, as a user does: selectFile may yet be undone by the dialog's
        // own start, which suggests the export's name (a repaint of the view
        // coming first delays it).
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(target);
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(20);
    w.dialog->ExportObj();
    // Exactly one label in the dialog may mention normals.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("Not kept: normals, which are never read.")) << notes[0].toStdString();
    QFile library(w.folder.filePath("copy.mtl"));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    // The texture is written relative to the folder of the copy, so the copy finds it from where
    // it lies.
    const QString expected = "map_Kd " + QDir(w.folder.path()).relativeFilePath(WindowFixture::Sample("textured_cube.bmp"));
    EXPECT_TRUE(QString(library.readAll()).contains(expected + "\n")) << expected.toStdString();
}

TEST(MainDialog, ExportsWriteAndNeverOverwriteTheInputs)
{
    WindowFixture w;
    // Nothing is loaded yet, so there is nothing to export.
    EXPECT_FALSE(w.dialog->ExportObjTo(w.folder.filePath("early.obj")));
    ASSERT_TRUE(w.Load(TownSample));
    w.messages.clear();
    EXPECT_TRUE(w.dialog->ExportObjTo(w.folder.filePath("points.OBJ")));
    EXPECT_TRUE(QFile::exists(w.folder.filePath("points.OBJ")));
    // The material file takes the name of the OBJ with its extension replaced, even when that
    // extension is upper case.
    EXPECT_TRUE(QFile::exists(w.folder.filePath("points.mtl")));
    EXPECT_TRUE(w.dialog->ExportPointsTo(w.folder.filePath("points.txt")));
    QFile points(w.folder.filePath("points.txt"));
    ASSERT_TRUE(points.open(QIODevice::ReadOnly));
    // Each point line holds three coordinates separated by spaces.
    EXPECT_TRUE(points.readLine().trimmed().split(' ').size() == 3);
    EXPECT_TRUE(w.messages.isEmpty());

    QFile sample(TownSample);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray before = sample.readAll();
    // The loaded model's own file is refused as a target, with a message, and its bytes stay as
    // they were.
    EXPECT_FALSE(w.dialog->ExportPointsTo(TownSample));
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains("refusing to write over")) << w.messages[0].toStdString();
    sample.seek(0);
    EXPECT_EQ(sample.readAll(), before);

    w.messages.clear();
    const QString nowhere = w.folder.filePath("no/such/folder/points.txt");
    EXPECT_FALSE(w.dialog->ExportPointsTo(nowhere));
    ASSERT_EQ(w.messages.size(), 1);
    // The message names the missing folder, so the user sees which part of the path failed.
    EXPECT_TRUE(w.messages[0].contains("no/such/folder")) << w.messages[0].toStdString();
}

TEST(MainDialog, SavesTheViewAsPng)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    const QString path = w.folder.filePath("view.png");
    ASSERT_TRUE(w.dialog->SaveViewTo(path));
    const QImage saved(path);
    // The saved picture has the view's framebuffer size.
    EXPECT_EQ(saved.size(), w.dialog->View().grabFramebuffer().size());
    EXPECT_FALSE(w.dialog->SaveViewTo(w.folder.filePath("no/such/view.png")));
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains("no/such/view.png"));
    // A full disk is told, not reported as written (the replacement agreed to).
    w.answer = 0;
    // A write to the full device must fail and be reported, with the system's error text in the
    // message.
    EXPECT_FALSE(w.dialog->SaveViewTo("/dev/full"));
    ASSERT_EQ(w.messages.size(), 2);
    EXPECT_TRUE(w.messages[1].contains("No space left on device")) << w.messages[1].toStdString();
}

}  // namespace
}  // namespace tarvelle
