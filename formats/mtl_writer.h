#pragma once
// WriteMtl: the model's materials as an MTL library ("newmtl", "Ka", "Kd").

namespace tarvelle {

class Model;

// Names unnamed materials and creates "DefaultMaterial" when the model has
// no material at all, then writes one entry per material in list order.
// 1 on success; 0 when the file cannot be created or a write fails.
int WriteMtl(const char* path, Model& model);

}  // namespace tarvelle
