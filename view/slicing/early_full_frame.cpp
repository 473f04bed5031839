/*
 * Runs a single-shot timer that calls `begin` after a pause of PauseMilliseconds once a light
 * frame is drawn. Frame swaps push the pause back, and disabling cancels it.
 */
#include "view/slicing/early_full_frame.h"

#include <utility>

namespace tarvelle {

EarlyFullFrame::EarlyFullFrame(std::function<void()> begin) : begin_(std::move(begin))
{
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMilliseconds);
    pause_.callOnTimeout([this] { begin_(); });
}

void EarlyFullFrame::SetEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        Cancel();
}

void EarlyFullFrame::LightDrawn()
{
    if (enabled_)
        pause_.start();
}

void EarlyFullFrame::FrameSwapped()
{
    // The timer is restarted only when it is already running, so a swap never starts a pause by
    // itself.
    if (pause_.isActive())
        pause_.start();
}

}  // namespace tarvelle
