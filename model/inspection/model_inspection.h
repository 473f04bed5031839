#pragma once
// The inspection of every surface of a loaded model, kept by the item that
// holds the surface, and the lines that show one.

#include <array>
#include <atomic>
#include <string>
#include <unordered_map>

#include "model/inspection/surface_inspection.h"

namespace tarvelle {

struct GeometryItem;
struct GroupEntry;
struct ModelAnalysis;

using ModelInspection = std::unordered_map<const GeometryItem*, SurfaceInspection>;

// Inspects the surface of every entry of tree, right after the post-load
// analysis that made analysis (it knows which triangles the orientation
// turned, and may have kept the edge groups it went by, which are taken from
// it and let go surface by surface). A large surface is inspected on two
// threads. False, with inspection incomplete, when cancel was raised.
bool InspectModel(const GroupEntry& tree, ModelAnalysis& analysis, bool places, const std::atomic<bool>* cancel,
                  ModelInspection& inspection);

// The inspection of the entry's item, or null.
const SurfaceInspection* InspectionOf(const ModelInspection* inspection, const GeometryItem* item);

// "Shells: ", "Holes: ", "Open Edges: ", "Non-manifold Edges: ",
// "Non-manifold Vertices: ", "Duplicate Triangles: ", "Turned Triangles: "
// (with " (not orientable)" after the count of a surface that cannot be
// oriented), "Self-intersecting Triangles: ", "Euler Characteristic: " (N/A
// while some edge is open) and "Solid: Yes/No".
std::array<std::string, 10> InspectionLines(const SurfaceInspection& inspection);

}  // namespace tarvelle
