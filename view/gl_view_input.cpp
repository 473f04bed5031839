// GLView's input: mouse, wheel and arrow keys as the camera's input devices.

#include "view/gl_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace tarvelle {

namespace {

int MouseButtonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::BackButton:
        return 3;
    default:
        return -1;
    }
}

}  // namespace

void GLView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->globalPosition().toPoint();
    input_.MoveTo(p.x(), p.y());
    PollInput(true);
}

void GLView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->globalPosition().toPoint();
    input_.MoveTo(p.x(), p.y());
    input_.SetButton(MouseButtonIndex(event->button()), true);
    if (event->button() == Qt::LeftButton)
        PollInput(false);
    else if (event->button() == Qt::RightButton)
        PollInput(true);
}

void GLView::mouseReleaseEvent(QMouseEvent* event)
{
    input_.SetButton(MouseButtonIndex(event->button()), false);
}

void GLView::wheelEvent(QWheelEvent* event)
{
    input_.AddWheel(event->angleDelta().y());
    PollInput(true);
    // The idle-time wheel poll, run once the events queued now are handled.
    QTimer::singleShot(0, this, [this] { PollWheel(); });
    event->accept();
}

bool GLView::KeyEvent(QKeyEvent* event, bool held)
{
    std::uint8_t scan = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        scan = ScanUp;
        break;
    case Qt::Key_Down:
        scan = ScanDown;
        break;
    case Qt::Key_Left:
        scan = ScanLeft;
        break;
    case Qt::Key_Right:
        scan = ScanRight;
        break;
    default:
        return false;
    }
    // A held key repeats as release and press pairs; it stays held.
    if (!held && event->isAutoRepeat())
        return true;
    input_.SetKey(scan, held);
    return true;
}

void GLView::keyPressEvent(QKeyEvent* event)
{
    if (!KeyEvent(event, true)) {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // Each press and each repeat of a held arrow is one poll.
    PollInput(true);
}

void GLView::keyReleaseEvent(QKeyEvent* event)
{
    if (!KeyEvent(event, false))
        QOpenGLWidget::keyReleaseEvent(event);
}

void GLView::focusOutEvent(QFocusEvent* event)
{
    // A key held as the focus leaves is released elsewhere: without this it
    // would stay held and pan at every later poll.
    input_.ReleaseKeys();
    QOpenGLWidget::focusOutEvent(event);
}

void GLView::leaveEvent(QEvent* event)
{
    PollWheel();
    QOpenGLWidget::leaveEvent(event);
}

}  // namespace tarvelle
