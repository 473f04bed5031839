#pragma once
// The window's settings file, where the recent files, the window's geometry,
// the splitter and the display options are kept across runs.

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>

namespace tarvelle {

// file empty: the user's own settings of the program.
std::unique_ptr<QSettings> OpenSettings(const QString& file);

// The display options as the check boxes hold them.
struct DisplayOptions {
    bool faceEdges = true;
    bool normals = false;
    bool lights = true;
    bool triangleEdges = false;
    bool openEdges = false;
    // A load frames the model; off, the camera stays where it was.
    bool frameOnLoad = true;
    // Faces are drawn in their vertex colours where they have them.
    bool vertexColours = true;
    // Faces are lit with their vertices' averaged normals.
    bool smoothShading = false;
};

struct WindowLayout {
    QByteArray geometry;  // QWidget::saveGeometry
    QByteArray splitter;  // QSplitter::saveState
    DisplayOptions display;
};

// What the last run kept; defaults for anything missing.
WindowLayout ReadWindowLayout(const QString& file);
// False when the file cannot be written.
bool WriteWindowLayout(const QString& file, const WindowLayout& layout);

}  // namespace tarvelle
