#pragma once
// WriteObj: the shown part of the model as an OBJ file, one group per
// geometry item and every face a triangle, with its MTL library beside it.

namespace tarvelle {

class Model;

// The library goes to the folder of path, named after path's base name with
// ".mtl". 1 on success; 0 when the OBJ file cannot be created or a write to
// it fails (a library that cannot be written does not fail the export).
int WriteObj(const char* path, Model& model);

}  // namespace tarvelle
