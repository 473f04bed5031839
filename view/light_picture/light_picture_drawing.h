#pragma once
// LightPictureDrawing: the light picture the view draws while the camera moves,
// when the full picture costs more than a frame (FrameBudget). The light picture
// (light_picture_data.h) is drawn from its own buffers through the same walk as the
// full picture, with the light passes (DrawPasses::Light) and without
// multisampling; when it is drawn, and the full picture again, unchanged,
// is the frame scheduler's choice (view/frames/). It is made off the GUI thread,
// again whenever the measured speed asks for another size: a smaller one
// from a copy of the largest made from the model (light_picture_shrink.h), so that
// the model's copies for the simplifier are made once. The speed trick
// of the view for large models on a slow GL; FrameSettings::lightPicture turns
// it off. Justified by bench/light_motion.cpp (frames a second while
// dragging the 1M and 4M tori).

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "view/drawing/draw_buffers.h"
#include "view/jobs/background_job.h"
#include "view/light_picture/frame_budget.h"

namespace tarvelle {

class LightPictureDrawing {
public:
    LightPictureDrawing() = default;
    LightPictureDrawing(const LightPictureDrawing&) = delete;
    LightPictureDrawing& operator=(const LightPictureDrawing&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    FrameBudget& Budget() { return budget_; }

    // A new model (null for none) and the light picture its load made, if any;
    // without one a large model's is made off the GUI thread. A light picture being
    // made of the old model is cancelled and waited for. The GL objects of
    // the old light picture must have been released or forgotten.
    void SetModel(const Model* model, DrawData lightPicture);
    // The back faces found for the model's full arrays: the light picture's
    // surfaces are the model's, closed and wound as they are.
    void NoteBackFaces(const BackFacesOf& found);
    // The model's geometry changed: its light picture is made again.
    void ModelChanged();
    // Whether a light picture that may stand in for the full one is at hand:
    // switched on, the faces drawn, lit as the model.
    bool Ready() const;
    // Whether the full picture of the model is too slow to draw while moving.
    bool FullTooSlow() const;
    // Draws the light picture, measured unless measure is false (work beside it
    // would slow it down); the context must be current.
    void Draw(const Model& model, const TextureNames& textures, ViewDrawOptions options, bool measure = true);
    // The full picture was drawn in slices (view/slicing/): too slow to draw
    // while moving.
    void FullSliced();
    // Draws the full picture through draw, measured while the switch is on
    // unless it uploads the model's arrays.
    void DrawFull(const std::function<void()>& draw, bool uploads);

    // The GL buffers, with the context current; or forgotten with it gone.
    void Release();
    void Forget();

    // Whether a light picture is being made, and waiting for it (tests).
    bool Building() const { return build_.Pending(); }
    void WaitForBuild();
    // Its ready signal tells, on the GUI thread, that a build ended;
    // BuildEnded then takes it.
    const JobSignals& BuildSignals() const { return build_.Signals(); }
    // Takes the light picture of a build that ended; whether there was one.
    bool BuildEnded();
    // The triangles of the light picture that draws, or that arrives next.
    std::size_t Triangles() const { return triangles_; }
    // Off, every light picture is made from the model (tests, and to compare).
    void SetShrinkFromLightPicture(bool on) { shrinkFromLightPicture_ = on; }
    // Whether the small arrays made from now on share slabs (buffer_slabs.h).
    void SetPackedBuffers(bool on) { buffers_.SetPacked(on); }
    // Light pictures made from the model since it was set (tests).
    int ModelBuilds() const { return modelBuilds_; }

private:
    // A light picture made, and the copy of the one it was made from (itself when
    // made from the model).
    struct Built {
        DrawData lightPicture;
        std::shared_ptr<const DrawData> source;
    };

    void StartBuild(std::size_t triangles);
    void MaybeRebuild();
    void Take(DrawData lightPicture);
    // Whether the light picture is lit as the model's flags say, flat or smooth.
    bool ShadedAsTheModel() const;

    bool enabled_ = false;
    FrameBudget budget_;
    const Model* model_ = nullptr;
    std::size_t modelTriangles_ = 0;

    DrawBuffers buffers_;
    BackFacesOf backFaces_;
    // A light picture not yet adopted by buffers_, which needs the context.
    std::optional<DrawData> incoming_;
    bool adopted_ = false;
    std::size_t asked_ = 0;  // the triangle budget of the latest light picture
    std::size_t triangles_ = 0;
    // The light picture's faces carry smooth normals.
    bool smooth_ = false;
    bool shrinkFromLightPicture_ = true;
    // The largest light picture made from the model, kept on the CPU, and its budget.
    std::shared_ptr<const DrawData> source_;
    std::size_t sourceAsked_ = 0;
    int modelBuilds_ = 0;

    // Goes first, waiting for a light picture being made: the build reads
    // the model.
    BackgroundJob<Built> build_;
};

}  // namespace tarvelle
