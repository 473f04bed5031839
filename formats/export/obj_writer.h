#pragma once
// WriteObj: the shown part of the model as an OBJ file, one group per
// surface and every face a triangle with its texture coordinates,
// with its MTL library beside it naming the materials' textures. Normals
// are never read, so none are written. A vertex with a colour is written
// with it: "v x y z r g b".

#include <string>

namespace tarvelle {

class Model;

// The library goes to the folder of path, named after path's base name with
// ".mtl"; a path that is itself that name gets no library. A model without
// texture coordinates names no texture, as the reader would not use it. Both files are
// written completely before either replaces an old file, and the library
// first. The model is not changed. 1 on success; 0 when either file cannot
// be created or written, the old files then left as they were and error
// (when given) holding the file and the reason.
// Coordinates are written in the file's units and place (see ExportUnits),
// each surface under its group's name (see ExportSurfaceNames).
int WriteObj(const char* path, const Model& model, std::string* error = nullptr);

// The library path WriteObj uses for path.
std::string ObjLibraryPath(const char* path);

}  // namespace tarvelle
