#include "view/gl_view.h"

#include <QCursor>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/model.h"
#include "view/gl/extension_search.h"
#include "view/gl/gl_headers.h"
#include "view/drawing/mesh_drawing.h"
#include "view/camera/view_framing.h"
#include "view/flaws/flaw_drawing.h"
#include "view/textures/texture_upload.h"

namespace tarvelle {

namespace {

constexpr GLenum MaxSamples = 0x8D57;

// RGBA colour, a depth buffer of 24 bits (16 leave the faces and their edges
// fighting on a framed model of fine triangles: the near plane at 0.1 and
// the far one at 10000 spend most of the depth range close to the eye),
// double buffered, on a
// compatibility context for the fixed-function pipeline. No destination
// alpha: nothing blends with it, and Qt would composite and grab the frame
// with whatever alpha the faces wrote (material colours carry alpha 1).
QSurfaceFormat ViewFormat(int samples)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(samples);
    return format;
}

// The sample count the view's surface asks for: what the driver offers with
// the multisample extension, 0 without it.
int MultisampleCount()
{
    QOpenGLContext context;
    context.setFormat(ViewFormat(0));
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return 0;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint limit = 0;
    glGetIntegerv(MaxSamples, &limit);
    const int samples = extensions ? ChooseMultisampleCount(extensions, limit) : 0;
    context.doneCurrent();
    return samples;
}

}  // namespace

GLView::GLView(QWidget* parent)
    : QOpenGLWidget(parent),
      sliced_(*this, {[this](bool first) { BeginFrame(first); },
                      [this](PassShare& share) {
                          share_ = &share;
                          DrawModelNow();
                          share_ = nullptr;
                      }})
{
    setObjectName(QStringLiteral("GLWnd"));
    setWindowTitle(QStringLiteral("OpenGL child demo"));
    setFocusPolicy(Qt::StrongFocus);
    clock_.start();
    timer_.setSingleShot(true);
    timer_.callOnTimeout(this, [this] { Send(FrameEvent::Timer); });
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] { Send(FrameEvent::Swapped); });
    // The background jobs end on the GUI thread: their results are taken
    // here and told to the scheduler.
    connect(&lightPicture_.BuildSignals(), &JobSignals::ready, this, [this] {
        if (lightPicture_.BuildEnded())
            Send(FrameEvent::LightReady);
    });
    connect(&fullArrays_.Signals(), &JobSignals::progressed, this,
            [this] { lightPicture_.NoteBackFaces(fullArrays_.BackFacesFound()); });
    connect(&fullArrays_.Signals(), &JobSignals::ready, this, [this] {
        buffers_.Adopt(fullArrays_.Take());
        uploading_ = true;
        Send(FrameEvent::ArraysReady);
    });
}

GLView::~GLView()
{
    Shutdown();
    // The base class deletes the context after this object's members are
    // gone: the release on its destruction must not run then.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
}

void GLView::ReportError(const char* text, const char* caption)
{
    if (errorReporter_)
        errorReporter_(QString::fromUtf8(text), QString::fromUtf8(caption));
    else
        QMessageBox::warning(nullptr, QString::fromUtf8(caption), QString::fromUtf8(text));
}

void GLView::Create(QWidget* parent, int x, int y, int w, int h, int id)
{
    setFormat(ViewFormat(MultisampleCount()));
    setParent(parent);
    setProperty("childId", id);
    setGeometry(x, y, w, h);
    InitDirectInput();
    show();
}

void GLView::InitDirectInput()
{
    // Movement arrives with no button held too: the camera polls on every
    // move, as the wheel and arrow keys need.
    setMouseTracking(true);
    input_.AcquireMouse();
}

void GLView::Resize(int w, int h) { SetPerspective(w, h); }

void GLView::InitGLState()
{
    SetFixedState(clear_);
    outlineFontBase_ = BuildOutlineFont(glyphMetrics_);
    bitmapFontBase_ = BuildBitmapFont();
    SetupLights(lights_);
}

void GLView::ReleaseGLObjects()
{
    if (outlineFontBase_ != NoFontLists)
        glDeleteLists(outlineFontBase_, 256);
    if (bitmapFontBase_ != NoFontLists)
        glDeleteLists(bitmapFontBase_, 100);
    outlineFontBase_ = bitmapFontBase_ = NoFontLists;
    buffers_.Release();
    lightPicture_.Release();
    streamed_.Release();
    textures_.Release();
    sliced_.Release();
}

