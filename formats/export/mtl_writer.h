#pragma once
// WriteMtl: the model's materials as an MTL library ("newmtl", "Ka", "Kd",
// and "map_Kd" when asked).

#include <string>

namespace tarvelle {

class Model;
class TextFileWriter;

// One entry per material in list order, unnamed materials named after their
// position; a model without materials gets a "DefaultMaterial" entry. The
// model is not changed. 1 on success; 0 when the file cannot be created or
// a write fails, the old file then left as it was and error (when given)
// holding the file and the reason.
int WriteMtl(const char* path, const Model& model, std::string* error = nullptr);

// The library's text, into a writer already created. textureFolder: the
// folder the library goes to, when its materials' textures are to be named
// ("map_Kd", relative to that folder); null leaves them out.
void WriteMtlText(TextFileWriter& out, const Model& model, const std::string* textureFolder = nullptr);

}  // namespace tarvelle
