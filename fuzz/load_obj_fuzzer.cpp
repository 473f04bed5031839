// Fuzzes the OBJ reader with its MTL reader, the post-load analysis and the
// object tree's measurements, all on memory input. An input holding a line
// "#mtl" is split there: the part after it is read first as a material
// library, so that faces can find its materials.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/model_report.h"
#include "formats/mtl_reader.h"
#include "formats/obj_reader.h"
#include "formats/texture_loader.h"
#include "model/model.h"
#include "model/object_tree.h"
#include "model/post_load.h"

namespace {

// No such folder: "mtllib" and "map_Kd" lines look for files and find none.
constexpr const char* ModelPath = "/nonexistent-tarvelle-fuzz/model.obj";
constexpr std::string_view LibraryMarker = "\n#mtl\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvelle;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view objText = input;
    std::string_view mtlText;
    if (const std::size_t marker = input.find(LibraryMarker); marker != std::string_view::npos) {
        objText = input.substr(0, marker + 1);
        mtlText = input.substr(marker + LibraryMarker.size());
    }

    // Warnings are formatted as the command line would print them.
    const WarningCallback warnings = [](const LoadWarning& warning) { static_cast<void>(warning.Text()); };
    NullTextureLoader textures;
    Model model;
    if (!mtlText.empty()) {
        MtlReader library(textures, warnings);
        library.ReadFromMemory(mtlText, "/nonexistent-tarvelle-fuzz/model.mtl", model);
    }
    ObjReader reader(textures);
    reader.SetWarnings(warnings);
    reader.SetProgress([](float) {});
    if (reader.LoadObjFromMemory(objText, ModelPath, model) == ObjStatus::Ok) {
        static_cast<void>(ModelReport(WalkObjectTree(model)));
        CentreModel(model);
    }
    model.Clear();
    return 0;
}
