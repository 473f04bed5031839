#include "view/light_picture/light_picture_drawing.h"

#include "model/model.h"
#include "view/gl/gl_headers.h"
#include "view/light_picture/light_picture_data.h"
#include "view/light_picture/light_picture_shrink.h"

namespace tarvelle {

namespace {

double Seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) * 1e-9; }

}  // namespace

void LightPictureDrawing::SetEnabled(bool on)
{
    enabled_ = on;
    if (on && model_ && !adopted_ && !incoming_ && !build_.Pending() && WantsFirstLightPicture(modelTriangles_))
        StartBuild(FirstLightPictureTriangles);
}

void LightPictureDrawing::SetModel(const Model* model, DrawData lightPicture)
{
    // The build reads the model, which may go once this returns: waited
    // for, at most the simplification of one surface.
    build_.Cancel();
    model_ = model;
    modelTriangles_ = model ? ModelTriangles(*model) : 0;
    budget_.Forget();
    backFaces_.clear();
    incoming_.reset();
    adopted_ = false;
    asked_ = triangles_ = 0;
    source_.reset();
    modelBuilds_ = 0;
    if (!model_)
        return;
    if (!lightPicture.empty()) {
        asked_ = FirstLightPictureTriangles;
        if (shrinkFromLightPicture_) {
            source_ = std::make_shared<const DrawData>(lightPicture);
            sourceAsked_ = asked_;
        }
        Take(std::move(lightPicture));
    } else if (enabled_ && WantsFirstLightPicture(modelTriangles_)) {
        // Before any measure a large model is taken to be slow: its light picture
        // is wanted for the first move.
        StartBuild(FirstLightPictureTriangles);
    }
}

void LightPictureDrawing::NoteBackFaces(const BackFacesOf& found)
{
    for (const auto& [surface, faces] : found) {
        backFaces_[surface] = faces;
        buffers_.NoteBackFaces(surface, faces);
    }
}

void LightPictureDrawing::ModelChanged()
{
    backFaces_.clear();
    if (!model_)
        return;
    const std::size_t asked = asked_ != 0 ? asked_ : FirstLightPictureTriangles;
    build_.Cancel();
    // The old light picture shows the old geometry: never drawn again.
    incoming_.reset();
    source_.reset();
    adopted_ = false;
    triangles_ = 0;
    modelTriangles_ = ModelTriangles(*model_);
    if (enabled_)
        StartBuild(asked);
}

bool LightPictureDrawing::Ready() const
{
    // Without faces a light picture would show none of the model: the full picture
    // draws.
    return enabled_ && model_ && model_->display.drawFaces != 0 && (adopted_ || incoming_) && ShadedAsTheModel();
}

bool LightPictureDrawing::FullTooSlow() const { return enabled_ && budget_.FullTooSlow(modelTriangles_); }

void LightPictureDrawing::Draw(const Model& model, const TextureNames& textures, ViewDrawOptions options, bool measure)
{
    // A frame that uploads a new light picture says nothing of the GL's speed.
    const bool uploads = incoming_.has_value();
    measure = measure && !uploads;
    if (incoming_) {
        buffers_.Release();
        buffers_.Adopt(std::move(*incoming_));
        incoming_.reset();
        adopted_ = true;
        for (const auto& [surface, faces] : backFaces_)
            buffers_.NoteBackFaces(surface, faces);
    }
    // Multisampling costs a software GL most of a frame, and a moving
    // picture does not need it.
    const bool multisample = glIsEnabled(GL_MULTISAMPLE) == GL_TRUE;
    if (multisample)
        glDisable(GL_MULTISAMPLE);
    options.light = true;
    QElapsedTimer timer;
    timer.start();
    buffers_.Draw(model, textures, options);
    glFinish();
    // Nor one drawn while a light picture is made: on a software GL the build takes
    // the GL's cores.
    if (measure && !build_.Pending())
        budget_.LightPictureFrame(Seconds(timer), triangles_);
    if (multisample)
        glEnable(GL_MULTISAMPLE);
    MaybeRebuild();
}

void LightPictureDrawing::DrawFull(const std::function<void()>& draw, bool uploads)
{
    if (!enabled_ || !model_) {
        draw();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    draw();
    glFinish();
    if (!uploads)
        budget_.FullFrame(Seconds(timer), modelTriangles_);
    MaybeRebuild();
}

void LightPictureDrawing::FullSliced()
{
    if (!enabled_ || !model_)
        return;
    budget_.FullSliced();
    MaybeRebuild();
}

void LightPictureDrawing::Release()
{
    buffers_.Release();
    adopted_ = false;
}

void LightPictureDrawing::Forget()
{
    buffers_.Forget();
    adopted_ = false;
}

void LightPictureDrawing::WaitForBuild()
{
    if (!build_.Pending())
        return;
    build_.Wait();
    BuildEnded();
}

void LightPictureDrawing::StartBuild(std::size_t triangles)
{
    asked_ = triangles;
    if (shrinkFromLightPicture_ && source_ && triangles <= sourceAsked_) {
        build_.Start([source = source_, triangles](JobToken<>& token) {
            return Built{ShrinkLightPictureData(*source, triangles, &token.CancelFlag()), source};
        });
    } else {
        ++modelBuilds_;
        // The shading is read here: the model's flags change on this thread.
        const bool smooth = model_->display.drawSmoothNormals != 0;
        build_.Start([model = model_, triangles, smooth, keep = shrinkFromLightPicture_](JobToken<>& token) {
            Built built{PrepareLightPictureShaded(*model, triangles, smooth, &token.CancelFlag()), nullptr};
            if (keep)
                built.source = std::make_shared<const DrawData>(built.lightPicture);
            return built;
        });
    }
}

bool LightPictureDrawing::BuildEnded()
{
    if (!build_.Ready())
        return false;
    Built built = build_.Take();
    if (built.source && built.source != source_) {
        source_ = std::move(built.source);
        sourceAsked_ = asked_;
    }
    Take(std::move(built.lightPicture));
    return true;
}

bool LightPictureDrawing::ShadedAsTheModel() const { return (model_->display.drawSmoothNormals != 0) == smooth_; }

void LightPictureDrawing::Take(DrawData lightPicture)
{
    triangles_ = DrawnTriangles(lightPicture);
    if (!lightPicture.empty())
        smooth_ = lightPicture.begin()->second.made.smoothNormals;
    incoming_ = std::move(lightPicture);
}

void LightPictureDrawing::MaybeRebuild()
{
    if (build_.Pending() || !model_ || !budget_.FullTooSlow(modelTriangles_))
        return;
    // Shading turned over: a light picture lit the other way would flash
    // at every stop; one lit as the model is made from the model.
    if ((adopted_ || incoming_) && !ShadedAsTheModel()) {
        ModelChanged();
        return;
    }
    const std::size_t wanted = budget_.LightPictureTriangles(modelTriangles_);
    if (!adopted_ && !incoming_)
        StartBuild(wanted != 0 ? wanted : FirstLightPictureTriangles);
    else if (budget_.FarOff(asked_, modelTriangles_))
        StartBuild(wanted);
}

}  // namespace tarvelle