void GLView::Shutdown()
{
    fullArrays_.Cancel();
    uploading_ = false;
    // Every release is guarded by its own record, so shutting down twice
    // deletes nothing twice.
    if (!context() || !context()->isValid()) {
        outlineFontBase_ = bitmapFontBase_ = NoFontLists;
        buffers_.Forget();
        lightPicture_.Forget();
        streamed_.Forget();
        textures_.Forget();
        sliced_.Forget();
        return;
    }
    makeCurrent();
    ReleaseGLObjects();
    doneCurrent();
}

void GLView::initializeGL()
{
    if (!context() || !context()->isValid()) {
        ReportError("Can't Create A GL Rendering Context.", "ERROR");
        return;
    }
    // Qt re-creates the context when the widget moves to another window or
    // screen; the names die with the old one and are made again here.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        ReleaseGLObjects();
        doneCurrent();
    });
    Resize(QOpenGLWidget::width(), QOpenGLWidget::height());
    InitGLState();
    textures_.SetTextureLimit(AskTextureLimit());
    if (model_)
        textures_.UploadModel(*model_);
}

void GLView::resizeGL(int w, int h)
{
    const qreal ratio = devicePixelRatioF();
    Resize(static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    // Resizing moves the picture as input does.
    sliced_.Abandon();
    Send(FrameEvent::Input);
}

void GLView::BeginFrame(bool first)
{
    if (first) {
        ClearAndPlaceCamera(camera_, clear_);
        if (overlayCallback_) {
            overlayCallback_();
            DrawAxisLabels();
        }
    } else {
        PlaceCamera(camera_);
    }
    PlaceLightsAndScale(lightsOn_, lights_, camera_);
}

void GLView::SetModel(const Model* model, DrawData prepared, DrawData lightPicture)
{
    // The job reads the old model.
    fullArrays_.Cancel();
    uploading_ = false;
    model_ = model;
    flaws_ = nullptr;
    highlight_.reset();
    const bool arraysOffThread = model_ && prepared.empty() && !lightPicture.empty() && fullArrays_.Enabled() &&
                                 lightPicture_.Enabled() && settings_.bufferedDrawing && !settings_.streamedDrawing;
    // Before the first initializeGL there is no context: the upload then
    // happens there.
    if (context() && context()->isValid()) {
        makeCurrent();
        textures_.Release();
        buffers_.Release();
        lightPicture_.Release();
        if (model_)
            textures_.UploadModel(*model_);
        doneCurrent();
    } else {
        buffers_.Forget();
        lightPicture_.Forget();
    }
    // What the load found of the back faces serves every light picture and
    // the full arrays.
    BackFacesOf found;
    for (const auto& [surface, arrays] : lightPicture) {
        if (arrays.backFaces)
            found.emplace(surface, *arrays.backFaces);
    }
    lightPicture_.SetModel(model_, std::move(lightPicture));
    lightPicture_.NoteBackFaces(found);
    buffersStale_ = false;
    if (model_)
        buffers_.Adopt(std::move(prepared));
    if (arraysOffThread)
        fullArrays_.Start(ShownSurfaces(*model_), PassesFor(model_->display, drawOpenEdges_), std::move(found));
    if (model_)
        drawCallback_ = [this] { DrawModelNow(); };
    else
        drawCallback_ = nullptr;
    drawsModel_ = model_ != nullptr;
    Send(FrameEvent::ModelSet);
}

void GLView::SetCamera(const Camera& camera)
{
    camera_ = camera;
    DrawFrame();
}

void GLView::Zoom(float step)
{
    // The camera looks down -z from a negative distance.
    camera_.distance += step;
    CameraMoved();
}

void GLView::FitModel() { ApplyFraming(model_ ? FrameShown(*model_) : Framing{}); }

void GLView::ApplyFraming(const Framing& framing)
{
    camera_.viewScale = framing.scale;
    camera_.pivot = framing.pivot;
    camera_.distance = -15.0f;
    camera_.panX = camera_.panY = 0.0f;
    DrawFrame();
}

void GLView::ShowLoadedModel(bool frame, const std::optional<Framing>& found)
{
    camera_.rotX = camera_.rotY = camera_.rotZ = 0.0f;
    if (frame) {
        if (found)
            ApplyFraming(*found);
        else
            FitModel();
        return;
    }
    camera_.viewScale = 1.0f;
    camera_.pivot = {};
    DrawFrame();
}

void GLView::ModelChanged()
{
    // Arrays being made show the old geometry.
    fullArrays_.Cancel();
    uploading_ = false;
    // The buffers hold the old geometry: made again at the next frame.
    buffersStale_ = true;
    lightPicture_.ModelChanged();
    DrawFrame();
}

void GLView::SetFlaws(const ModelInspection* flaws)
{
    flaws_ = flaws;
    if (!flaws_)
        highlight_.reset();
    DrawFrame();
}

bool GLView::GoToFlaw(const FlawRef& flaw)
{
    if (!model_ || !flaws_)
        return false;
    const SurfaceInspection* found = InspectionOf(flaws_, flaw.item);
    const Surface* surface = flaw.item ? flaw.item->SurfaceOrNull() : nullptr;
    const std::vector<GeometryItem*> shown = model_->VisibleItems();
    if (!found || !found->places || !surface || flaw.index >= FlawCount(*found->places, flaw.kind) ||
        std::find(shown.begin(), shown.end(), flaw.item) == shown.end())
        return false;
    const FlawSpot spot = SpotOf(*surface, *found->places, flaw.kind, flaw.index);
    highlight_ = flaw;
    ApplyFraming(FrameAround(*model_, spot.centre, 2.5 * spot.radius));
    return true;
}

void GLView::DrawModelNow()
{
    DrawModelPasses();
    // With every share of a sliced frame too: each draws them again over
    // what it drew, and they are few beside the model.
    if (flaws_)
        DrawFlaws(*model_, *flaws_, highlight_ ? &*highlight_ : nullptr);
}

void GLView::DrawModelPasses()
{
    ViewDrawOptions options;
    options.modelUnitsPerViewUnit = 1.0f / camera_.viewScale;
    options.openEdges = drawOpenEdges_;
    options.cullBackFaces = settings_.cullBackFaces;
    if (!settings_.bufferedDrawing) {
        DrawModel(*model_, textures_, options);
        return;
    }
    if (settings_.streamedDrawing) {
        streamed_.Draw(*model_, textures_, options);
        return;
    }
    if (lightFrame_) {
        // The arrays being made take a core the GL would draw with.
        lightPicture_.Draw(*model_, textures_, options, !fullArrays_.Pending());
        return;
    }
    // Without faces the light picture shows nothing: the arrays are waited
    // for, and drawing uploads what is left of them.
    if (fullArrays_.Pending())
        buffers_.Adopt(fullArrays_.Take());
    uploading_ = false;
    if (buffersStale_) {
        buffers_.Release();
        buffersStale_ = false;
    }
    if (share_) {
        buffers_.Draw(*model_, textures_, options, share_);
        return;
    }
    lightPicture_.DrawFull([&] { buffers_.Draw(*model_, textures_, options); }, buffers_.Pending() > 0);
}

void GLView::PollInput(bool redraw)
{
    input_.AcquireMouse();
    const KeyState& keys = input_.ReadKeyboard();
    const MouseState mouse = input_.ReadMouse();
    const bool changed = camera_.ApplyInput(keys, mouse, QOpenGLWidget::height());
    if (redraw && changed)
        CameraMoved();
}

void GLView::PollWheel()
{
    if (!CursorInView()) {
        input_.UnacquireMouse();
        return;
    }
    input_.AcquireMouse();
    const MouseState mouse = input_.ReadMouse();
    if (camera_.ApplyWheel(mouse.dz))
        CameraMoved();
}

bool GLView::CursorInView() const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    return p.x() >= 0 && p.x() <= QOpenGLWidget::width() && p.y() >= 0 && p.y() <= QOpenGLWidget::height();
}

void GLView::PrintText(float x, float y, float scaleX, float scaleY, float red, float green, float blue, bool centred,
                       const char* format, ...)
{
    if (!format || outlineFontBase_ == NoFontLists)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const std::size_t length = std::strlen(text);
    float width = 0.0f;
    for (std::size_t i = 0; i < length; ++i)
        width += glyphMetrics_[static_cast<unsigned char>(text[i])].cellIncX;
    glColor3f(red, green, blue);
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    if (centred)
        glTranslatef(-0.5f * width * scaleX, 0.0f, 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    glPushAttrib(GL_LIST_BIT);
    glListBase(outlineFontBase_);
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
    glPopMatrix();
}

void GLView::DrawAxisLabels()
{
    for (int i = -100; i < 100; ++i)
        PrintText(static_cast<float>(i) + 0.2f, -0.3f, 0.3f, 0.3f, 0.2f, 0.2f, 0.2f, true, "%d", i);
    for (int j = -100; j < 100; ++j)
        PrintText(0.2f, static_cast<float>(j) - 0.3f, 0.3f, 0.3f, 0.2f, 0.2f, 0.2f, true, "%d", j);
}

}  // namespace tarvelle
