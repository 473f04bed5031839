#pragma once
// How the commands tell of the triangles a load refused as degenerate: the
// warning, the larger scale chosen for them, the picture left empty.

#include <string>

namespace tarvelle {

// "PATH: N degenerate triangles refused, ...": forSize of them refused only
// for being small (0 when none is, or when the scale was searched already).
std::string RefusedTrianglesText(const std::string& path, long long refused, long long forSize);

// "PATH: S of the N triangles read are smaller than ...: loaded at scale
// X ...", for a model drawn in small units that a command loaded larger.
std::string SmallUnitsText(const std::string& path, long long small, long long read, double scale);

// "PATH: nothing to draw: ...", for a load that read triangles and kept none.
std::string NothingToDrawText(const std::string& path, long long refused);

}  // namespace tarvelle
