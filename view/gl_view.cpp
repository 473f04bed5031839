#include "view/gl_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/model.h"
#include "view/extension_search.h"
#include "view/gl_headers.h"
#include "view/drawing/mesh_drawing.h"
#include "view/camera/view_framing.h"
#include "view/flaws/flaw_drawing.h"
#include "view/frames/frame_figures.h"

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

int MouseButtonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::BackButton:
        return 3;
    default:
        return -1;
    }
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
    connect(&lightPicture_.BuildWatcher(), &QFutureWatcherBase::finished, this, [this] {
        if (lightPicture_.BuildEnded())
            Send(FrameEvent::LightReady);
    });
    connect(&fullArrays_.Watcher(), &QFutureWatcherBase::finished, this, [this] {
        if (!fullArrays_.Ready())
            return;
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

void GLView::paintGL()
{
    switch (frames_.On(FrameEvent::Paint, Facts()).choice) {
    case FrameChoice::Light:
        PaintLight();
        break;
    case FrameChoice::FullNow:
        PaintFull();
        break;
    case FrameChoice::ShowHeld:
        if (!sliced_.ShowComplete()) {
            PaintFull();
            break;
        }
        lightPicture_.FullSliced();
        lastFrameKind_ = FrameKind::Full;
        ++framesDrawn_;
        break;
    case FrameChoice::FullInSlices:
    case FrameChoice::None:
        break;
    }
    // The last picture stays while the slices go on.
    if (frames_.Slicing())
        BeginSlices();
    ArmTimer();
}

void GLView::PaintLight()
{
    BeginFrame(true);
    lightFrame_ = true;
    if (drawCallback_)
        drawCallback_();
    lightFrame_ = false;
    lastFrameKind_ = model_ ? FrameKind::LightPicture : FrameKind::None;
    ++framesDrawn_;
}

void GLView::PaintFull()
{
    BeginFrame(true);
    if (drawCallback_)
        drawCallback_();
    sliced_.OneShotDrawn();
    lastFrameKind_ = model_ ? FrameKind::Full : FrameKind::None;
    ++framesDrawn_;
}

bool GLView::Buffered() const
{
    return model_ && drawsModel_ && settings_.bufferedDrawing && !settings_.streamedDrawing;
}

FrameFacts GLView::Facts(bool withCost)
{
    FrameFacts facts;
    facts.now = static_cast<double>(clock_.nsecsElapsed()) * 1e-6;
    facts.model = model_ && drawsModel_;
    const bool buffered = Buffered();
    facts.lightReady = buffered && lightPicture_.Ready();
    facts.fullTooSlow = lightPicture_.FullTooSlow();
    facts.sliceable = buffered && sliced_.Usable() && isVisible() && !grabbing_;
    facts.early = settings_.earlyFullFrames;
    facts.arraysComing = FullArraysPending();
    // The count walks the model's buffers: not while arrays still come.
    if (withCost && facts.sliceable && !facts.arraysComing && context() && context()->isValid()) {
        makeCurrent();
        facts.fullCostly = sliced_.Costly();
    }
    return facts;
}

void GLView::Send(FrameEvent event, bool more)
{
    // What a full frame costs matters only where one may be asked for.
    bool withCost = true;
    switch (event) {
    case FrameEvent::Swapped:
    case FrameEvent::SliceDrawn:
    case FrameEvent::Hidden:
    case FrameEvent::LightReady:
    case FrameEvent::ArraysReady:
    case FrameEvent::GrabFull:
        withCost = false;
        break;
    case FrameEvent::Timer:
        withCost = !frames_.Slicing();
        break;
    default:
        break;
    }
    FrameFacts facts = Facts(withCost);
    facts.more = more;
    const FrameAnswer answer = frames_.On(event, facts);
    Carry(answer);
    // Slices are drawn between events, each on the timer.
    if (event == FrameEvent::Timer && answer.choice == FrameChoice::FullInSlices)
        SliceNow();
    ArmTimer();
}

void GLView::KeepMoving()
{
    frames_.KeepMoving(static_cast<double>(clock_.nsecsElapsed()) * 1e-6);
    ArmTimer();
}

void GLView::RestNow()
{
    Carry(frames_.RestNow(Facts()));
    ArmTimer();
}

void GLView::Carry(const FrameAnswer& answer)
{
    if (answer.abandon)
        sliced_.Abandon();
    if (answer.upload)
        UploadPiece();
    switch (answer.choice) {
    case FrameChoice::Light:
    case FrameChoice::FullNow:
    case FrameChoice::ShowHeld:
        update();
        break;
    case FrameChoice::FullInSlices:
    case FrameChoice::None:
        break;
    }
}

void GLView::BeginSlices()
{
    if (sliced_.Current() == SlicedFrame::State::Slicing || !context() || !context()->isValid())
        return;
    makeCurrent();
    sliced_.Begin();
}

void GLView::ArmTimer()
{
    const std::optional<double> wait = frames_.NextTimer(static_cast<double>(clock_.nsecsElapsed()) * 1e-6);
    if (!wait) {
        timer_.stop();
        return;
    }
    // Rounded up, so that the timer never comes before the time it was set for.
    timer_.start(static_cast<int>(std::ceil(*wait)));
}

void GLView::SliceNow()
{
    if (!context() || !context()->isValid())
        return;
    makeCurrent();
    switch (sliced_.Step()) {
    case SlicedFrame::Slice::Drawn:
        Send(FrameEvent::SliceDrawn, true);
        break;
    case SlicedFrame::Slice::Complete:
        Send(FrameEvent::SliceDrawn, false);
        break;
    case SlicedFrame::Slice::Failed:
        // Not sliceable any more: the frame is drawn at once.
        Send(FrameEvent::Changed);
        break;
    }
}

void GLView::UploadPiece()
{
    bool more = false;
    // Without a context the first frame uploads them.
    if (uploading_ && context() && context()->isValid()) {
        makeCurrent();
        more = buffers_.UploadSome(frame_figures::UploadPieceBytes);
    }
    uploading_ = more;
    Send(FrameEvent::Uploaded, more);
}

void GLView::SetSettings(const FrameSettings& settings)
{
    settings_ = settings;
    sliced_.SetEnabled(settings.slicedFrames);
    // The last picture must stay in the framebuffer while a frame is sliced.
    setUpdateBehavior(settings.slicedFrames ? QOpenGLWidget::PartialUpdate : QOpenGLWidget::NoPartialUpdate);
    lightPicture_.SetShrinkFromLightPicture(settings.shrinkFromLightPicture);
    lightPicture_.SetEnabled(settings.lightPicture);
    fullArrays_.SetEnabled(settings.fullArraysOffThread);
    // A frame asked for under the old settings is asked for again.
    Send(FrameEvent::Changed);
}

QImage GLView::GrabFullFrame()
{
    if (fullArrays_.Pending())
        buffers_.Adopt(fullArrays_.Take());
    uploading_ = false;
    grabbing_ = true;
    Send(FrameEvent::GrabFull);
    QImage frame = grabFramebuffer();
    grabbing_ = false;
    return frame;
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
    lightPicture_.SetModel(model_, std::move(lightPicture));
    buffersStale_ = false;
    if (model_)
        buffers_.Adopt(std::move(prepared));
    if (arraysOffThread)
        fullArrays_.Start(ShownSurfaces(*model_), PassesFor(model_->display, drawOpenEdges_));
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

void GLView::ShowLoadedModel(bool frame)
{
    camera_.rotX = camera_.rotY = camera_.rotZ = 0.0f;
    if (frame) {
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

void GLView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->globalPosition().toPoint();
    input_.MoveTo(p.x(), p.y());
    PollInput(true);
}

void GLView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->globalPosition().toPoint();
    input_.MoveTo(p.x(), p.y());
    input_.SetButton(MouseButtonIndex(event->button()), true);
    if (event->button() == Qt::LeftButton)
        PollInput(false);
    else if (event->button() == Qt::RightButton)
        PollInput(true);
}

void GLView::mouseReleaseEvent(QMouseEvent* event)
{
    input_.SetButton(MouseButtonIndex(event->button()), false);
}

void GLView::wheelEvent(QWheelEvent* event)
{
    input_.AddWheel(event->angleDelta().y());
    PollInput(true);
    // The idle-time wheel poll, run once the events queued now are handled.
    QTimer::singleShot(0, this, [this] { PollWheel(); });
    event->accept();
}

bool GLView::KeyEvent(QKeyEvent* event, bool held)
{
    std::uint8_t scan = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        scan = ScanUp;
        break;
    case Qt::Key_Down:
        scan = ScanDown;
        break;
    case Qt::Key_Left:
        scan = ScanLeft;
        break;
    case Qt::Key_Right:
        scan = ScanRight;
        break;
    default:
        return false;
    }
    // A held key repeats as release and press pairs; it stays held.
    if (!held && event->isAutoRepeat())
        return true;
    input_.SetKey(scan, held);
    return true;
}

void GLView::keyPressEvent(QKeyEvent* event)
{
    if (!KeyEvent(event, true)) {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // Each press and each repeat of a held arrow is one poll.
    PollInput(true);
}

void GLView::keyReleaseEvent(QKeyEvent* event)
{
    if (!KeyEvent(event, false))
        QOpenGLWidget::keyReleaseEvent(event);
}

void GLView::focusOutEvent(QFocusEvent* event)
{
    // A key held as the focus leaves is released elsewhere: without this it
    // would stay held and pan at every later poll.
    input_.ReleaseKeys();
    QOpenGLWidget::focusOutEvent(event);
}

void GLView::hideEvent(QHideEvent* event)
{
    Send(FrameEvent::Hidden);
    QOpenGLWidget::hideEvent(event);
}

void GLView::showEvent(QShowEvent* event)
{
    Send(FrameEvent::Hidden);
    QOpenGLWidget::showEvent(event);
}

void GLView::leaveEvent(QEvent* event)
{
    PollWheel();
    QOpenGLWidget::leaveEvent(event);
}

}  // namespace tarvelle
