#include "view/proxy/frame_budget.h"

#include <algorithm>
#include <limits>

#include "view/proxy/proxy_data.h"

namespace tarvelle {

namespace {

// A light frame aims below the budget: the window's own work (events, the
// copy to the screen) comes on top of the GL's.
constexpr double ProxyShare = 0.75;
// A proxy within this factor of the wanted size is kept.
constexpr double Tolerance = 1.6;

}  // namespace

void FrameBudget::Forget()
{
    fullSeconds_ = -1.0;
    fullRate_ = 0.0;
    proxyRate_ = 0.0;
}

void FrameBudget::FullFrame(double seconds, std::size_t triangles)
{
    fullSeconds_ = seconds;
    if (seconds > 0.0)
        fullRate_ = static_cast<double>(triangles) / seconds;
}

void FrameBudget::FullSliced() { fullSeconds_ = std::numeric_limits<double>::infinity(); }

void FrameBudget::ProxyFrame(double seconds, std::size_t triangles)
{
    if (seconds > 0.0 && triangles > 0)
        proxyRate_ = static_cast<double>(triangles) / seconds;
}

bool FrameBudget::FullTooSlow(std::size_t triangles) const
{
    if (fullSeconds_ < 0.0)
        return WantsFirstProxy(triangles) || seconds_ <= 0.0;
    return fullSeconds_ > seconds_;
}

std::size_t FrameBudget::ProxyTriangles(std::size_t modelTriangles) const
{
    // Unknown while nothing is measured, and under a budget forced to 0.
    // The light frames' own speed once known: they draw no lines and no
    // multisamples, so the full frame's speed underrates them.
    const double rate = proxyRate_ > 0.0 ? proxyRate_ : fullRate_;
    if (rate <= 0.0 || seconds_ <= 0.0)
        return 0;
    const double wanted = rate * seconds_ * ProxyShare;
    const double most = static_cast<double>(modelTriangles);
    return static_cast<std::size_t>(std::clamp(wanted, static_cast<double>(FewestTriangles), std::max(most, 1.0)));
}

bool FrameBudget::FarOff(std::size_t built, std::size_t modelTriangles) const
{
    const std::size_t wanted = ProxyTriangles(modelTriangles);
    // A proxy asked for more than the model has is the model, whole.
    const std::size_t has = std::min(built, modelTriangles);
    if (wanted == 0 || has == 0)
        return false;
    const double ratio = static_cast<double>(wanted) / static_cast<double>(has);
    return ratio > Tolerance || ratio < 1.0 / Tolerance;
}

}  // namespace tarvelle
