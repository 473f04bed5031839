/*
 * Writes the model's materials as an MTL library. The file starts with a comment header and the
 * credit line. Each material then gets a "newmtl" line with its name, then "Ka" and "Kd" lines.
 */
#include "formats/mtl_writer.h"

#include <cstdint>

#include "formats/export_header.h"
#include "formats/text_file_writer.h"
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
        // Each byte becomes a fraction through ByteToFraction, written by WriteFixed4, in r, g, b
        // order.
        out.WriteFixed4(static_cast<float>(byte) * ByteToFraction);
    }
    out.Write("\n");
}

}  // namespace

int WriteMtl(const char* path, Model& model)
{
    TextFileWriter out;
    // When the file cannot be created, 0 is returned before the model is touched.
    if (!out.Create(path))
        return 0;
    // Naming comes first, so every entry written has a name. GetDefaultMaterial is called only
    // when the list is empty.
    model.NameMaterials();
    if (model.materials.Empty())
        model.GetDefaultMaterial();

    out.Write("# OBJ Model File\n");
    out.Write(ExportCreditLine);
    out.Write("\n");
    for (const Material* material : model.materials) {
        out.Write("newmtl ");
        out.Write(material->name);
        out.Write("\n");
        WriteColourLine(out, "Ka", material->ambient);
        // Only ambient and diffuse are written; specular and the texture path are not.
        WriteColourLine(out, "Kd", material->diffuse);
    }
    // The result is 1 only when Close succeeds.
    return out.Close() ? 1 : 0;
}

}  // namespace tarvelle
