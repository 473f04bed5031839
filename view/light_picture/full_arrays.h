#pragma once
// FullArrays: the full picture's arrays of a model that came with a light
// picture, made off the GUI thread after the load has handed the model over.
// The window shows the light picture as soon as the load ends instead of
// after the arrays (0.7 s more on the 4M torus), and draws it until they
// arrive; then the full picture, unchanged. The speed trick of the first
// frame after a load; FrameSettings::fullArraysOffThread turns it off, and the
// full frame then makes the arrays itself. Justified by
// bench/window_motion.cpp (open to first frame).

#include <vector>

#include "view/drawing/draw_data.h"
#include "view/jobs/background_job.h"
#include "view/jobs/idle_pacer.h"

namespace tarvelle {

class FullArrays {
public:
    FullArrays() = default;
    FullArrays(const FullArrays&) = delete;
    FullArrays& operator=(const FullArrays&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Whether the job gives the cores to the frames (idle_pacer.h): until a
    // load's first frame shows, and while the hand moves.
    void YieldToFrames(bool yield) { pacer_.Yield(yield); }

    // Starts making the arrays of surfaces for passes, with the back faces
    // already found of some (the load finds them with the light picture);
    // the surfaces must stay alive and unchanged until the job is taken or
    // cancelled. A job that runs is cancelled first.
    void Start(std::vector<const Surface*> surfaces, const DrawPasses& passes, BackFacesOf found = {});
    // Whether a job runs or its arrays wait to be taken.
    bool Pending() const { return job_.Pending(); }
    // Its ready signal tells, on the GUI thread, that the arrays wait to be
    // taken.
    const JobSignals& Signals() const { return job_.Signals(); }
    // Its progressed signal tells that the back faces of every surface were
    // found, before the arrays: what BackFacesFound answers.
    const BackFacesOf& BackFacesFound() const { return job_.LatestProgress(); }
    // Stops a job and waits for it (at most one surface's arrays); its
    // arrays are dropped.
    void Cancel();
    // The arrays of the job, waiting for it to end; none without a job.
    DrawData Take();

private:
    bool enabled_ = true;
    // Outlives the job, whose steps it runs.
    IdlePacer pacer_;
    // Goes first, cancelling a job and waiting for it: the job reads the
    // model.
    BackgroundJob<DrawData, BackFacesOf> job_;
};

}  // namespace tarvelle
