#pragma once
// The light picture's arrays: each surface of a model simplified to its
// share of a triangle budget, drawn while the camera moves when the full
// picture costs more than a frame (see light_picture_drawing.h).

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "view/drawing/draw_data.h"
#include "view/frames/frame_figures.h"
#include "model/surface/vertex_normals.h"
#include "view/light_picture/run_mesh.h"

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

// A surface's triangles as the runs its light picture is cut from, with
// their vertices' normals for a smooth picture (smooth: VertexNormals, or
// null), before the cut. A surface that is one plain run using every vertex
// (a large model's usual case) is indexed by its own vertex numbers, on two
// threads: the 4M torus's run took 0.14 s handing out slots, and
// whole = false still does. Equality test: LightPictureData.*WholeSurface*
// in tests/view/light_picture/light_picture_data_test.cpp; benchmark:
// bench/window_motion.cpp (open_s).
std::vector<RunMesh> SurfaceRuns(const Surface& surface, const std::vector<VertexNormal>* smooth, bool whole = true);

// The light picture made before the GL's speed is known, as a load does: none for a
// model within FirstLightPictureTriangles, whose full frame is taken to be quick.
// Each surface's arrays carry what the model hides of its back faces, found
// beside the build: the frames drawn while the full arrays are made cull
// from the first. They carry whether the surface is textured too. beside:
// more of the caller's reading of the model, done on the search's thread
// after it (a thread of its own would take memory of its own, 20 MB more at
// the 4M torus's peak).
bool WantsFirstLightPicture(std::size_t modelTriangles);
DrawData PrepareFirstLightPicture(const Model& model, const std::atomic<bool>* cancel = nullptr,
                                  const std::function<void()>& beside = {});

// The triangles the arrays draw.
std::size_t DrawnTriangles(const DrawData& data);

// The triangles of every surface of the model, shown or hidden.
std::size_t ModelTriangles(const Model& model);

}  // namespace tarvelle
