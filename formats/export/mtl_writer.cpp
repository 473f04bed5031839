#include "formats/export/mtl_writer.h"

#include <cstdint>

#include "core/text/path_parts.h"
#include "formats/export/export_header.h"
#include "formats/export/export_names.h"
#include "formats/files/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

namespace {

// Colour bytes go back to fractions through this single-precision factor.
constexpr float ByteToFraction = 0.003921569f;

void WriteColourLine(TextFileWriter& out, const char* keyword, const Colour& colour)
{
    out.Write(keyword);
    for (const std::uint8_t byte : {colour.r, colour.g, colour.b}) {
        out.Write(" ");
        out.WriteFixed4(static_cast<float>(byte) * ByteToFraction);
    }
    out.Write("\n");
}

void WriteEntry(TextFileWriter& out, std::string_view name, const Material& material,
                const std::string* textureFolder)
{
    out.Write("newmtl ");
    out.Write(name);
    out.Write("\n");
    WriteColourLine(out, "Ka", material.ambient);
    WriteColourLine(out, "Kd", material.diffuse);
    // Named even when it could not be read: the copy refers to what the
    // model referred to.
    if (textureFolder && !material.texturePath.empty()) {
        out.Write("map_Kd ");
        out.Write(RelativePath(material.texturePath, *textureFolder));
        out.Write("\n");
    }
}

}  // namespace

void WriteMtlText(TextFileWriter& out, const Model& model, const std::string* textureFolder)
{
    out.Write("# OBJ Model File\n");
    out.Write(ExportCreditLine);
    out.Write("\n");
    if (model.materials.Empty()) {
        // Faces without a material are written with this one, so the
        // library must define it.
        Material fallback;
        Model::ResetDefaultColours(fallback);
        WriteEntry(out, DefaultMaterialName, fallback, nullptr);
        return;
    }
    const ExportMaterialNames names(model);
    for (const Material* material : model.materials)
        WriteEntry(out, names.NameOf(*material), *material, textureFolder);
}

int WriteMtl(const char* path, const Model& model, std::string* error)
{
    TextFileWriter out;
    if (out.Create(path)) {
        WriteMtlText(out, model);
        if (out.Commit())
            return 1;
    }
    if (error)
        *error = std::string(path ? path : "") + ": " + out.Error();
    return 0;
}

}  // namespace tarvelle
