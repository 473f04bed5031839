/*
 * Writes one fixed-point "x y z" line for each vertex the model collects after rebuilding its
 * shown items, triangles and vertices.
 */
#include "formats/points_writer.h"

#include "formats/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

int WritePoints(const char* path, Model& model)
{
    model.RebuildShownItems();
    model.CollectTriangles();
    model.CollectVertices();
    TextFileWriter out;
    // The collection runs first, so a file that cannot be created still leaves the model's lists
    // rebuilt.
    if (!out.Create(path))
        return 0;
    for (const Vertex* vertex : model.allVertices) {
        out.WriteFixed4(vertex->x);
        out.Write(" ");
        out.WriteFixed4(vertex->y);
        out.Write(" ");
        out.WriteFixed4(vertex->z);
        out.Write("\n");
    }
    return out.Close() ? 1 : 0;
}

}  // namespace tarvelle
