#include "view/light_picture/frame_budget.h"

#include <algorithm>
#include <optional>

#include "view/light_picture/light_picture_data.h"

namespace tarvelle {

namespace {

// A light frame aims below the budget: the window's own work (events, the
// copy to the screen) comes on top of the GL's.
constexpr double LightPictureShare = 0.75;
// A light picture that misses the aim shrinks once the wanted size is this factor
// below it: a near miss is not worth a new light picture.
constexpr double ShrinkTolerance = 1.4;
// A light picture grows once the wanted size is this factor above it, and to at
// most this factor below a size that missed the aim.
constexpr double GrowTolerance = 1.6;
// How far below the one size's own figure a shrink may go.
constexpr double ShrinkDamping = 0.6;
// Two sizes closer than this part fixed and per-triangle costs by noise.
constexpr double ApartEnough = 1.25;

}  // namespace

void FrameBudget::Measure::Add(double seconds)
{
    recent[static_cast<std::size_t>(frames) % recent.size()] = seconds;
    ++frames;
}

double FrameBudget::Measure::Best() const
{
    const auto kept = std::min(static_cast<std::size_t>(frames), recent.size());
    return kept == 0 ? 0.0 : *std::min_element(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(kept));
}

bool FrameBudget::Measure::Counts(double aim) const
{
    return frames >= MeasuredFrames || (frames >= MeasuredFramesOfAFarMiss && Best() > 2.0 * aim);
}

void FrameBudget::Forget()
{
    fullSeconds_ = -1.0;
    fullRate_ = 0.0;
    latest_ = {};
    earlier_ = {};
    ceiling_ = std::numeric_limits<std::size_t>::max();
}

void FrameBudget::FullFrame(double seconds, std::size_t triangles)
{
    fullSeconds_ = seconds;
    if (seconds > 0.0)
        fullRate_ = static_cast<double>(triangles) / seconds;
}

void FrameBudget::FullSliced() { fullSeconds_ = std::numeric_limits<double>::infinity(); }

void FrameBudget::LightPictureFrame(double seconds, std::size_t triangles)
{
    if (seconds <= 0.0 || triangles == 0)
        return;
    if (triangles != latest_.triangles) {
        if (latest_.Counts(Aim()))
            earlier_ = latest_;
        latest_ = {triangles, {}, 0};
    }
    latest_.Add(seconds);
    if (latest_.Counts(Aim()) && latest_.Best() > Aim())
        ceiling_ = std::min(ceiling_, triangles);
}

bool FrameBudget::FullTooSlow(std::size_t triangles) const
{
    if (fullSeconds_ < 0.0)
        return WantsFirstLightPicture(triangles) || seconds_ <= 0.0;
    return fullSeconds_ > seconds_;
}

double FrameBudget::Aim() const { return seconds_ * LightPictureShare; }

double FrameBudget::LightPictureWanted() const
{
    // Along the line of cost through the latest size: one size known, all
    // of its time is taken to be its triangles'; two apart, their slope is
    // the triangles' cost and the rest is fixed. A size within the aim is
    // never asked to shrink, nor one that misses it to grow.
    const auto n1 = static_cast<double>(latest_.triangles);
    const double t1 = latest_.Best();
    const double proportional = n1 * Aim() / t1;
    if (!earlier_.Counts(Aim()))
        return proportional;
    const auto n0 = static_cast<double>(earlier_.triangles);
    const double slope = (t1 - earlier_.Best()) / (n1 - n0);
    // A smaller size no quicker is noise: the one size's figure stands.
    if (std::max(n0, n1) < ApartEnough * std::min(n0, n1) || slope <= 0.0)
        return proportional;
    // The slope of two sizes' few frames, far apart, can put nearly all of
    // a frame in its fixed part and ask for the fewest triangles: a shrink
    // goes at most a little below what the size's own time asks.
    return std::max(n1 + (Aim() - t1) / slope, proportional * ShrinkDamping);
}

std::optional<double> FrameBudget::Unbounded() const
{
    // Unknown while nothing is measured, and under a budget forced to 0.
    // The light frames' own speed once known: they draw no lines and no
    // multisamples, so the full frame's speed underrates them.
    if (seconds_ <= 0.0)
        return std::nullopt;
    if (latest_.Counts(Aim()))
        return LightPictureWanted();
    if (fullRate_ > 0.0)
        return fullRate_ * Aim();
    return std::nullopt;
}

std::size_t FrameBudget::Bounded(double wanted, std::size_t modelTriangles, bool capped) const
{
    // More than the first light picture shows nothing more while moving, and only
    // the model could make it.
    double most = static_cast<double>(std::min(modelTriangles, FirstLightPictureTriangles));
    if (capped && ceiling_ != std::numeric_limits<std::size_t>::max())
        most = std::min(most, static_cast<double>(ceiling_) / GrowTolerance);
    const double fewest = std::min(static_cast<double>(FewestTriangles), static_cast<double>(modelTriangles));
    return static_cast<std::size_t>(std::max(std::min(wanted, most), std::max(fewest, 1.0)));
}

std::size_t FrameBudget::LightPictureTriangles(std::size_t modelTriangles) const
{
    const std::optional<double> wanted = Unbounded();
    if (!wanted)
        return 0;
    // The ceiling holds back growth only: a shrink goes where it is asked.
    return Bounded(*wanted, modelTriangles, *wanted > static_cast<double>(latest_.triangles));
}

bool FrameBudget::FarOff(std::size_t built, std::size_t modelTriangles) const
{
    // Sized by light frames only: the full frame's speed underrates them.
    if (!latest_.Counts(Aim()) || seconds_ <= 0.0)
        return false;
    // A light picture asked for more than the model has is the model, whole.
    const auto has = static_cast<double>(std::min(built, modelTriangles));
    if (has <= 0.0)
        return false;
    // Shrinks as the measures say; grows only below a size that missed.
    const double wanted = *Unbounded();
    return static_cast<double>(Bounded(wanted, modelTriangles, false)) < has / ShrinkTolerance ||
           static_cast<double>(Bounded(wanted, modelTriangles, true)) > has * GrowTolerance;
}

}  // namespace tarvelle
