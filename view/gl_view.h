#pragma once
// GLView: the 3D view. A QOpenGLWidget with a compatibility-profile context
// that keeps the fixed OpenGL state, two lights, the font lists and the
// camera, turns mouse, wheel and arrow-key input into camera moves, and draws
// a frame only when something changed.

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "model/inspection/model_inspection.h"
#include "view/camera/camera.h"
#include "view/drawing/draw_buffers.h"
#include "view/drawing/draw_data.h"
#include "view/drawing/draw_stream.h"
#include "view/gl/frame_state.h"
#include "view/gl_fonts.h"
#include "view/camera/input_devices.h"
#include "view/camera/view_framing.h"
#include "view/flaws/flaw_kinds.h"
#include "view/frames/frame_scheduler.h"
#include "view/frames/frame_settings.h"
#include "view/light_picture/full_arrays.h"
#include "view/light_picture/light_picture_drawing.h"
#include "view/slicing/sliced_frame.h"
#include "view/textures/texture_names.h"

namespace tarvelle {

class Model;

class GLView : public QOpenGLWidget {
public:
    explicit GLView(QWidget* parent = nullptr);
    ~GLView() override;

    // Places the view in parent at (x, y), w by h, with a depth buffer and
    // multisampling when the driver offers it, and shows it; the context and
    // its state are made when Qt first initialises it; id is its child id.
    // Set the clear colour first.
    void Create(QWidget* parent, int x, int y, int w, int h, int id);
    // The viewport and the perspective for w by h pixels (a height of 0
    // counts as 1); the context must be current.
    void Resize(int w, int h);
    // Releases the GL objects (fonts, buffers, textures); a second call
    // releases nothing twice.
    void Shutdown();

    // Lighting wanted: the lights are sent with every frame while on.
    bool LightsOn() const { return lightsOn_; }
    void SetLightsOn(bool on) { lightsOn_ = on; }
    // Draw in red the edges of each shown surface that one triangle only,
    // or more than two, run along.
    bool DrawsOpenEdges() const { return drawOpenEdges_; }
    void SetDrawOpenEdges(bool on) { drawOpenEdges_ = on; }
    // The flaws drawn over the shown surfaces (Show Flaws), from the
    // inspection of the model shown, which must outlive its use here; null
    // draws none. SetModel clears it and the highlight.
    const ModelInspection* Flaws() const { return flaws_; }
    void SetFlaws(const ModelInspection* flaws);
    // The flaw drawn brighter and over everything, if any.
    const std::optional<FlawRef>& HighlightedFlaw() const { return highlight_; }
    // Highlights flaw (of the inspection given to SetFlaws) and frames the
    // camera on it, keeping the turn; false, changing nothing, when it is
    // not a flaw of a shown surface.
    bool GoToFlaw(const FlawRef& flaw);
    // Face buffers made from now on hold positions and normals apart (the
    // default) or whole corners (see face_state.h).
    void SetSplitCorners(bool on) { buffers_.SetSplitCorners(on); }
    // Small arrays made from now on share a few large buffers (the default)
    // or each has one of its own (see buffer_slabs.h).
    void SetPackedBuffers(bool on)
    {
        buffers_.SetPacked(on);
        lightPicture_.SetPackedBuffers(on);
    }
    ClearRgb ClearColour() const { return clear_; }
    void SetClearColour(float red, float green, float blue) { clear_ = {red, green, blue}; }
    // How frames are drawn: buffered or immediate, streamed, light pictures,
    // full arrays off the GUI thread, sliced and early full frames.
    const FrameSettings& Settings() const { return settings_; }
    void SetSettings(const FrameSettings& settings);
    // Whether the full arrays are still being made or uploaded: the light
    // picture shows.
    bool FullArraysPending() const { return fullArrays_.Pending() || uploading_; }
    LightPictureDrawing& LightPicture() { return lightPicture_; }
    // The GL's largest texture side, recorded once the context exists; 0
    // before. Decoders told it decode no larger than the view uploads.
    int TextureLimit() const { return textures_.TextureLimit(); }
    const FrameScheduler& Frames() const { return frames_; }
    // How failures reach the user; a message box unless replaced (the
    // screenshot command prints them instead).
    void SetErrorReporter(std::function<void(const QString& text, const QString& caption)> reporter)
    {
        errorReporter_ = std::move(reporter);
    }
    // What a frame draws after the camera and the lights are set: the
    // model's drawing once SetModel has a model, nothing without one. Tests
    // and benchmarks draw something else in its place.
    const std::function<void()>& DrawCallback() const { return drawCallback_; }
    void SetDrawCallback(std::function<void()> draw)
    {
        drawCallback_ = std::move(draw);
        drawsModel_ = false;
    }
    // Drawn before the model, followed by the axis labels; none by default.
    void SetOverlayCallback(std::function<void()> overlay) { overlayCallback_ = std::move(overlay); }

