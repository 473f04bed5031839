#include "app/window/window_main.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/window/display/display_check.h"
#include "app/window/main_dialog.h"

namespace tarvelle {

int RunWindow(int argc, char** argv)
{
    const DisplayCheck display;
    if (!display.Reachable()) {
        std::fprintf(stderr,
                     "tarvelle: the window needs a display that can be reached: set DISPLAY, or use a command "
                     "without one (tarvelle --help lists them)\n");
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tarvelle");
    QApplication::setDesktopFileName("tarvelle");
    MainDialog dialog;
    dialog.show();
    if (argc == 2) {
        const QString path = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(0, &dialog, [&dialog, path] { dialog.OpenPath(path); });
    }
    const int status = application.exec();
    // The window has saved what it keeps. A load cancelled by the close and
    // the model go with the process: waiting for either could keep a closed
    // window's process alive for seconds.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace tarvelle
