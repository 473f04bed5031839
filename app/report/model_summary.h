#pragma once
// ModelSummary: what a status line says of a loaded model (its triangles and
// the size of its box), and the texts that tell a load that read no faces.
// The window and the command line word them alike.

#include <string>

#include "formats/load_report.h"
#include "geom/vector3d.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

class Model;

struct ModelSummary {
    long long triangles = 0;
    // The box of the shown surfaces, or of the points read when no
    // triangle was kept, in the file's units.
    Vector3D size;
    long long points = 0;  // the "v" lines read
};

// Triangles counted from the tree's measurements; the size from the model's
// bounds, which centring does not change (or from the box of the points read
// when no triangle was kept), divided by the scale the model was loaded at.
ModelSummary SummarizeModel(const Model& model, const GroupEntry& tree, const LoadReport& report,
                            double scale = 1.0);

// True for a load that succeeded without a single face: an empty file, a
// file of points only, or a file of another format.
bool NoFacesRead(const LoadReport& report, const ModelSummary& summary);
// "N points and no faces were read from FILE" when points were read;
// otherwise "no faces were read from FILE: is it an OBJ file?"
std::string NoFacesText(const std::string& path, long long points);

// "1.2 x 3 x 0.5" with up to 4 significant digits, locale-free.
std::string SizeText(const Vector3D& size);

}  // namespace tarvelle
