#pragma once
// TestClosed: whether every directed edge of every triangle pairs off with an
// opposite directed edge of another triangle.

#include <cstdint>

namespace tarvelle {

class Surface;

// Codes of TestClosed.
inline constexpr std::int32_t ClosedSurface = 1;
// A directed edge was met while an equal one still waited for its partner
// (two triangles run along an edge the same way, or a triangle is repeated).
inline constexpr std::int32_t RepeatedDirectedEdge = -1;
// Directed edges were left without an opposite partner (a boundary edge, or
// an edge used an odd number of times).
inline constexpr std::int32_t UnpairedDirectedEdge = -2;
inline constexpr std::int32_t NoTriangles = -4;

// True only for code ClosedSurface, which it writes to code like the others.
// Walks the directed edges with a small set of waiting ones; when faces come
// in an order that keeps too many waiting, replays each edge from the edge
// groups instead (same code either way).
bool TestClosed(const Surface& surface, std::int32_t& code);

}  // namespace tarvelle
