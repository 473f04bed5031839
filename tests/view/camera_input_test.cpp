/*
 * Drives a GLView kept off screen with Qt mouse, wheel and key events and checks how its Camera
 * moves: left drags turn, right drags pan by the view units a pixel spans at the pivot, wheel
 * notches step the distance and held arrow keys pan at each poll. Tests on a bare Camera and
 * InputDevices check the same rules without a window. Two tests on a current GL view check a
 * resize to height zero and a shutdown done twice.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

#include "view/camera/camera.h"
#include "view/gl/gl_headers.h"
#include "edit_camera.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

// Each test gets a fresh 200 by 150 view, so its camera starts at distance -15 with no pan or
// turn, and 150 is the pixel height the expected pan steps use.
class CameraEvents : public testing::Test {
protected:
    void SetUp() override
    {
        view_.setAttribute(Qt::WA_DontShowOnScreen);
        view_.Create(nullptr, 0, 0, 200, 150, 1000);
    }

    // The global position is mapped from the view, as a real event would carry it; button is the
    // one that changed, held the buttons down after the change.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(view_.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view_, &event);
    }
    // The wheel turns at the view's centre; in Qt's units a delta of 120 is one common notch.
    void Wheel(int delta)
    {
        const QPointF at(100, 75);
        QWheelEvent event(at, view_.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view_, &event);
    }
    void Key(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&view_, &event);
    }

    GLView view_;
};

TEST_F(CameraEvents, LeftDragTurnsByAThirdOfTheMovement)
{
    // The move before the press sets where the drag starts, so the later move to (130, 160) counts
    // 30 right and 60 down.
    Send(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, {130, 160}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotX, 20.0f);  // dy / 3
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotY, 10.0f);  // dx / 3
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotZ, 0.0f);
    // After the release, moving neither turns nor pans.
    Send(QEvent::MouseButtonRelease, {130, 160}, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseMove, {150, 170}, Qt::NoButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotX, 20.0f);
    EXPECT_FLOAT_EQ(view_.ViewCamera().panX, 0.0f);
}

TEST_F(CameraEvents, RightDragPansByTheViewUnitsThePixelsSpanAtThePivot)
{
    // 2 * 15 * tan(22.5 degrees) view units span the 150 pixels of the view
    // at the pivot's depth.
    const double perPixel = 2.0 * 15.0 * std::tan(M_PI / 8.0) / 150.0;
    // PanPerPixel takes the view height in pixels: 2 * 15 * 0.4142 / 150 is about 0.0828 view
    // units.
    EXPECT_NEAR(view_.ViewCamera().PanPerPixel(150), perPixel, 1e-9);
    Send(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    // The cursor goes 10 right and 10 up the screen, and both pans grow, so screen up is positive
    // y.
    Send(QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::RightButton);
    EXPECT_FLOAT_EQ(view_.ViewCamera().panX, static_cast<float>(10 * perPixel));
    EXPECT_FLOAT_EQ(view_.ViewCamera().panY, static_cast<float>(10 * perPixel));
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotX, 0.0f);
    // Twice as far, twice the view units a pixel; the camera at the pivot
    // pans as if one view unit away.
    Camera far = view_.ViewCamera();
    far.distance = -30.0f;
    EXPECT_NEAR(far.PanPerPixel(150), 2 * perPixel, 1e-9);
    far.distance = 0.0f;
    EXPECT_NEAR(far.PanPerPixel(150), perPixel / 15.0, 1e-9);
}

TEST_F(CameraEvents, BothButtonsTurnAndPanInOnePoll)
{
    Send(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // One move of 6 right and 3 down, both buttons held: turns of 3 / 3 = 1 about x and 6 / 3 = 2
    // about y, and pans of 6 and -3 pixels' worth.
    Send(QEvent::MouseMove, {56, 53}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotX, 1.0f);
    EXPECT_FLOAT_EQ(view_.ViewCamera().rotY, 2.0f);
    const double perPixel = view_.ViewCamera().PanPerPixel(150);
    EXPECT_FLOAT_EQ(view_.ViewCamera().panX, static_cast<float>(6 * perPixel));
    EXPECT_FLOAT_EQ(view_.ViewCamera().panY, static_cast<float>(-3 * perPixel));
}

TEST_F(CameraEvents, WheelStepsInThePoll)
{
    // A notch toward the screen brings the model 0.4 view units closer, so a
    // notch never jumps through a model framed to radius 5.
    Wheel(120);
    EXPECT_FLOAT_EQ(view_.ViewCamera().distance, -15.0f + 0.4f);
    Wheel(-120);
    // Two notches back from -14.6 land at -15.4: near the model each notch is a fixed 0.4.
    Wheel(-120);
    EXPECT_FLOAT_EQ(view_.ViewCamera().distance, -15.0f - 0.4f);
    EditCamera(view_, [](Camera& c) { c.distance = -29.99f; });
    Wheel(120);
    EXPECT_FLOAT_EQ(view_.ViewCamera().distance, -29.99f + 0.4f);
    EditCamera(view_, [](Camera& c) { c.distance = -200.0f; });
    Wheel(-120);
    // Far out the step is proportional: 200 * 120 / 600 away from the model.
    EXPECT_FLOAT_EQ(view_.ViewCamera().distance, -240.0f);
}

TEST_F(CameraEvents, ArrowKeysPanByAFiftiethOfTheViewPerPoll)
{
    // A fiftieth of 150 pixels is 3 pixels' worth of pan a poll.
    const auto step = static_cast<float>(0.02 * 150 * view_.ViewCamera().PanPerPixel(150));
    Key(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_FLOAT_EQ(view_.ViewCamera().panY, step);
    // Still held: the next poll (a mouse move) pans again.
    Send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(view_.ViewCamera().panY, 2 * step);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    Key(QEvent::KeyPress, Qt::Key_Left);
    // Each press polls while its key is down, so left, pressed and then released, takes one step
    // off x.
    Key(QEvent::KeyRelease, Qt::Key_Left);
    Key(QEvent::KeyPress, Qt::Key_Right);
    Key(QEvent::KeyPress, Qt::Key_Down);
    // Right is held while down is pressed: both apply in that poll.
    EXPECT_FLOAT_EQ(view_.ViewCamera().panX, step - step + step);
    EXPECT_FLOAT_EQ(view_.ViewCamera().panY, 2 * step - step);
}

TEST_F(CameraEvents, IdleWheelPollNeedsTheCursorInTheView)
{
    QCursor::setPos(view_.mapToGlobal(QPoint(100, 75)));
    if (!view_.CursorInView())
        GTEST_SKIP() << "the display does not move the cursor";
    // AddWheel queues a notch without any event; PollWheel applies it only while the cursor is in
    // the view.
    view_.Input().AddWheel(-120);
    view_.PollWheel();
    EXPECT_FLOAT_EQ(view_.ViewCamera().distance, -15.0f - 0.4f);
    QCursor::setPos(view_.mapToGlobal(QPoint(400, 400)));
    EXPECT_FALSE(view_.CursorInView());
    // With the cursor outside, the queued notch is not applied: the distance stays -15.4 and the
    // mouse is not acquired.
    view_.Input().AddWheel(-120);
    view_.PollWheel();
    EXPECT_FLOAT_EQ(view_.ViewCamera().distance, -15.4f);
    EXPECT_FALSE(view_.Input().MouseAcquired());
}

TEST(Camera, WheelStepFixedBelow30ProportionalFrom30)
{
    Camera near;
    near.distance = -29.99f;
    // ApplyWheel answers whether it moved the camera; a zero delta moves nothing and answers
    // false.
    ASSERT_TRUE(near.ApplyWheel(120));
    EXPECT_FLOAT_EQ(near.distance, -29.99f + 0.4f);
    Camera far;
    far.distance = -30.0f;
    ASSERT_TRUE(far.ApplyWheel(120));
    // From 30 out the step grows with the distance: 30 * 120 / 600 = 6, so -30 becomes -24.
    EXPECT_FLOAT_EQ(far.distance, -30.0f + 30.0f * 120 / 600);
    EXPECT_FALSE(far.ApplyWheel(0));
}

TEST(Camera, KeyByteMustBeExactly0x80)
{
    Camera camera;
    KeyState keys{};
    // A key counts as held only at exactly 0x80: up at 0x81 leaves panY at zero, while right pans
    // x by 0.02 * 100 pixels' worth.
    keys[ScanUp] = 0x81;
    keys[ScanRight] = 0x80;
    EXPECT_TRUE(camera.ApplyInput(keys, {}, 100));
    EXPECT_FLOAT_EQ(camera.panY, 0.0f);
    EXPECT_FLOAT_EQ(camera.panX, static_cast<float>(0.02 * 100 * camera.PanPerPixel(100)));
    // With no key held and no mouse change, ApplyInput answers false.
    EXPECT_FALSE(camera.ApplyInput(KeyState{}, {}, 100));
}

TEST(Camera, ResetRestoresTheStart)
{
    Camera camera;
    camera.distance = 3.0f;
    camera.panX = camera.panY = 1.0f;
    // AddRotation adds to the angles, so two calls of 3 about z make 6.
    camera.AddRotation(1.0f, 2.0f, 3.0f);
    camera.AddRotation(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(camera.rotZ, 6.0f);
    camera.ResetView();
    EXPECT_FLOAT_EQ(camera.distance, -15.0f);
    EXPECT_FLOAT_EQ(camera.panX + camera.panY + camera.rotX + camera.rotY + camera.rotZ, 0.0f);
}

TEST(InputDevices, UnacquiredMouseReadsNothing)
{
    InputDevices input;
    // Movement before AcquireMouse is not reported: dx reads 0 though the cursor moved 5.
    input.MoveTo(0, 0);
    input.MoveTo(5, 7);
    input.SetButton(0, true);
    EXPECT_EQ(input.ReadMouse().dx, 0);
    input.AcquireMouse();
    input.MoveTo(8, 7);
    // Once acquired, a read gives the movement from 5 to 8 as 3 and the held button as 0x80; the
    // read uses the movement up, so the next gives 0.
    const MouseState read = input.ReadMouse();
    EXPECT_EQ(read.dx, 3);
    EXPECT_EQ(read.buttons[0], 0x80);
    EXPECT_EQ(input.ReadMouse().dx, 0);
}

TEST(GLViewResize, HeightZeroIsTakenAsOne)
{
    const auto view = MakeCurrentView();
    view->Resize(300, 0);
    // A GL viewport reads as x, y, width, height; the zero height is stored as 1.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 1);
    // The perspective of a 300 by 1 view: x is scaled by 1/300 of y's.
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[5] / projection[0], 300.0f);
}

TEST(GLViewShutdown, TwiceReleasesNothingTwice)
{
    auto view = MakeCurrentView();
    // The outline font's display lists exist while the view is up, the one for a character at base
    // plus its code.
    ASSERT_NE(view->OutlineFontBase(), NoFontLists);
    const GLuint base = view->OutlineFontBase();
    EXPECT_EQ(glIsList(base + 'A'), GL_TRUE);
    // Shutdown deletes the lists and sets both bases to NoFontLists, so a second Shutdown finds
    // none left to delete.
    view->Shutdown();
    EXPECT_EQ(view->OutlineFontBase(), NoFontLists);
    EXPECT_EQ(view->BitmapFontBase(), NoFontLists);
    // glIsList asks the current context, so the view's context must be made current first.
    view->makeCurrent();
    EXPECT_EQ(glIsList(base + 'A'), GL_FALSE);
    view->Shutdown();
    EXPECT_EQ(view->OutlineFontBase(), NoFontLists);
}

}  // namespace
}  // namespace tarvelle
