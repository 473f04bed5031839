// The window while a full frame is drawn in slices: what is asked of it
// meanwhile is handled between two slices, before the frame completes.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "tests/window/window_fixture.h"
#include "view/gl_view.h"

namespace tarvelle {
namespace {

QAction* MenuAction(MainDialog& dialog, const QString& text)
{
    for (QAction* action : dialog.menuBar()->findChildren<QAction*>()) {
        if (QString(action->text()).remove('&') == text)
            return action;
    }
    return nullptr;
}

TEST(WindowSlicing, CloseQuitAndMenusAnswerWhileAFrameIsSliced)
{
    enum class Act { Close, CtrlQ, ZoomIn };
    // n labels failures by the enum's value: Close is 0, CtrlQ 1, ZoomIn 2. The loop runs them in
    // the order Close, ZoomIn, CtrlQ.
    for (const Act act : {Act::Close, Act::ZoomIn, Act::CtrlQ}) {
        const int n = static_cast<int>(act);
        WindowFixture w;
        ASSERT_TRUE(w.Load(WindowFixture::Sample("groups_and_materials.obj")));
        // Ctrl+Q is a shortcut and reaches only the active window, so the run is skipped where the
        // display cannot activate one.
        if (act == Act::CtrlQ) {
            w.dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(w.dialog.get()))
                GTEST_SKIP() << "the display does not activate windows";
        }
        GLView& view = w.dialog->View();
        // A fixed slice of 1 keeps the frame spread over many slices, so the wait below can catch
        // it part-drawn.
        view.Sliced().SetFixedSlice(1);
        view.DrawFrame();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.Sliced().Slices() >= 2; })) << n;
        const int frames = view.FramesDrawn();
        const float distance = view.ViewCamera().distance;
        // before and after start at the opposite of what is expected, so the test cannot pass if
        // the timer's lambda never runs.
        SlicedFrame::State before = SlicedFrame::State::Idle;
        SlicedFrame::State after = SlicedFrame::State::Done;
        bool handled = false;
        // A zero-delay timer runs the command from the event loop, which is where it lands between
        // two slices of the frame.
        QTimer::singleShot(0, w.dialog.get(), [&] {
            before = view.Sliced().Current();
            if (act == Act::Close)
                w.dialog->close();
            else if (act == Act::CtrlQ)
                QTest::keyClick(w.dialog.get(), Qt::Key_Q, Qt::ControlModifier);
            else
                MenuAction(*w.dialog, "Zoom In")->trigger();
            after = view.Sliced().Current();
            handled = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled; })) << n;
        EXPECT_EQ(before, SlicedFrame::State::Slicing) << n;
        // The slicing is already Idle when the command returns: the partial frame was abandoned in
        // the same call, not finished first.
        EXPECT_EQ(after, SlicedFrame::State::Idle) << n;
        if (act == Act::ZoomIn) {
            EXPECT_EQ(view.ViewCamera().distance, distance + 1.0f);
            // The new picture is sliced from its start.
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.Sliced().Current() == SlicedFrame::State::Slicing; }));
        } else {
            EXPECT_FALSE(w.dialog->isVisible()) << n;
            // For close and quit the frame count is unchanged: the sliced frame was never
            // completed.
            EXPECT_EQ(view.FramesDrawn(), frames) << n;
        }
    }
}

}  // namespace
}  // namespace tarvelle
