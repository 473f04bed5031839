// Dragging a large model in the window: opens FILE with the view at
// 800x600, waits for the still picture, sends 30 drag steps (each waits for
// its frame), and prints the time to the first frame and its kind, the
// frames a second while moving and how many were the light picture, and the
// time from the last step to the full picture; then the time PrepareLightPictureData
// takes on the model at the first light picture's size. Needs a display: run it
// under xvfb-run. TARVELLE_NO_LIGHT_PICTURE=1 draws the full picture throughout.
// With OUT, the last moving frame and the still one after it are written to
// OUT-moving.png and OUT-still.png, to be looked at.
//   bench_light_motion FILE [OUT]

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/window/main_dialog.h"
#include "formats/model_load.h"
#include "view/gl_view.h"
#include "view/light_picture/light_picture_data.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs the event loop until the view swaps a frame that satisfies done.
template <class Done>
void WaitForFrame(tarvelle::GLView& view, Done done)
{
    QEventLoop loop;
    QObject::connect(&view, &QOpenGLWidget::frameSwapped, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

void SendMouse(tarvelle::GLView& view, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_light_motion FILE\n");
        return 2;
    }
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QTemporaryDir settings;
    tarvelle::MainDialog dialog(settings.filePath("settings.ini"));
    tarvelle::GLView& view = dialog.View();
    view.setFixedSize(800, 600);
    tarvelle::EditSettings(view, [](tarvelle::FrameSettings& s) {
        s.lightPicture = std::getenv("TARVELLE_NO_LIGHT_PICTURE") == nullptr;
    });
    dialog.show();
    QEventLoop shown;
    QTimer::singleShot(300, &shown, &QEventLoop::quit);
    shown.exec();

    const auto open = Clock::now();
    dialog.LoadModel(QString::fromLocal8Bit(argv[1]));
    WaitForFrame(view, [&] { return !dialog.Loading(); });
    const bool firstLightPicture = view.LastFrameKind() == tarvelle::GLView::FrameKind::LightPicture;
    std::printf("open to first frame: %.3f s (%s)\n", Since(open), firstLightPicture ? "light" : "full");
    if (view.LastFrameKind() != tarvelle::GLView::FrameKind::Full)
        WaitForFrame(view, [&] { return view.LastFrameKind() == tarvelle::GLView::FrameKind::Full; });
    std::printf("open to full picture: %.3f s\n", Since(open));

    const QPoint centre(400, 300);
    SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    const int steps = 30;
    int light = 0;
    const auto drag = Clock::now();
    for (int step = 1; step <= steps; ++step) {
        SendMouse(view, QEvent::MouseMove, centre + QPoint(step * 4, step * 2), Qt::LeftButton);
        WaitForFrame(view, [] { return true; });
        light += view.LastFrameKind() == tarvelle::GLView::FrameKind::LightPicture ? 1 : 0;
    }
    const double dragSeconds = Since(drag);
    if (argc > 2)
        view.grabFramebuffer().save(QString::fromLocal8Bit(argv[2]) + "-moving.png");
    const auto released = Clock::now();
    SendMouse(view, QEvent::MouseButtonRelease, centre + QPoint(steps * 4, steps * 2), Qt::NoButton);
    if (view.LastFrameKind() != tarvelle::GLView::FrameKind::Full)
        WaitForFrame(view, [&] { return view.LastFrameKind() == tarvelle::GLView::FrameKind::Full; });
    std::printf("moving: %.1f frames/s, %d of %d light (%zu triangles)\n", steps / dragSeconds, light, steps,
                view.LightPicture().Triangles());
    std::printf("last step to full picture: %.3f s\n", Since(released));
    if (argc > 2)
        view.GrabFullFrame().save(QString::fromLocal8Bit(argv[2]) + "-still.png");

    tarvelle::LoadRequest request;
    request.path = argv[1];
    const tarvelle::LoadResult loaded = tarvelle::LoadModel(request);
    const auto prepare = Clock::now();
    const tarvelle::DrawData lightPicture = tarvelle::PrepareLightPictureData(*loaded.model, tarvelle::FirstLightPictureTriangles);
    std::printf("PrepareLightPictureData(%zu): %.3f s for %zu of %zu triangles\n", tarvelle::FirstLightPictureTriangles,
                Since(prepare), tarvelle::DrawnTriangles(lightPicture), tarvelle::ModelTriangles(*loaded.model));
    return 0;
}
