/*
 * Drives the main window's view commands through a WindowFixture: the zoom and fit keys, the
 * drawing switches, framing on load and the open-edge check box. Each persistence test changes a
 * control, closes the dialog, calls Restart and looks the control up again. It then checks both
 * the control's checked state and what reaches the loaded model or the view. The last test runs
 * the program's own screenshot command at the window's size and counts the pixels that differ from
 * the window's framebuffer. It also checks the order of the colours across the middle row.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <string>

#include "app/window/main_dialog.h"
#include "model/model.h"
#include "tests/view/edit_camera.h"
#include "tests/window/window_fixture.h"
#include "view/gl_view.h"

namespace tarvelle {
namespace {

// Sample files read from the test data folder; HugeCube is used wherever a known bounding size
// matters.
const QString ThreeQuads = QString(TARVELLE_TEST_DATA_DIR "/view/three_quads.obj");
const QString HugeCube = QString(TARVELLE_TEST_DATA_DIR "/view/huge_cube.obj");

// Finds a check box anywhere in the dialog by its text with the '&' mnemonic marks stripped, so
// "Draw Open Edges" matches "Draw &Open Edges". Gives nullptr when no box matches.
QCheckBox* Box(MainDialog& dialog, const QString& text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (QString(box->text()).remove('&') == text)
            return box;
    }
    return nullptr;
}

// Ctrl+= and Ctrl++ each add 1 to the camera distance and Ctrl+- takes 1 away. F fits the model,
// resetting distance and pan but not rotation.
TEST(ViewCommands, ZoomAndFitKeys)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(HugeCube));
    GLView& view = w.dialog->View();
    // Shortcuts reach only the active window.
    w.dialog->activateWindow();
    // Without an active window the shortcuts never arrive, so the test is skipped rather than
    // failed.
    if (!QTest::qWaitForWindowActive(w.dialog.get()))
        GTEST_SKIP() << "the display does not activate windows";
    // The keys are sent to the view itself, so it needs the focus.
    view.setFocus();
    const float start = view.ViewCamera().distance;
    QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view.ViewCamera().distance, start + 1.0f);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view.ViewCamera().distance, start + 2.0f);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view.ViewCamera().distance, start + 1.0f);
    // Pan and rotation are moved away from their fitted values so the F key's effect on each can
    // be seen.
    EditCamera(view, [](Camera& c) {
        c.panX = 4.0f;
        c.rotY = 30.0f;
    });
    QTest::keyClick(&view, Qt::Key_F);
    // -15 is the same distance that framing on load gives the cube in
    // FrameModelsOnLoadIsKeptAcrossRuns.
    EXPECT_FLOAT_EQ(view.ViewCamera().distance, -15.0f);
    EXPECT_FLOAT_EQ(view.ViewCamera().panX, 0.0f);
    EXPECT_FLOAT_EQ(view.ViewCamera().rotY, 30.0f);
}

// Each switch starts as its default; turned over, it reaches the model
// shown and the next one, and the next run.
TEST(ViewCommands, DrawingSwitchesAreKeptAcrossRuns)
{
    // One drawing switch: its menu text, a pointer to the byte in DisplaySettings it drives, and
    // the state it starts in.
    struct Switch {
        const char* text;
        std::uint8_t DisplaySettings::*flag;
        bool byDefault;
    };
    for (const Switch& s : {Switch{"&Vertex Colours", &DisplaySettings::drawVertexColours, true},
                            Switch{"&Smooth Shading", &DisplaySettings::drawSmoothNormals, false}}) {
        SCOPED_TRACE(s.text);
        WindowFixture w;
        QAction* action = w.Action(s.text);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->isChecked(), s.byDefault);
        ASSERT_TRUE(w.Load(HugeCube));
        // The flag is a std::uint8_t, so it is compared with 1 or 0, not with a bool.
        EXPECT_EQ(w.dialog->CurrentModel().display.*s.flag, s.byDefault ? 1 : 0);
        // Flipping the action alone must reach the model already shown, with no reload.
        action->setChecked(!s.byDefault);
        EXPECT_EQ(w.dialog->CurrentModel().display.*s.flag, s.byDefault ? 0 : 1);
        w.dialog->close();
        // After Restart the action is looked up again on the new window; its checked state can
        // only come from the saved settings.
        w.Restart();
        action = w.Action(s.text);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isChecked(), !s.byDefault);
        ASSERT_TRUE(w.Load(HugeCube));
        EXPECT_EQ(w.dialog->CurrentModel().display.*s.flag, s.byDefault ? 0 : 1);
    }
}

TEST(ViewCommands, FrameModelsOnLoadIsKeptAcrossRuns)
{
    WindowFixture w;
    QAction* frame = w.Action("Frame Models on &Load");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isChecked());
    ASSERT_TRUE(w.Load(HugeCube));
    GLView* view = &w.dialog->View();
    // The cube is 200,000 across: radius 5 in view units takes a tiny scale.
    EXPECT_NEAR(view->ViewCamera().viewScale, 5.0 / (100000.0 * std::sqrt(3.0)), 1e-9);
    EXPECT_FLOAT_EQ(view->ViewCamera().distance, -15.0f);

    frame->setChecked(false);
    w.dialog->close();
    w.Restart();
    frame = w.Action("Frame Models on &Load");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isChecked());
    // The view is taken again because the dialog it belonged to was replaced by Restart.
    view = &w.dialog->View();
    EditCamera(*view, [](Camera& c) {
        c.distance = -40.0f;
        c.panX = 1.5f;
        c.rotX = 20.0f;
    });
    ASSERT_TRUE(w.Load(HugeCube));
    // The fixed camera: scale 1, distance and pan kept, rotation reset.
    EXPECT_FLOAT_EQ(view->ViewCamera().viewScale, 1.0f);
    EXPECT_FLOAT_EQ(view->ViewCamera().distance, -40.0f);
    EXPECT_FLOAT_EQ(view->ViewCamera().panX, 1.5f);
    EXPECT_FLOAT_EQ(view->ViewCamera().rotX, 0.0f);
    // Fit frames all the same.
    w.Action("&Fit Model")->trigger();
    // Fit gives the tiny framing scale again (about 2.89e-5), far below the fixed camera's 1.
    EXPECT_LT(view->ViewCamera().viewScale, 1e-4f);
}

// Draw Open Edges is a check box, not a menu action, so Box is used instead of Action.
TEST(ViewCommands, DrawOpenEdgesIsAFifthOptionKeptAcrossRuns)
{
    WindowFixture w;
    QCheckBox* box = Box(*w.dialog, "Draw Open Edges");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(w.dialog->View().DrawsOpenEdges());
    box->click();
    EXPECT_TRUE(w.dialog->View().DrawsOpenEdges());
    w.dialog->close();
    w.Restart();
    box = Box(*w.dialog, "Draw Open Edges");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(w.dialog->View().DrawsOpenEdges());
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
}

TEST(ViewCommands, WindowAndScreenshotDrawTheSamePixels)
{
    WindowFixture w;
    // The pixels differing between what the window shows and the screenshot
    // of file with options.
    const auto differing = [&w](const QString& file, const std::string& options) {
        // Both images are converted to RGB888 so that only colour, not pixel format or alpha, can
        // make a pixel differ.
        const QImage shown = w.dialog->View().grabFramebuffer().convertToFormat(QImage::Format_RGB888);
        EXPECT_FALSE(shown.isNull());
        const QString out = w.folder.filePath("shown.png");
        // The screenshot is asked for at exactly the window's framebuffer size so the two images
        // can be compared pixel by pixel; the program's stderr is discarded.
        const std::string command = std::string(TARVELLE_BINARY) + " --screenshot " + out.toStdString() +
                                    " --size " + std::to_string(shown.width()) + "x" +
                                    std::to_string(shown.height()) + " " + options + " " + file.toStdString() +
                                    " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const QImage written = QImage(out).convertToFormat(QImage::Format_RGB888);
        if (written.size() != shown.size())
            return -1;
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixel(x, y) != written.pixel(x, y) ? 1 : 0;
        }
        return count;
    };
    // Smooth shading too: the window's faces made again with their
    // vertices' normals, the screenshot's streamed with them.
    const QString torus = QString(TARVELLE_TEST_DATA_DIR "/view/small_torus.obj");
    ASSERT_TRUE(w.Load(torus));
    QAction* smooth = w.Action("&Smooth Shading");
    ASSERT_NE(smooth, nullptr);
    // Each state of Smooth Shading in the window is paired with the matching screenshot option:
    // "--smooth-shading on" when checked, none otherwise.
    smooth->setChecked(true);
    EXPECT_EQ(differing(torus, "--smooth-shading on"), 0);
    smooth->setChecked(false);
    EXPECT_EQ(differing(torus, ""), 0);

    ASSERT_TRUE(w.Load(ThreeQuads));
    EXPECT_EQ(differing(ThreeQuads, ""), 0);
    const QImage shown = w.dialog->View().grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    // And the quads are green, red and blue, left to right.
    const int y = shown.height() / 2;
    QStringList colours;
    for (int x = 0; x < shown.width(); ++x) {
        const QColor c = shown.pixelColor(x, y);
        QString name;
        if (c.green() > 150 && c.red() < 60 && c.blue() < 60)
            name = "green";
        else if (c.red() > 150 && c.green() < 60 && c.blue() < 60)
            name = "red";
        else if (c.blue() > 150 && c.red() < 60 && c.green() < 60)
            name = "blue";
        if (!name.isEmpty() && (colours.isEmpty() || colours.back() != name))
            colours << name;
    }
    EXPECT_EQ(colours, QStringList({"green", "red", "blue"}));
}

}  // namespace
}  // namespace tarvelle
