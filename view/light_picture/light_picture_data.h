#pragma once
// The light picture's arrays: each surface of a model simplified to its
// share of a triangle budget, drawn while the camera moves when the full
// picture costs more than a frame (see light_picture_drawing.h).

#include <atomic>
#include <cstddef>

#include "view/drawing/draw_data.h"
#include "view/frames/frame_figures.h"

namespace tarvelle {

// The light picture's size before the GL's speed is known (the light picture
// a load makes).
using frame_figures::FirstLightPictureTriangles;

// Faces only, keyed by the model's own surfaces so that the walk over the
// shown surfaces finds them and the line passes come from the surfaces
// themselves. Every surface with triangles is there, shown or hidden:
// hiding or showing a group needs no new light picture. A surface gets the share
// of triangleBudget its triangles are of the model's; one within its share
// is kept whole. Each run of material, texturing and vertex colours is
// simplified apart, so every triangle keeps its colour, and texture seams
// stay (a vertex per position and texture coordinate). Faces are lit as the
// model's flags say, flat or smooth, as the full arrays are; the arrays'
// made.smoothNormals tells which. Stops early, answering what it made, when
// cancel is set.
DrawData PrepareLightPictureData(const Model& model, std::size_t triangleBudget,
                          const std::atomic<bool>* cancel = nullptr);
// The same, lit flat or smooth as `smooth` says: a build on another thread
// is given the flag when it is asked for, since the window may turn it
// while the build runs.
DrawData PrepareLightPictureShaded(const Model& model, std::size_t triangleBudget, bool smooth,
                                   const std::atomic<bool>* cancel);

// The light picture made before the GL's speed is known, as a load does: none for a
// model within FirstLightPictureTriangles, whose full frame is taken to be quick.
// Each surface's arrays carry what the model hides of its back faces, found
// beside the build: the frames drawn while the full arrays are made cull
// from the first.
bool WantsFirstLightPicture(std::size_t modelTriangles);
DrawData PrepareFirstLightPicture(const Model& model, const std::atomic<bool>* cancel = nullptr);

// The triangles the arrays draw.
std::size_t DrawnTriangles(const DrawData& data);

// The triangles of every surface of the model, shown or hidden.
std::size_t ModelTriangles(const Model& model);

}  // namespace tarvelle
