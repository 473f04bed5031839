#pragma once
// FrameSettings: the view's switches for how frames are drawn, in one value.
// Each speed trick names its class, test and benchmark in that class's header.

namespace tarvelle {

struct FrameSettings {
    // Draw from buffer objects (draw_buffers.h), or in immediate mode.
    bool bufferedDrawing = true;
    // Draw buffered frames straight from the model, piece by piece, keeping
    // no buffers: for a view that draws one frame (draw_stream.h).
    bool streamedDrawing = false;
    // A light picture while the camera moves when the full one is too slow
    // (light_picture_drawing.h); for a view that draws more than still frames.
    bool lightPicture = false;
    // Smaller light pictures made from a copy of the largest one instead of
    // from the model (light_picture_shrink.h).
    bool shrinkFromLightPicture = true;
    // The full arrays of a model handed over with a light picture made off
    // the GUI thread, the light picture shown meanwhile (full_arrays.h).
    bool fullArraysOffThread = true;
    // Work beside the frames (the full arrays) gives the cores to them until
    // a load's first frame shows and while the hand moves (idle_pacer.h).
    bool yieldToFrames = true;
    // Full frames too costly for one pass of the event loop drawn in slices
    // between events (sliced_frame.h).
    bool slicedFrames = false;
    // The full frame begun in slices as soon as input pauses after a light
    // picture, shown at rest (frame_scheduler.h); acts only with light
    // pictures and sliced frames on.
    bool earlyFullFrames = true;
    // The back faces of closed surfaces culled (back_faces.h).
    bool cullBackFaces = true;

    bool operator==(const FrameSettings&) const = default;
};

}  // namespace tarvelle
