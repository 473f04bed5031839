#pragma once
// FrameBudget: whether the full picture of the model is too slow to draw
// while the camera moves, and how many triangles a light picture may have
// to fit a frame, from the measured times of the frames drawn. On a fast GL
// or a small model the full frame fits and no light picture is drawn.
//
// A light frame costs a fixed part (clearing, filling the window) and a part
// per triangle: sizes are chosen along the line through two sizes' times,
// each the best of its latest frames (the slow ones are the machine's other
// work). A size within the aim never shrinks and none grows near one that
// missed it, so that the chosen size settles after a change or two rather
// than moving with every size it picks.

#include <array>
#include <cstddef>
#include <limits>
#include <optional>

#include "view/frames/frame_figures.h"

namespace tarvelle {

class FrameBudget {
public:
    static constexpr double DefaultSeconds = frame_figures::MovingFrameSeconds;
    // A light picture below this says nothing of the model's shape.
    static constexpr std::size_t FewestTriangles = 5000;
    // Frames of one light picture size measured before its time counts, and the
    // latest ones it is the best of: fewer when even the best of them takes
    // twice the aim, a miss no noise explains.
    static constexpr int MeasuredFrames = 3;
    static constexpr int MeasuredFramesOfAFarMiss = 2;

    // The time a frame may take; tests set 0 to make any model too slow.
    void SetSeconds(double seconds) { seconds_ = seconds; }
    double Seconds() const { return seconds_; }

    // A new model: nothing of it was measured.
    void Forget();
    // A full frame of `triangles` took `seconds`, GL work included.
    void FullFrame(double seconds, std::size_t triangles);
    // A full frame was drawn in slices: it costs more than one frame.
    void FullSliced();
    // A light frame of `triangles` took `seconds`.
    void LightPictureFrame(double seconds, std::size_t triangles);

    // Whether the full frame of a model of `triangles` costs more than the
    // budget: measured once drawn; before that, a model larger than the
    // first light picture is taken to be too slow.
    bool FullTooSlow(std::size_t triangles) const;
    // The triangles a light frame may have to fit the budget, at most the
    // model's and the first light picture's; 0 while nothing is measured or the
    // budget is 0.
    std::size_t LightPictureTriangles(std::size_t modelTriangles) const;
    // Whether a light picture of `built` triangles (asked for) is far enough from
    // LightPictureTriangles to be made again; only once light frames were measured.
    bool FarOff(std::size_t built, std::size_t modelTriangles) const;

private:
    // One light picture size's latest frames; their best time is its figure, so
    // that a burst of other work passes and a view that costs more counts.
    struct Measure {
        std::size_t triangles = 0;
        std::array<double, MeasuredFrames> recent{};
        int frames = 0;

        void Add(double seconds);
        double Best() const;
        bool Counts(double aim) const;
    };

    double Aim() const;
    double LightPictureWanted() const;
    // The size the measures ask for, and it within the model, the first
    // light picture and (when capped) below the ceiling.
    std::optional<double> Unbounded() const;
    std::size_t Bounded(double wanted, std::size_t modelTriangles, bool capped) const;

    double seconds_ = DefaultSeconds;
    double fullSeconds_ = -1.0;
    // Triangles a second of the latest full frame.
    double fullRate_ = 0.0;
    // The latest light picture size measured and the one before it.
    Measure latest_;
    Measure earlier_;
    // The smallest size whose best frame missed the aim.
    std::size_t ceiling_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace tarvelle
