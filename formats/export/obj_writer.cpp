#include "formats/export/obj_writer.h"

#include <optional>

#include "core/text/path_parts.h"
#include "formats/export/export_header.h"
#include "formats/export/export_names.h"
#include "formats/export/export_units.h"
#include "formats/files/file_path.h"
#include "formats/export/mtl_writer.h"
#include "formats/files/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

namespace {

// The material a face is written with: its own, or the default one, which
// is the model's first "DefaultMaterial" or, when the model has none, one
// that exists only in the written files (null here).
class FaceMaterials {
public:
    explicit FaceMaterials(const Model& model) : names_(model), default_(model.FindMaterial(DefaultMaterialName)) {}

    // Writes "usemtl" when the material differs from the last one written.
    void Use(TextFileWriter& out, const Material* own)
    {
        const Material* material = own ? own : default_;
        if (last_ && *last_ == material)
            return;
        last_ = material;
        out.Write("\nusemtl ");
        out.Write(material ? names_.NameOf(*material) : std::string_view(DefaultMaterialName));
        out.Write("\n");
    }

private:
    ExportMaterialNames names_;
    const Material* default_;
    std::optional<const Material*> last_;
};

// Faces with texture coordinates write them as "f v/vt ..."; the others,
// and every face of an untextured model, as "f v ...".
void WriteFace(TextFileWriter& out, const Triangle& triangle, long long base, long long textureBase)
{
    const TexCoordTriple* texCoords = triangle.texCoords;
    const bool textured = texCoords && texCoords->corner[0] && texCoords->corner[1] && texCoords->corner[2];
    out.Write("f");
    for (int k = 0; k < 3; ++k) {
        out.Write(" ");
        out.WriteInteger(base + triangle.corner[k]->number + 1);
        if (textured) {
            out.Write("/");
            out.WriteInteger(textureBase + texCoords->corner[k]->number + 1);
        }
    }
    out.Write("\n");
}

void WriteObjText(TextFileWriter& out, const std::string& baseName, const Model& model)
{
    out.Write("# OBJ Waveform File\n");
    out.Write(ExportCreditLine);
    out.Write("\n");
    out.Write("mtllib ");
    out.Write(baseName);
    out.Write(".mtl\n\n");

    FaceMaterials materials(model);
    const ExportSurfaceNames names(model);
    const ExportUnits units = ExportUnits::Of(model);
    // Numbers run across the file; a vertex's number within its surface is
    // its position in the surface's list, so base + number + 1 names it.
    long long written = 0;
    long long texturesWritten = 0;
    int position = 0;
    for (const GeometryItem* item : model.VisibleItems()) {
        out.Write("g ");
        out.Write(names.NameOf(*item, position++));
        out.Write("\n");
        const Surface* surface = item->SurfaceOrNull();
        if (!surface || surface->triangles.Empty())
            continue;

        materials.Use(out, surface->triangles[0].material);
        const long long base = written;
        for (const Vertex& vertex : surface->vertices) {
            out.Write("v ");
            WritePoint(out, vertex, units);
            if (const VertexColour* colour = surface->ColourOf(vertex)) {
                out.Write(" ");
                out.WriteFixed4Triple(colour->r, colour->g, colour->b);
            }
            out.Write("\n");
            ++written;
        }
        // Texture coordinates are numbered across the file as vertices are.
        const long long textureBase = texturesWritten;
        for (const TexCoord& texCoord : surface->TexCoords()) {
            out.Write("vt ");
            out.WriteFixed4(texCoord.x);
            out.Write(" ");
            out.WriteFixed4(texCoord.y);
            out.Write("\n");
            ++texturesWritten;
        }
        out.Write("\n");
        for (const Triangle& triangle : surface->triangles) {
            materials.Use(out, triangle.material);
            WriteFace(out, triangle, base, textureBase);
        }
    }
}

bool HasTexCoords(const Model& model)
{
    for (const GeometryItem* item : model.VisibleItems()) {
        const Surface* surface = item->SurfaceOrNull();
        if (surface && !surface->TexCoords().Empty())
            return true;
    }
    return false;
}

}  // namespace

std::string ObjLibraryPath(const char* path)
{
    const PathParts parts = SplitPath(path);
    return std::string(parts.folder.Data()) + parts.baseName.Data() + ".mtl";
}

int WriteObj(const char* path, const Model& model, std::string* error)
{
    const std::string libraryPath = ObjLibraryPath(path);
    TextFileWriter out;
    auto fail = [&](const TextFileWriter& writer) {
        if (error)
            *error = (&writer == &out ? std::string(path) : libraryPath) + ": " + writer.Error();
        return 0;
    };
    if (!out.Create(path))
        return fail(out);
    // An OBJ path that itself ends in ".mtl" would be overwritten by its own
    // library; the OBJ file is what was asked for.
    const bool withLibrary = libraryPath != path;
    TextFileWriter library;
    if (withLibrary) {
        if (!library.Create(libraryPath.c_str()))
            return fail(library);
        // An untextured model's library stays as it always was.
        const std::string folder = SystemFolderOf(libraryPath);
        WriteMtlText(library, model, HasTexCoords(model) ? &folder : nullptr);
        if (!library.Finish())
            return fail(library);
    }
    WriteObjText(out, SplitPath(path).baseName.Data(), model);
    if (!out.Finish())
        return fail(out);
    // The file that names the library goes in place last, so that it never
    // names a library that failed to arrive.
    if (withLibrary && !library.Commit())
        return fail(library);
    if (!out.Commit())
        return fail(out);
    return 1;
}

}  // namespace tarvelle
