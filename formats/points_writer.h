#pragma once
// WritePoints: the vertices of the shown surfaces that hold triangles, one
// "x y z" line each.

namespace tarvelle {

class Model;

// 1 on success; 0 when the file cannot be created or a write fails.
int WritePoints(const char* path, Model& model);

}  // namespace tarvelle