    // distance, panX, panY, rotX, rotY, rotZ, rotationEnabled, viewScale, pivot.
    const Camera& ViewCamera() const { return camera_; }
    // Takes camera and asks for a frame.
    void SetCamera(const Camera& camera);
    // Moves the camera step view units toward the model (away when
    // negative) and asks for a frame.
    void Zoom(float step);
    void ResetView() { camera_.ResetView(); }
    void AddRotation(float dx, float dy, float dz) { camera_.AddRotation(dx, dy, dz); }

    // What the last frame showed of the model, and how many frames were
    // drawn: how tests and benchmarks tell a light picture from the full one.
    enum class FrameKind { None, Full, LightPicture };
    FrameKind LastFrameKind() const { return lastFrameKind_; }
    int FramesDrawn() const { return framesDrawn_; }

    // Something drawn changed: asks for a frame; Qt draws it when the event
    // loop runs.
    void DrawFrame() { Send(FrameEvent::Changed); }
    // The camera moved: as DrawFrame, and the light picture until input
    // rests.
    void CameraMoved() { Send(FrameEvent::Input); }
    // Input rests now, as if the rest delay had passed (tests).
    void RestNow();
    // Input goes on without moving the camera: the rest is put off (tests).
    void KeepMoving();

    SlicedFrame& Sliced() { return sliced_; }
    // The full picture now, drawn at once whatever it costs: what a saved
    // view shows.
    QImage GrabFullFrame();
    // Applies the input read since the last poll to the camera; asks for a
    // frame when redraw is set and the camera moved.
    void PollInput(bool redraw);
    // The idle-time wheel zoom, only while the cursor is over the view.
    void PollWheel();
    bool CursorInView() const;

