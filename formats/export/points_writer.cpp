/*
 * Writes the vertices of the shown surfaces as coordinate lines, undoing the load's scale and
 * centring. A surface without triangles is skipped even if it holds vertices. Only Commit puts the
 * file in place, so a failed create or commit ends with the writer's reason.
 */
#include "formats/export/points_writer.h"

#include "formats/export/export_units.h"
#include "formats/files/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

int WritePoints(const char* path, const Model& model, std::string* error)
{
    const ExportUnits units = ExportUnits::Of(model);
    TextFileWriter out;
    if (out.Create(path)) {
        for (const GeometryItem* item : model.VisibleItems()) {
            const Surface* surface = item->SurfaceOrNull();
            if (!surface || surface->triangles.Empty())
                continue;
            for (const Vertex& vertex : surface->vertices) {
                WritePoint(out, vertex, units);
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
