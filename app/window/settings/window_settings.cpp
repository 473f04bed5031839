/*
 * Reads and writes the window's layout and display options under fixed keys in one QSettings
 * store, opened fresh by each call. An empty file name gives the program's per-user store in the
 * platform's native format; any other name is an INI file at that path. Reading falls back key by
 * key to the DisplayOptions defaults, so a missing or partial store yields defaults for whatever
 * it lacks. Writing sets every key and syncs at once.
 */
#include "app/window/settings/window_settings.h"

namespace tarvelle {

namespace {

// The part before the slash is the QSettings group, which becomes a section in an INI file.
constexpr const char* GeometryKey = "window/geometry";
constexpr const char* SplitterKey = "window/splitter";
constexpr const char* FaceEdgesKey = "display/faceEdges";
constexpr const char* NormalsKey = "display/normals";
constexpr const char* LightsKey = "display/lights";
constexpr const char* TriangleEdgesKey = "display/triangleEdges";
constexpr const char* OpenEdgesKey = "display/openEdges";
constexpr const char* FrameOnLoadKey = "display/frameModelsOnLoad";
constexpr const char* VertexColoursKey = "display/vertexColours";
constexpr const char* SmoothShadingKey = "display/smoothShading";

}  // namespace

std::unique_ptr<QSettings> OpenSettings(const QString& file)
{
    // Organisation and application are both "Tarvelle", naming the per-user native store.
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Tarvelle", "Tarvelle");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

WindowLayout ReadWindowLayout(const QString& file)
{
    const std::unique_ptr<QSettings> settings = OpenSettings(file);
    WindowLayout layout;
    // A default-built DisplayOptions supplies each key's fallback, so the defaults are kept only
    // in the struct.
    const DisplayOptions defaults;
    // A missing geometry or splitter reads as an empty QByteArray.
    layout.geometry = settings->value(GeometryKey).toByteArray();
    layout.splitter = settings->value(SplitterKey).toByteArray();
    layout.display.faceEdges = settings->value(FaceEdgesKey, defaults.faceEdges).toBool();
    layout.display.normals = settings->value(NormalsKey, defaults.normals).toBool();
    layout.display.lights = settings->value(LightsKey, defaults.lights).toBool();
    layout.display.triangleEdges = settings->value(TriangleEdgesKey, defaults.triangleEdges).toBool();
    layout.display.openEdges = settings->value(OpenEdgesKey, defaults.openEdges).toBool();
    layout.display.frameOnLoad = settings->value(FrameOnLoadKey, defaults.frameOnLoad).toBool();
    layout.display.vertexColours = settings->value(VertexColoursKey, defaults.vertexColours).toBool();
    layout.display.smoothShading = settings->value(SmoothShadingKey, defaults.smoothShading).toBool();
    return layout;
}

bool WriteWindowLayout(const QString& file, const WindowLayout& layout)
{
    const std::unique_ptr<QSettings> settings = OpenSettings(file);
    settings->setValue(GeometryKey, layout.geometry);
    settings->setValue(SplitterKey, layout.splitter);
    settings->setValue(FaceEdgesKey, layout.display.faceEdges);
    settings->setValue(NormalsKey, layout.display.normals);
    settings->setValue(LightsKey, layout.display.lights);
    settings->setValue(TriangleEdgesKey, layout.display.triangleEdges);
    settings->setValue(OpenEdgesKey, layout.display.openEdges);
    settings->setValue(FrameOnLoadKey, layout.display.frameOnLoad);
    settings->setValue(VertexColoursKey, layout.display.vertexColours);
    settings->setValue(SmoothShadingKey, layout.display.smoothShading);
    // sync forces the write now, so status reflects it; an access or format error gives false.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace tarvelle
