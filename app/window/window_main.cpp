#include "app/window/window_main.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string_view>

#include "app/window/display_check.h"
#include "app/window/main_dialog.h"

namespace tarvelle {

bool WantsWindow(int argc, char** argv)
{
    return argc <= 1 || (argc == 2 && !std::string_view(argv[1]).starts_with("-"));
}

int RunWindow(int argc, char** argv)
{
    if (!DisplayReachable()) {
        std::fprintf(stderr,
                     "tarvelle: the window needs a display: set DISPLAY, or use a command without one "
                     "(tarvelle --help lists them)\n");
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
    return application.exec();
}

}  // namespace tarvelle
