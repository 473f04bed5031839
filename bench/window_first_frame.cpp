// Time from opening a model in the window to its first frame on screen:
// the load on its worker (the draw arrays included), the tree, the upload
// and the first draw, as a user waits for them. Prints the seconds of each
// run, one a line. Needs a display: run it under xvfb-run.
//   bench_window_first_frame FILE [RUNS]

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/window/main_dialog.h"
#include "view/gl_view.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_window_first_frame FILE [RUNS]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    const QTemporaryDir settings;
    for (int run = 0; run < runs; ++run) {
        tarvelle::MainDialog dialog(settings.filePath("settings.ini"));
        dialog.messageReporter = [](const QString& caption, const QString& text) {
            std::fprintf(stderr, "%s: %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
        };
        dialog.show();
        QEventLoop shown;
        QTimer::singleShot(200, &shown, &QEventLoop::quit);
        shown.exec();

        const auto start = std::chrono::steady_clock::now();
        // Frames swapped while the load runs show the view without the model;
        // the model's first frame is the first one after the load has ended.
        QEventLoop frame;
        QObject::connect(&dialog.View(), &QOpenGLWidget::frameSwapped, &frame, [&] {
            if (!dialog.Loading())
                frame.quit();
        });
        dialog.LoadModel(QString::fromLocal8Bit(argv[1]));
        frame.exec();
        if (!dialog.LastLoadShown()) {
            std::fprintf(stderr, "bench_window_first_frame: the model did not load\n");
            return 1;
        }
        std::printf("%.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::fflush(stdout);
    }
    return 0;
}
