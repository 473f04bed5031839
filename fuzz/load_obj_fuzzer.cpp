// Fuzzes the OBJ reader with its MTL reader, texture decoding, the post-load
// analysis and the object tree's measurements, all on files held in memory
// (the input's layout is in fuzz_input.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/model_report.h"
#include "formats/obj_reader.h"
#include "fuzz/fuzz_input.h"
#include "model/model.h"
#include "model/object_tree.h"
#include "model/post_load.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvelle;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MemoryFileSource files;
    fuzz_input::AddInputFiles(input, files, [](std::string_view model) { return std::string(model); });

    fuzz_input::SizeDecoder decoder;
    Model model;
    ObjReader reader;
    reader.SetFileSource(files);
    reader.SetTextureDecoder(&decoder);
    // Warnings are formatted as the command line would print them.
    reader.SetWarnings([](const LoadWarning& warning) { static_cast<void>(warning.Text()); });
    reader.SetProgress([](float) {});
    if (reader.LoadObj(fuzz_input::ModelPath.c_str(), model) == ObjStatus::Ok) {
        static_cast<void>(ModelReport(WalkObjectTree(model)));
        CentreModel(model);
    }
    model.Clear();
    return 0;
}
