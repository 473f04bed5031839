// The window while the camera moves: opens FILE in the window with its view
// at 800x600 and the default display options, drags the model with the left
// button as a user does (press, STEPS moves of 8 pixels, release) and prints
// one line of figures:
//   open_s        load start to the first frame showing the model (any kind)
//   open_full_s   load start to the first full picture
//   moving_fps    frames shown per second from the first move to the frame
//                 of the last
//   frames, light picture frames shown while moving, and how many were light ones
//   step_s, worst_step_s   the mean and the longest wait from a move to its
//                 frame
//   to_full_s     the last move to the first full picture after it: the
//                 light frame, the rest delay and the full frame
//   paused_step_s, paused_worst_s   the same for STEPS moves each sent after
//                 a pause of 50 to 300 ms (the full frame may be under way)
//   peak_mb       the peak resident set of the process (getrusage's
//                 ru_maxrss: the kernel's high-water mark, VmHWM in
//                 /proc/self/status)
// With `first`, the drag begins as soon as the first frame of the model
// shows, and the line holds open_s, first_step_s, first_worst_s and
// to_full_s of that drag.
// Each move is sent as soon as the frame of the one before has been shown.
// A hand on a mouse sends moves faster than any frame of a large model is
// drawn here, and Qt merges those waiting into one, so the view always has a
// fresh move when a frame ends: pacing by frames is that drag without its
// jitter, and it times every frame exactly. A steady 60 Hz drag of 30 steps
// would last half a second, shorter than one full frame of the 4M torus.
// Needs a display: run it under Xvfb (bench/window_motion/run does).
//   bench_window_motion FILE [STEPS] [first]

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/window/main_dialog.h"
#include "core/memory/free_memory.h"
#include "view/gl_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Runs the event loop until a frame is shown for which done is true, or
// limit seconds pass; the time it was shown, or nothing on timeout.
bool WaitForFrame(tarvelle::GLView& view, double limit, const std::function<bool()>& done, Clock::time_point& shown)
{
    QEventLoop loop;
    bool seen = false;
    QObject::connect(&view, &QOpenGLWidget::frameSwapped, &loop, [&] {
        if (!done())
            return;
        shown = Clock::now();
        seen = true;
        loop.quit();
    });
    QTimer::singleShot(static_cast<int>(limit * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return seen;
}

void SendMouse(tarvelle::GLView& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void Idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The waits from moves to their frames.
struct StepTimes {
    double total = 0.0;
    double worst = 0.0;
    int count = 0;

    void Add(double seconds)
    {
        total += seconds;
        worst = std::max(worst, seconds);
        ++count;
    }
    double Mean() const { return count > 0 ? total / count : 0.0; }
};

// Sends a move of the left button to `at` and waits for the next frame drawn;
// false on timeout.
bool Step(tarvelle::GLView& view, QPoint at, double limit, StepTimes& times, Clock::time_point& sent,
          Clock::time_point& shown)
{
    const int before = view.FramesDrawn();
    sent = Clock::now();
    SendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    if (!WaitForFrame(view, limit, [&] { return view.FramesDrawn() > before; }, shown))
        return false;
    times.Add(Seconds(sent, shown));
    return true;
}

// Releases the button after the last move, sent at lastMove and shown at
// lastFrame as kind; the time from that move to the full picture, or a
// negative one on timeout.
double ReleaseToFull(tarvelle::GLView& view, QPoint at, double limit, Clock::time_point lastMove,
                     Clock::time_point lastFrame)
{
    using Kind = tarvelle::GLView::FrameKind;
    const Kind lastMovingKind = view.LastFrameKind();
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The frame of the last move is the still picture when it is full;
    // otherwise the view draws the full one once the input rests.
    Clock::time_point full = lastFrame;
    if (lastMovingKind != Kind::Full &&
        !WaitForFrame(view, limit, [&] { return view.LastFrameKind() == Kind::Full; }, full))
        return -1.0;
    return Seconds(lastMove, full);
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_window_motion FILE [STEPS] [first]\n");
        return 2;
    }
    // As the window's program does at its start.
    tarvelle::LargeBlocks::Map(true);
    QApplication application(argc, argv);
    const int steps = argc > 2 ? std::atoi(argv[2]) : 30;
    const bool firstDrag = argc > 3 && std::strcmp(argv[3], "first") == 0;
    // Long enough for one full frame of the 4M torus on a loaded machine.
    const double limit = 300.0;
    using Kind = tarvelle::GLView::FrameKind;

    const QTemporaryDir settings;
    tarvelle::MainDialog dialog(settings.filePath("settings.ini"));
    dialog.messageReporter = [](const QString& caption, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
    };
    tarvelle::GLView& view = dialog.View();
    view.setFixedSize(800, 600);
    dialog.show();
    Idle(300);
    if (view.width() != 800 || view.height() != 600) {
        std::fprintf(stderr, "bench_window_motion: the view is %dx%d, not 800x600\n", view.width(), view.height());
        return 1;
    }

    const auto start = Clock::now();
    dialog.LoadModel(QString::fromLocal8Bit(argv[1]));
    Clock::time_point opened;
    // Frames swapped while the load runs show the view without the model.
    if (!WaitForFrame(view, limit, [&] { return !dialog.Loading() && view.LastFrameKind() != Kind::None; }, opened) ||
        !dialog.LastLoadShown()) {
        std::fprintf(stderr, "bench_window_motion: the model did not load\n");
        return 1;
    }
    const QPoint centre(400, 300);
    Clock::time_point sent;
    Clock::time_point shown;
    if (firstDrag) {
        SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        StepTimes first;
        for (int step = 1; step <= steps; ++step) {
            if (!Step(view, centre + QPoint(8 * step, 0), limit, first, sent, shown)) {
                std::fprintf(stderr, "bench_window_motion: no frame after move %d\n", step);
                return 1;
            }
        }
        const double toFull = ReleaseToFull(view, centre + QPoint(8 * steps, 0), limit, sent, shown);
        if (toFull < 0.0) {
            std::fprintf(stderr, "bench_window_motion: no full picture after the drag\n");
            return 1;
        }
        std::printf("open_s %.3f first_step_s %.3f first_worst_s %.3f first_to_full_s %.3f peak_mb %.1f\n",
                    Seconds(start, opened), first.Mean(), first.worst, toFull, PeakMegabytes());
        return 0;
    }
    Clock::time_point openedFull = opened;
    if (view.LastFrameKind() != Kind::Full &&
        !WaitForFrame(view, limit, [&] { return view.LastFrameKind() == Kind::Full; }, openedFull)) {
        std::fprintf(stderr, "bench_window_motion: no full picture after the load\n");
        return 1;
    }
    // Whatever the view still does after the load ends before the drag.
    Idle(500);

    SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    int frames = 0;
    int lightPictureFrames = 0;
    // A swap while a full frame is still being sliced shows the last
    // picture again: only swaps of a newly drawn one count.
    int drawn = view.FramesDrawn();
    const auto countFrames = QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&] {
        if (view.FramesDrawn() == drawn)
            return;
        drawn = view.FramesDrawn();
        ++frames;
        if (view.LastFrameKind() == Kind::LightPicture)
            ++lightPictureFrames;
    });
    Clock::time_point firstMove;
    StepTimes continuous;
    for (int step = 1; step <= steps; ++step) {
        if (!Step(view, centre + QPoint(8 * step, 0), limit, continuous, sent, shown)) {
            std::fprintf(stderr, "bench_window_motion: no frame after move %d\n", step);
            return 1;
        }
        if (step == 1)
            firstMove = sent;
    }
    QObject::disconnect(countFrames);
    const double moving = Seconds(firstMove, shown);
    const double toFull = ReleaseToFull(view, centre + QPoint(8 * steps, 0), limit, sent, shown);
    if (toFull < 0.0) {
        std::fprintf(stderr, "bench_window_motion: no full picture after the drag\n");
        return 1;
    }

    // Moves after pauses long enough for the full frame to begin, in a fixed
    // order of lengths.
    constexpr int pauses[] = {50, 200, 100, 300, 150, 250};
    SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    StepTimes paused;
    for (int step = 1; step <= steps; ++step) {
        Idle(pauses[step % std::size(pauses)]);
        if (!Step(view, centre + QPoint(-8 * step, 0), limit, paused, sent, shown)) {
            std::fprintf(stderr, "bench_window_motion: no frame after paused move %d\n", step);
            return 1;
        }
    }
    SendMouse(view, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);

    std::printf("open_s %.3f open_full_s %.3f moving_fps %.2f frames %d light %d step_s %.3f worst_step_s %.3f "
                "to_full_s %.3f paused_step_s %.3f paused_worst_s %.3f peak_mb %.1f\n",
                Seconds(start, opened), Seconds(start, openedFull), moving > 0.0 ? frames / moving : 0.0, frames,
                lightPictureFrames, continuous.Mean(), continuous.worst, toFull, paused.Mean(), paused.worst,
                PeakMegabytes());
    return 0;
}
