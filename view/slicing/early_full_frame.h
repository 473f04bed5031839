#pragma once
// EarlyFullFrame: once camera input pauses after a light picture, the full
// frame begins in slices at once instead of when the rest delay ends; it is
// shown no earlier than before, at rest, and any input abandons it as it
// does a sliced frame. A pause is PauseMilliseconds without a new frame
// asked for after a light one reached the screen (or was drawn, for a view
// never shown): while dragging, the next move is already waiting by then,
// so the light frames are not slowed by slices.
//
// The view's speed trick for the time from rest to the full picture;
// GLView's SetEarlyFullFrames turns it off. The picture shown at rest is
// the one-shot frame pixel for pixel, as without it
// (tests/view/light_picture/early_full_frame_test.cpp). Justified by
// bench/window_motion.cpp: to_full_s, the last move of a drag to the full
// picture of the 1M-triangle torus.

#include <QTimer>

#include <functional>

namespace tarvelle {

class EarlyFullFrame {
public:
    static constexpr int PauseMilliseconds = 30;

    // begin starts the full frame ahead (SlicedFrame::BeginAhead).
    explicit EarlyFullFrame(std::function<void()> begin);
    EarlyFullFrame(const EarlyFullFrame&) = delete;
    EarlyFullFrame& operator=(const EarlyFullFrame&) = delete;

    // Off cancels a pause being waited for.
    void SetEnabled(bool on);
    // A light frame was drawn while the camera moves: the pause begins.
    void LightDrawn();
    // A frame reached the screen: a pause waited for begins again from now.
    void FrameSwapped();
    // A frame was asked for: no pause.
    void Cancel() { pause_.stop(); }

private:
    std::function<void()> begin_;
    QTimer pause_;
    bool enabled_ = true;
};

}  // namespace tarvelle
