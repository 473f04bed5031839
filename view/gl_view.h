#pragma once
// GLView: the 3D view. A QOpenGLWidget with a compatibility-profile context
// that keeps the fixed OpenGL state, two lights, the font lists and the
// camera, turns mouse, wheel and arrow-key input into camera moves, and draws
// a frame only when something changed.

#include <QOpenGLWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/display_settings.h"
#include "view/camera.h"
#include "view/draw_buffers.h"
#include "view/draw_data.h"
#include "view/draw_stream.h"
#include "view/gl_fonts.h"
#include "view/input_devices.h"
#include "view/texture_names.h"

namespace tarvelle {

class Model;
struct GeometryItem;

class GLView : public QOpenGLWidget {
public:
    explicit GLView(QWidget* parent = nullptr);
    ~GLView() override;

    bool depthTest = true;
    // The client size of the last resize; QWidget's own width() and height()
    // keep their names.
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    bool lightsOn = false;
    std::array<float, 4> lightAmbient{};
    std::array<float, 4> lightDiffuse{};
    std::array<float, 4> light1Position{};
    std::array<float, 4> light2Position{};
    // distance, panX, panY, rotX, rotY, rotZ and rotationEnabled.
    Camera camera;
    float aspect = 1.0f;
    float clearRed = 0.0f;
    float clearGreen = 0.0f;
    float clearBlue = 0.0f;
    std::uint32_t outlineFontBase = NoFontLists;
    std::uint32_t bitmapFontBase = NoFontLists;
    std::array<GlyphMetrics, 256> glyphMetrics{};
    std::function<void()> drawCallback;
    std::function<void()> overlayCallback;
    // Draw in red the edges of each shown surface that one triangle only,
    // or more than two, run along.
    bool drawOpenEdges = false;
    // Draw from buffer objects (the default) or in immediate mode.
    bool bufferedDrawing = true;
    // Draw buffered frames straight from the model, piece by piece, keeping
    // no buffers: for a view that draws one frame (see draw_stream.h).
    bool streamedDrawing = false;
    // How failures reach the user; a message box unless replaced (the
    // screenshot command prints them instead).
    std::function<void(const QString& text, const QString& caption)> errorReporter;

    // The multisample choice, made once for the process: the sample count
    // every view's surface asks for.
    static bool multisampleFormatKnown;
    static int multisampleFormat;

    bool Create(QWidget* parent, int x, int y, int w, int h, int id);
    void Resize(int w, int h);
    int InitGLState();
    void SetupLights();
    void SetClearColour(float red, float green, float blue);
    void Shutdown();
    void Destroy();
    static bool QueryMultisampleFormat();
    bool InitDirectInput();

    // Asks for a frame; Qt draws it when the event loop runs.
    void DrawFrame() { update(); }
    void ResetView() { camera.ResetView(); }
    void AddRotation(float dx, float dy, float dz) { camera.AddRotation(dx, dy, dz); }
    bool PollInput(bool redraw);
    bool PollWheel();
    bool CursorInView() const;
    void PrintText(float x, float y, float scaleX, float scaleY, float red, float green, float blue, bool centred,
                   const char* format, ...) __attribute__((format(printf, 10, 11)));
    void DrawAxisLabels();

    // Hands a loaded model to the view (null clears it), with the arrays
    // PrepareDrawData made of it off the GUI thread (what is missing is made
    // when first drawn): its textures are uploaded now and it becomes what
    // the frame draws. The model must stay alive until it is replaced or
    // cleared.
    void SetModel(Model* model, DrawData prepared = {});
    // Scales the view so that the model fills most of it, and brings the
    // camera to the starting distance with no pan; the rotation stays.
    void FitModel();
    // The camera after a successful load: framed (scaled, at the starting
    // distance, no pan, no rotation), or, with frame false, the fixed camera
    // of scale 1 whose distance and pan stay and whose rotation is reset.
    void ShowLoadedModel(bool frame);
    // The model's geometry, materials, visibility or flags changed.
    void ModelChanged();
    std::size_t TextureCount() const { return textures_.Count(); }
    InputDevices& Input() { return input_; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReportError(const char* text, const char* caption);
    void ReleaseGLObjects();
    void DrawModelNow();
    bool KeyEvent(QKeyEvent* event, bool held);

    InputDevices input_;
    TextureNames textures_;
    Model* model_ = nullptr;
    DrawBuffers buffers_;
    StreamedDrawing streamed_;
    bool buffersStale_ = false;
};

}  // namespace tarvelle
