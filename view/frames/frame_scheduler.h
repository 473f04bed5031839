#pragma once
// FrameScheduler: the one owner of the view's frames. It keeps the phase
// (no model, arrays coming, still, moving, pausing, resting) and the delays,
// and answers each event with one choice: none, the light picture, the full
// picture now, the full picture in slices, or the full frame held complete.
// The view gathers the facts, forwards the events and carries the choices
// out; its one timer only brings back the time the scheduler asks for. No
// Qt and no GL here: the tests are tables of events.

#include <optional>

namespace tarvelle {

enum class FramePhase {
    NoModel,
    ArraysComing,  // the full arrays are made off the GUI thread or uploaded
    Still,         // the full picture shows, or is drawn next
    Moving,        // input within the rest delay
    Pausing,       // input paused: the full frame is drawn ahead in slices
    Resting,       // input rested: the full frame is being finished
};

enum class FrameChoice {
    None,
    Light,         // paint the light picture
    FullNow,       // paint the full picture at once
    FullInSlices,  // the full frame in slices, begun if none is under way; a slice at each Timer
    ShowHeld,      // paint the complete sliced frame
};

enum class FrameEvent {
    ModelSet,     // a model handed over, or none
    Input,        // the camera moved, or the view was resized
    Timer,        // the time NextTimer asked for came
    Swapped,      // a frame reached the screen
    LightReady,   // a light picture was made
    ArraysReady,  // the full arrays were made off the GUI thread
    Uploaded,     // a piece of the arrays was uploaded
    SliceDrawn,   // a slice of the full frame was drawn
    Changed,      // the model, its options or the camera changed
    Hidden,       // hidden, shown, or sliced frames switched off
    Paint,        // the view paints
    GrabFull,     // the full picture is wanted now, whatever it costs
};

// What the view knows when an event comes; each event reads only some.
struct FrameFacts {
    double now = 0.0;           // milliseconds on a steady clock
    bool model = false;         // a model is drawn
    bool lightReady = false;    // a light picture lit as the model is at hand, and wanted
    bool fullTooSlow = false;   // the full frame takes more than a moving frame may
    bool sliceable = false;     // sliced frames are on and the frame is drawn from buffers
    bool fullCostly = false;    // the full frame would hold the thread past one pass
    bool early = true;          // begin the full frame when input pauses
    bool arraysComing = false;  // ModelSet: the full arrays are made off the GUI thread
    bool more = false;          // Uploaded: arrays still wait; SliceDrawn: the frame goes on
};

struct FrameAnswer {
    FrameChoice choice = FrameChoice::None;
    bool abandon = false;  // drop the sliced frame under way
    bool upload = false;   // upload a piece of the arrived arrays now

    bool operator==(const FrameAnswer&) const = default;
};

class FrameScheduler {
public:
    FrameAnswer On(FrameEvent event, const FrameFacts& facts);

    FramePhase Phase() const { return phase_; }
    // When the scheduler next wants a Timer event, in milliseconds from
    // now (0: at the next pass of the event loop); none when it waits for
    // nothing.
    std::optional<double> NextTimer(double now) const;
    // Whether the next paint is to draw the light picture.
    bool LightAsked() const { return pending_ == FrameChoice::Light; }
    // Whether the last frame painted was the light picture.
    bool LightShown() const { return lightShown_; }
    // Whether work beside the frames gives way to them: from a model's
    // arrival until its first frame is on screen (a load's first picture
    // waits for no one), and from an input until the rest (a drag steps as
    // fast as any other).
    bool WorkGivesWay() const { return firstFrameDue_ || handMoving_; }
    // Whether a sliced frame is under way or held complete, and whether it
    // waits for the rest to be shown.
    bool Slicing() const { return slices_ == Slices::Drawing; }
    bool Held() const { return held_ && slices_ != Slices::None; }
    // Tests: input rests now, as if the rest delay had passed.
    FrameAnswer RestNow(const FrameFacts& facts);
    // Tests: input goes on without moving the camera; the rest is put off.
    void KeepMoving(double now);

private:
    enum class Slices { None, Drawing, Complete };

    FrameAnswer Moved(const FrameFacts& facts);
    FrameAnswer Timer(const FrameFacts& facts);
    FrameAnswer Rest(const FrameFacts& facts);
    FrameAnswer Paint(const FrameFacts& facts);
    FrameAnswer SliceDrawn(const FrameFacts& facts);
    FrameAnswer Uploaded(const FrameFacts& facts);
    // The full picture: in slices when it is costly, else at once.
    static FrameChoice FullChoice(const FrameFacts& facts);
    FrameAnswer Full(const FrameFacts& facts, bool abandon);
    // Remembers a choice for the next paint; begins slicing for FullInSlices.
    FrameAnswer Ask(FrameAnswer answer);
    // The arrays arrived whole, or the full frame took or dropped them.
    void ArraysTaken();
    static bool LightWanted(const FrameFacts& facts) { return facts.lightReady && facts.fullTooSlow; }
    void DropSlices();

    FramePhase phase_ = FramePhase::NoModel;
    std::optional<double> restAt_;
    std::optional<double> pauseAt_;
    Slices slices_ = Slices::None;
    bool held_ = false;       // begun ahead: shown only at rest
    bool uploading_ = false;  // arrived arrays are being uploaded
    bool lightShown_ = false;
    bool handMoving_ = false;
    bool firstFrameDue_ = false;
    // The choice the next paint carries out.
    std::optional<FrameChoice> pending_;
};

}  // namespace tarvelle
