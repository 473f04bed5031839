// GLView's frames: the events it tells the frame scheduler, the facts it
// gathers for them, and the paints, slices and uploads that carry out its
// choices.

#include "view/gl_view.h"

#include <QOpenGLContext>

#include <cmath>

#include "view/frames/frame_figures.h"

namespace tarvelle {

void GLView::paintGL()
{
    switch (frames_.On(FrameEvent::Paint, Facts(frames_.LightAsked() ? Cost::Never : Cost::Always)).choice) {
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

FrameFacts GLView::Facts(Cost cost)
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
    if (cost == Cost::UnlessLight && facts.lightReady && facts.fullTooSlow)
        cost = Cost::Never;
    // The count walks the model's buffers: not while arrays still come.
    if (cost != Cost::Never && facts.sliceable && !facts.arraysComing && context() && context()->isValid()) {
        makeCurrent();
        facts.fullCostly = sliced_.Costly();
    }
    return facts;
}

void GLView::Send(FrameEvent event, bool more)
{
    // What a full frame costs matters only where one may be asked for.
    Cost cost = Cost::Always;
    switch (event) {
    case FrameEvent::Swapped:
    case FrameEvent::SliceDrawn:
    case FrameEvent::Hidden:
    case FrameEvent::LightReady:
    case FrameEvent::ArraysReady:
    case FrameEvent::GrabFull:
        cost = Cost::Never;
        break;
    case FrameEvent::Input:
        cost = Cost::UnlessLight;
        break;
    case FrameEvent::Timer:
        cost = frames_.Slicing() ? Cost::Never : Cost::Always;
        break;
    default:
        break;
    }
    FrameFacts facts = Facts(cost);
    facts.more = more;
    const FrameAnswer answer = frames_.On(event, facts);
    PaceFullArrays();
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
    PaceFullArrays();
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

}  // namespace tarvelle
