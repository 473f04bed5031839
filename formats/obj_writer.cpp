/*
 * Writes the shown geometry items as an OBJ file with an MTL library beside it. Each item becomes
 * a group, and a surface that holds triangles writes all its vertices, then each triangle as a
 * face. A usemtl line appears only where a triangle's material differs from the last one written.
 * Vertex numbers run across the whole file, so each surface's faces are offset by the count of
 * vertices written before it.
 */
#include "formats/obj_writer.h"

#include <string>

#include "core/text_string.h"
#include "formats/export_header.h"
#include "formats/file_path.h"
#include "formats/mtl_writer.h"
#include "formats/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

namespace {

// The leading newline leaves a blank line before each switch; callers pass the default material in
// place of null.
void WriteMaterialSwitch(TextFileWriter& out, const Material* material)
{
    out.Write("\nusemtl ");
    out.Write(material->name);
    out.Write("\n");
}

}  // namespace

int WriteObj(const char* path, Model& model)
{
    TextFileWriter out;
    if (!out.Create(path))
        return 0;
    const PathParts parts = SplitPath(path);
    const std::string baseName = parts.baseName.Data();
    const std::string libraryPath = FolderOf(path) + baseName + ".mtl";

    out.Write("# OBJ Waveform File\n");
    out.Write(ExportCreditLine);
    out.Write("\n");
    // An OBJ path that itself ends in ".mtl" would be overwritten by its own
    // library; the OBJ file is what was asked for.
    if (libraryPath != path)
        WriteMtl(libraryPath.c_str(), model);
    // The library is named by its base name alone, since it sits in the OBJ's folder; the line is
    // written even when the library itself was skipped.
    out.Write("mtllib ");
    out.Write(baseName);
    out.Write(".mtl\n\n");

    // shownItems and the item names must be current before the loop reads them.
    model.RebuildShownItems();
    model.NameItems();
    const Material* defaultMaterial = model.GetDefaultMaterial();
    const Material* lastMaterial = nullptr;
    // Numbers run across the file; a vertex's number within its surface is
    // its position in the surface's list, so base + number + 1 names it.
    long long written = 0;
    for (const GeometryItem* item : model.shownItems) {
        // Every shown item gets its group line, even one with no surface or no triangles.
        out.Write("g ");
        out.Write(item->name);
        out.Write("\n");
        const Surface* surface = item->SurfaceOrNull();
        if (!surface || surface->triangles.Empty())
            continue;

        // The material of the first triangle is settled before the vertex lines, so its usemtl
        // precedes them rather than splitting vertices from faces.
        const Material* first = surface->triangles[0].material ? surface->triangles[0].material : defaultMaterial;
        if (first != lastMaterial) {
            WriteMaterialSwitch(out, first);
            lastMaterial = first;
        }
        // For example, after a first surface of 8 vertices, base is 8 and the second surface's
        // vertex number 0 is written as 9.
        const long long base = written;
        for (const Vertex& vertex : surface->vertices) {
            out.Write("v ");
            out.WriteFixed4(vertex.x);
            out.Write(" ");
            out.WriteFixed4(vertex.y);
            out.Write(" ");
            out.WriteFixed4(vertex.z);
            out.Write("\n");
            ++written;
        }
        out.Write("\n");
        for (const Triangle& triangle : surface->triangles) {
            const Material* material = triangle.material ? triangle.material : defaultMaterial;
            if (material != lastMaterial) {
                WriteMaterialSwitch(out, material);
                lastMaterial = material;
            }
            out.Write("f");
            for (const Vertex* corner : triangle.corner) {
                out.Write(" ");
                out.WriteInteger(base + corner->number + 1);
            }
            out.Write("\n");
        }
    }
    // The result comes from Close, so a write failure that surfaces only on close still returns 0.
    return out.Close() ? 1 : 0;
}

}  // namespace tarvelle
