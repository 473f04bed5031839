#pragma once
// The figures that time the view's frames, with what they were measured
// from: Mesa's llvmpipe on two shared cores, the view at 800x600, the closed
// tori of bench/window_motion (1M and 4M triangles) and a 10k-triangle model.

#include <cstddef>

namespace tarvelle::frame_figures {

// What a frame may take while the camera moves: at 30 frames a second a
// moving picture still looks continuous. The full picture over it gives way
// to the light picture.
inline constexpr double MovingFrameSeconds = 1.0 / 30.0;

// The light picture made with a load, before any frame is measured: a model
// larger than this is taken to be too slow to draw whole while moving. 150k
// triangles draw in about 25 ms without multisampling (bench_light_motion).
inline constexpr std::size_t FirstLightPictureTriangles = 150000;

// The most one full frame may hold the GUI thread before it is drawn in
// slices instead.
inline constexpr double OneShotFrameSeconds = 0.1;
// What one slice aims at. An input arriving during a slice waits for its
// end: a 10k-triangle model answers a step in about 41 ms, the light frame
// of the 1M torus in about as much, so a slice of 12 ms keeps a step within
// 1.25 times the small model's time. A slice also walks the whole frame to
// set its state: much shorter slices spend more on that than on drawing.
inline constexpr double SliceSeconds = 0.012;

// Input paused this long after a light frame reached the screen: the full
// frame begins in slices, held until the rest. While dragging, the next
// move is already waiting by then.
inline constexpr double PauseMilliseconds = 30.0;
// Input rested this long: the full picture replaces the light one. Shorter
// and the gaps between the moves of a slow drag would count as rests.
inline constexpr double RestMilliseconds = 200.0;

// The arrays that arrive from a load are uploaded about this much a turn of
// the event loop, some 20 ms of copying on a software GL, so that input is
// never kept waiting by the upload of a large model.
inline constexpr std::size_t UploadPieceBytes = std::size_t{32} << 20;

}  // namespace tarvelle::frame_figures