    // Hands a loaded model to the view (null clears it), with the arrays
    // PrepareDrawData made of it off the GUI thread (what is missing is made
    // when first drawn) and the light picture PrepareLightPictureData made, if any: its
    // textures are uploaded now and it becomes what the frame draws. Given a
    // light picture and no arrays, the view makes them off the GUI thread and draws
    // the light picture until they arrive. The model must stay alive until it is
    // replaced or cleared.
    void SetModel(const Model* model, DrawData prepared = {}, DrawData lightPicture = {});
    // Scales the view so that the shown groups fill most of it, turning
    // about their centre, and brings the camera to the starting distance
    // with no pan; the rotation stays.
    void FitModel();
    // The camera after a successful load: framed (scaled, at the starting
    // distance, no pan, no rotation), or, with frame false, the fixed camera
    // of scale 1 about the origin whose distance and pan stay and whose
    // rotation is reset. found: the framing FrameShown gives, when the load
    // found it already.
    void ShowLoadedModel(bool frame, const std::optional<Framing>& found = std::nullopt);
    // The model's geometry, materials, visibility or flags changed.
    void ModelChanged();
    std::size_t TextureCount() const { return textures_.Count(); }
    InputDevices& Input() { return input_; }
    // The first display list of each font; NoFontLists when there is none.
    std::uint32_t OutlineFontBase() const { return outlineFontBase_; }
    std::uint32_t BitmapFontBase() const { return bitmapFontBase_; }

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
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InitDirectInput();
    void InitGLState();
    void PrintText(float x, float y, float scaleX, float scaleY, float red, float green, float blue, bool centred,
                   const char* format, ...) __attribute__((format(printf, 10, 11)));
    void DrawAxisLabels();
    // The steps of a frame before the model: the clear and the overlay only
    // when first.
    void BeginFrame(bool first);
    void ReportError(const char* text, const char* caption);
    void ReleaseGLObjects();
    void DrawModelNow();
    void DrawModelPasses();
    void ApplyFraming(const Framing& framing);
    // The frame scheduler: an event with the facts it reads, its answer
    // carried out and the timer set to when it next asks for one.
    void Send(FrameEvent event, bool more = false);
    // The full arrays' job gives the cores to the frames when the scheduler
    // says work gives way.
    void PaceFullArrays() { fullArrays_.YieldToFrames(settings_.yieldToFrames && frames_.WorkGivesWay()); }
    // Whether the facts count what the full frame costs: a walk of the
    // model's buffers, wasted where the choice cannot be a full frame.
    enum class Cost { Never, UnlessLight, Always };
    FrameFacts Facts(Cost cost = Cost::Always);
    void Carry(const FrameAnswer& answer);
    void ArmTimer();
    // The full frame begun in slices, in a paint (the first slice comes on
    // the timer).
    void BeginSlices();
    // One slice of the full frame, its progress told to the scheduler.
    void SliceNow();
    // One piece of the arrived arrays' upload, likewise.
    void UploadPiece();
    // The frames painted: the light picture, the full one at once.
    void PaintLight();
    void PaintFull();
    // The model is drawn from buffers, where light pictures and slices are.
    bool Buffered() const;
    bool KeyEvent(QKeyEvent* event, bool held);

    bool lightsOn_ = false;
    ViewLights lights_;
    Camera camera_;
    ClearRgb clear_;
    std::uint32_t outlineFontBase_ = NoFontLists;
    std::uint32_t bitmapFontBase_ = NoFontLists;
    std::array<GlyphMetrics, 256> glyphMetrics_{};
    std::function<void()> drawCallback_;
    std::function<void()> overlayCallback_;
    bool drawOpenEdges_ = false;
    const ModelInspection* flaws_ = nullptr;
    std::optional<FlawRef> highlight_;
    FrameSettings settings_;
    std::function<void(const QString& text, const QString& caption)> errorReporter_;

    InputDevices input_;
    TextureNames textures_;
    const Model* model_ = nullptr;
    DrawBuffers buffers_;
    StreamedDrawing streamed_;
    bool buffersStale_ = false;
    LightPictureDrawing lightPicture_;
    FullArrays fullArrays_;
    bool uploading_ = false;
    FrameKind lastFrameKind_ = FrameKind::None;
    int framesDrawn_ = 0;

    FrameScheduler frames_;
    // The scheduler's one timer, and its clock.
    QTimer timer_;
    QElapsedTimer clock_;
    // The frame being painted draws the light picture.
    bool lightFrame_ = false;
    // A saved view is being drawn: whole, at once.
    bool grabbing_ = false;
    // Only the model's own drawing can be sliced; share_ is the part of its
    // passes a slice draws, while it walks.
    bool drawsModel_ = false;
    PassShare* share_ = nullptr;
    SlicedFrame sliced_;
};

// Changes some of a view's frame settings and keeps the rest.
template <class Edit>
void EditSettings(GLView& view, Edit&& edit)
{
    FrameSettings settings = view.Settings();
    edit(settings);
    view.SetSettings(settings);
}

}  // namespace tarvelle
