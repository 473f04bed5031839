#pragma once
// What both fuzz targets share: the input as a model and further files
// served from memory, and a texture decoder that lets any bytes through.
// The input is the model, then any number of further files, each after a
// line "#file K NAME" (NAME relative to the model's folder). K says what the
// name is: f a file, d a folder, p a pipe, v a device, u a file that cannot
// be read. A section naming "model.obj" replaces the model itself.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "app/report/model_report.h"
#include "formats/decode/bmp_decoder.h"
#include "formats/files/memory_file_source.h"
#include "formats/decode/texture_decoder.h"
#include "formats/model_load.h"

namespace fuzz_input {

using tarvelle::MemoryFileSource;
using tarvelle::TextureImage;

constexpr std::string_view Folder = "fuzz/";
constexpr std::string_view Marker = "\n#file ";
inline const std::string ModelPath = std::string(Folder) + "model.obj";

// Bitmaps go through the real decoder, whose input is as untrusted as the
// model's; any other picture decodes its two leading bytes as a small
// image's size, so that textures reach the materials without a real image
// format to get past.
class SizeDecoder final : public tarvelle::TextureDecoder {
public:
    std::shared_ptr<const TextureImage> DecodeBmp(std::string_view bytes) const override
    {
        return tarvelle::DecodeBmpBytes(bytes);
    }
    std::shared_ptr<const TextureImage> DecodePicture(std::string_view bytes) const override { return Decode(bytes); }

private:
    static std::shared_ptr<const TextureImage> Decode(std::string_view bytes)
    {
        if (bytes.size() < 2)
            return nullptr;
        auto image = std::make_shared<TextureImage>();
        image->width = static_cast<unsigned char>(bytes[0]) % 8;
        image->height = static_cast<unsigned char>(bytes[1]) % 8;
        image->pixels.resize(image->RowBytes() * static_cast<std::size_t>(image->height));
        return image;
    }
};

inline MemoryFileSource::Entry EntryOf(char kind)
{
    switch (kind) {
    case 'd':
        return MemoryFileSource::Entry::Folder;
    case 'p':
        return MemoryFileSource::Entry::Pipe;
    case 'v':
        return MemoryFileSource::Entry::Device;
    case 'u':
        return MemoryFileSource::Entry::Unreadable;
    default:
        return MemoryFileSource::Entry::File;
    }
}

// The input's model text (up to its first "#file" line) to files, as
// ModelPath with model(text) and each further section; a section naming
// model.obj replaces the model.
template <class ModelText>
void AddInputFiles(std::string_view input, MemoryFileSource& files, ModelText model)
{
    std::size_t marker = input.find(Marker);
    files.Add(ModelPath, model(input.substr(0, marker == std::string_view::npos ? input.size() : marker + 1)));
    while (marker != std::string_view::npos) {
        const std::size_t headerStart = marker + Marker.size();
        const std::size_t headerEnd = std::min(input.find('\n', headerStart), input.size());
        const std::string_view header = input.substr(headerStart, headerEnd - headerStart);
        marker = input.find(Marker, headerEnd);
        const std::size_t bodyStart = std::min(headerEnd + 1, input.size());
        const std::size_t bodyEnd = marker == std::string_view::npos ? input.size() : marker + 1;
        if (header.size() < 3)
            continue;
        files.Add(std::string(Folder) + std::string(header.substr(2)),
                  std::string(input.substr(bodyStart, bodyEnd - bodyStart)), EntryOf(header[0]));
    }
}

// Loads the model of files as the command line would, warnings formatted
// and, on success, the report made.
inline void LoadAndReport(const MemoryFileSource& files)
{
    using namespace tarvelle;
    SizeDecoder decoder;
    LoadRequest request;
    request.path = ModelPath;
    request.read.files = &files;
    request.read.textures = &decoder;
    request.read.warnings = [](const LoadWarning& warning) { static_cast<void>(warning.Text()); };
    request.read.progress = [](float) {};
    const LoadResult loaded = LoadModel(request);
    if (loaded.report.Succeeded())
        static_cast<void>(ModelReport(loaded.tree));
}

}  // namespace fuzz_input
