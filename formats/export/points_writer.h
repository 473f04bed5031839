#pragma once
// WritePoints: the vertices of the shown surfaces that hold triangles, one
// "x y z" line each.

#include <string>

namespace tarvelle {

class Model;

// The model is not changed. 1 on success; 0 when the file cannot be created
// or a write fails, the old file then left as it was and error (when given)
// holding the file and the reason.
// Coordinates are written in the file's units and place (see ExportUnits).
int WritePoints(const char* path, const Model& model, std::string* error = nullptr);

}  // namespace tarvelle
