// Fuzzes the OBJ reader with its MTL reader, texture decoding, the post-load
// analysis and the object tree's measurements, all on files held in memory
// (the input's layout is in fuzz_input.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvelle;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MemoryFileSource files;
    fuzz_input::AddInputFiles(input, files, [](std::string_view model) { return std::string(model); });
    fuzz_input::LoadAndReport(files);
    return 0;
}
