#include "formats/export/points_writer.h"

#include "formats/files/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

int WritePoints(const char* path, const Model& model, std::string* error)
{
    TextFileWriter out;
    if (out.Create(path)) {
        for (const GeometryItem* item : model.VisibleItems()) {
            const Surface* surface = item->SurfaceOrNull();
            if (!surface || surface->triangles.Empty())
                continue;
            for (const Vertex& vertex : surface->vertices) {
                out.WriteFixed4Triple(vertex.x, vertex.y, vertex.z);
                out.Write("\n");
            }
        }
        if (out.Commit())
            return 1;
    }
    if (error)
        *error = std::string(path ? path : "") + ": " + out.Error();
    return 0;
}

}  // namespace tarvelle
