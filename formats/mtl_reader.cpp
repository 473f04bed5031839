/*
 * Reads an MTL material library from a file or from memory into the model's materials. It answers
 * 1 when the whole text was read, or the negative status of the first failing line, whose number
 * StoppedAtLine then reports. ReadLines counts lines and hands each piece to ReadLine, which trims
 * the piece, splits it into tokens_ and dispatches on the first word. A "newmtl" line selects
 * current_, and the colour and "map_Kd" lines after it write into that material. ReadTexture skips
 * texture options, resolves the file against the library's folder, warns and loads the texture.
 */
#include "formats/mtl_reader.h"

#include <string>

#include "core/line_reader.h"
#include "core/text_string.h"
#include "formats/file_path.h"
#include "formats/line_tokens.h"
#include "model/material.h"
#include "model/model.h"
#include "model/name_text.h"

namespace tarvelle {

namespace {

// The longest piece read at once. ReadLines takes a piece of LineBufferSize - 1 characters as a
// line that was cut and goes on in the next piece.
constexpr int LineBufferSize = 4096;

// Which colour ReadColour sets. It is passed as an int, and any value other than Ambient or
// Diffuse is treated as Specular.
enum Which { Ambient, Diffuse, Specular };

// Texture options of a "map_Kd" line and how many arguments follow them;
// -1 for the options that take one to three numbers.
int OptionArity(std::string_view word)
{
    static constexpr struct {
        std::string_view name;
        int arity;
    } Options[] = {{"-blendu", 1}, {"-blendv", 1}, {"-cc", 1},    {"-clamp", 1}, {"-texres", 1},
                   {"-imfchan", 1}, {"-type", 1},  {"-bm", 1},    {"-boost", 1}, {"-mm", 2},
                   {"-o", -1},      {"-s", -1},    {"-t", -1}};
    for (const auto& option : Options) {
        if (option.name == word)
            return option.arity;
    }
    // 0 for any word not in the table, which ReadTexture takes as the first word of the file name.
    return 0;
}

}  // namespace

// With no resolver given, resolver_ binds to ownResolver_. A resolver that is given is held by
// reference, so it must outlive the reader.
MtlReader::MtlReader(TextureLoader& textures, WarningCallback warnings, FileResolver* resolver)
    : textures_(textures), warnings_(std::move(warnings)), resolver_(resolver ? *resolver : ownResolver_)
{
}

int MtlReader::Read(const char* path, Model& model)
{
    // Cleared first so that a failure to open leaves 0; -7 is then returned without touching the
    // model.
    stoppedAtLine_ = 0;
    LineReader lines;
    if (!lines.Open(path))
        return -7;
    return ReadLines(lines, path, model);
}

int MtlReader::ReadFromMemory(std::string_view text, const char* path, Model& model)
{
    stoppedAtLine_ = 0;
    LineReader lines;
    lines.OpenMemory(text.data(), text.size());
    return ReadLines(lines, path, model);
}

int MtlReader::ReadLines(LineReader& lines, const char* path, Model& model)
{
    // Cleared so that colour lines before this library's first "newmtl" fail, even after an
    // earlier read.
    current_ = nullptr;
    lineNumber_ = 0;
    bool continuesLine = false;
    char buffer[LineBufferSize];
    while (!lines.AtEnd()) {
        const int length = lines.ReadLine(buffer, LineBufferSize);
        // A line cut at the buffer size goes on in the next piece.
        if (!continuesLine)
            ++lineNumber_;
        continuesLine = length == LineBufferSize - 1;
        if (length == 0)
            continue;
        const int status = ReadLine(std::string_view(buffer, static_cast<std::size_t>(length)), path, model);
        // Any status other than 1 stops the read at once and closes the source. Materials already
        // changed keep their changes.
        if (status != 1) {
            stoppedAtLine_ = lineNumber_;
            lines.Close();
            return status;
        }
    }
    lines.Close();
    return 1;
}

int MtlReader::ReadLine(std::string_view text, const char* path, Model& model)
{
    const std::string_view line = TrimSpaces(text);
    if (line.empty() || line[0] == '#')
        return 1;
    const int count = SplitAtSpaces(line, tokens_);
    if (count == 0)
        return 1;
    const std::string_view keyword = tokens_[0];
    if (keyword == "newmtl") {
        if (count != 2)
            return -8;
        // Cut as the stored name is, so that the same long name finds it again.
        const std::string name(tokens_[1].substr(0, NameCapacity - 1));
        // current_ may come back null; every later colour or "map_Kd" line then gives -10.
        current_ = model.FindOrCreateMaterial(name.c_str());
        if (current_) {
            // Each "newmtl" resets ambient and diffuse to these values, even for a material
            // already present, so only the colour lines after it decide them. Specular and the
            // texture path are not reset.
            current_->SetAmbient(0.2f, 0.2f, 0.2f, 1);
            current_->diffuse.r = 200;
            current_->diffuse.g = 100;
            current_->diffuse.b = 100;
        }
        return 1;
    }
    if (keyword == "Ka")
        return ReadColour(current_, count, Ambient);
    if (keyword == "Kd")
        return ReadColour(current_, count, Diffuse);
    if (keyword == "Ks")
        return ReadColour(current_, count, Specular);
    if (keyword == "map_Kd") {
        // A missing material is checked before the argument count, so "map_Kd" alone before any
        // "newmtl" gives -10, not -12.
        if (!current_)
            return -10;
        if (count < 2)
            return -12;
        ReadTexture(line, count, path, current_);
    }
    // Lines with unknown keywords are ignored.
    return 1;
}

int MtlReader::ReadColour(Material* material, int count, int which)
{
    // A missing material and a wrong count both give -10; a token that does not parse gives -11.
    // No range check is made, so "Kd 2 0 -1" is stored as given.
    if (!material || count != 4)
        return -10;
    double value[3];
    for (int i = 0; i < 3; ++i) {
        if (!ParseNumber(tokens_[i + 1], value[i]))
            return -11;
    }
    const float red = static_cast<float>(value[0]);
    const float green = static_cast<float>(value[1]);
    const float blue = static_cast<float>(value[2]);
    switch (which) {
    case Ambient:
        material->SetAmbient(red, green, blue, 1);
        break;
    case Diffuse:
        material->SetDiffuse(red, green, blue, 1);
        // A diffuse line also sets the material's colour.
        material->SetColour(red, green, blue, 1);
        break;
    default:
        material->SetSpecular(red, green, blue, 1);
        break;
    }
    return 1;
}

// Example: in "map_Kd -s 1 1 1 -bm 0.5 my tex.png", "-s" takes its three numbers and "-bm" skips
// one argument. k then points at "my", so the name is "my tex.png". Fixed-arity options skip
// without checking, so k may pass count.
void MtlReader::ReadTexture(std::string_view line, int count, const char* path, Material* material)
{
    // Options come first, each with its arguments; the rest of the line,
    // spaces included, names the file.
    int k = 1;
    while (k < count) {
        const int arity = OptionArity(tokens_[k]);
        if (arity == 0)
            break;
        ++k;
        if (arity > 0) {
            k += arity;
            continue;
        }
        double ignored = 0.0;
        for (int taken = 0; taken < 3 && k < count && ParseNumber(tokens_[k], ignored); ++taken)
            ++k;
    }
    // When the options used up the whole line, the warning is given and the material is left
    // unchanged.
    if (k >= count) {
        if (warnings_)
            warnings_(LoadWarning{LoadWarning::Kind::TextureUnnamed, path, lineNumber_, 0});
        return;
    }
    const char* nameStart = tokens_[k].data();
    // tokens_ are views into line, so the name runs from its first token to the end of line and
    // keeps its inner spaces.
    const std::string_view name(nameStart, static_cast<std::size_t>(line.data() + line.size() - nameStart));

    // written only chooses the loader by its extension. resolved is what is opened, warned about
    // and stored.
    const std::string written = FolderOf(path) + std::string(name);
    const std::string resolved = resolver_.Resolve(FolderOf(path), name);
    if (!IsFileEntry(resolved) && warnings_)
        warnings_(LoadWarning{LoadWarning::Kind::TextureNotOpened, resolved, lineNumber_, 0});

    const TextString extension = TextString(written.c_str()).ExtensionPart();
    // Only "bmp" or "BMP" goes to the BMP loader; "Bmp" and every other extension go to the
    // picture loader.
    const std::uint32_t texture = extension == "bmp" || extension == "BMP"
                                      ? textures_.LoadBmpTexture(resolved.c_str(), 0)
                                      : textures_.LoadPictureTexture(resolved.c_str(), 0);
    // An existing file whose texture comes back as 0 still keeps its path. Otherwise texturePath
    // stays as it was.
    if (texture != 0 || IsFileEntry(resolved))
        material->texturePath = resolved;
}

const char* DescribeMtlStatus(int status)
{
    switch (status) {
    case 1:
        return "read to the end";
    case -7:
        return "cannot open";
    case -8:
        return "a \"newmtl\" line does not have exactly one name";
    case -10:
        return "a colour or texture line comes before any \"newmtl\", or a colour line does not have exactly three values";
    case -11:
        return "a colour value is not a number";
    case -12:
        return "a \"map_Kd\" line has no file name";
    default:
        // Any status not listed gives "unknown status".
        return "unknown status";
    }
}

}  // namespace tarvelle
