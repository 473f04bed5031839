/*
 * Reads a material library in two passes. Parsing turns the text into MaterialSteps, looking up
 * each texture along the way, and Apply then plays those steps onto a Model's materials. A reader
 * built with a decoder owns its LoadSession and replaces it at each read, so files read before are
 * forgotten; a reader given a session shares that session. ParseText stops at the first failing
 * line and keeps its status and number. Finish records that line and reason before Apply, so the
 * steps before a bad line still take effect.
 */
#include "formats/mtl/mtl_reader.h"

#include <new>
#include <string>

#include "core/text/line_reader.h"
#include "core/text/path_parts.h"
#include "core/text/text_string.h"
#include "formats/files/file_path.h"
#include "formats/lines/line_tokens.h"
#include "formats/lines/text_encoding.h"
#include "model/materials/material.h"
#include "model/model.h"
#include "model/name_text.h"

namespace tarvelle {

namespace {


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
    // A linear search over the thirteen entries, matching whole words only.
    for (const auto& option : Options) {
        if (option.name == word)
            return option.arity;
    }
    // An unlisted word answers 0, and ReadTexture takes that word as the start of the file name.
    return 0;
}

}  // namespace

MtlReader::MtlReader(const TextureDecoder* decoder, WarningCallback warnings)
    : ownDecoder_(decoder), ownSession_(std::make_unique<LoadSession>(disk_, decoder)), session_(ownSession_.get()),
      warnings_(std::move(warnings))
{
}

MtlReader::MtlReader(LoadSession& session, WarningCallback warnings)
    : session_(&session), warnings_(std::move(warnings))
{
}

void MtlReader::StartRead()
{
    // A reader of its own forgets the files of its previous read.
    if (ownSession_) {
        // ownDecoder_ is kept so that each fresh session gets the same decoder.
        ownSession_ = std::make_unique<LoadSession>(disk_, ownDecoder_);
        session_ = ownSession_.get();
    }
}

MtlStatus MtlReader::Read(const char* path, Model& model)
{
    StartRead();
    // A null path is read as an empty one.
    return Finish(Parse(path ? path : ""), model);
}

MtlStatus MtlReader::ReadFromMemory(std::string_view text, const char* path, Model& model)
{
    StartRead();
    return Finish(ParseText(text, path ? path : ""), model);
}

MtlStatus MtlReader::Finish(const ParsedLibrary& library, Model& model)
{
    stoppedAtLine_ = library.stoppedAtLine;
    failureReason_ = library.failureReason;
    // Apply answers the parse status, so a library that stopped early still applies its earlier
    // steps.
    return Apply(library, model);
}

ParsedLibrary MtlReader::Parse(const std::string& path)
{
    // Only a regular file is read: a library line can name anything, a
    // device or a pipe included, and neither may block or never end.
    std::string bytes;
    const FileReadResult read = session_->Read(path, FileUse::RegularOnly, bytes);
    if (!read.Ok()) {
        ParsedLibrary library;
        library.status = MtlStatus::CannotOpen;
        // The session's words for why the file could not be read become the library's reason.
        library.failureReason = read.reason;
        return library;
    }
    return ParseText(bytes, path);
}

ParsedLibrary MtlReader::ParseText(std::string_view text, const std::string& path)
{
    ParsedLibrary library;
    // These belong to one parse. The reset makes a colour line before this file's first newmtl
    // fail, even after an earlier read.
    haveMaterial_ = false;
    lineNumber_ = 0;
    LineReader lines;
    // The UTF-8 mark is skipped before lines are cut, so the first keyword compares equal.
    const std::string_view unmarked = SkipByteOrderMark(text);
    lines.OpenMemory(unmarked.data(), unmarked.size());
    LineNumbers numbers;
    char buffer[LinePieceSize];
    // Steps taken before an allocation failed are whole; the library stops
    // there, as at a bad line.
    try {
        while (!lines.AtEnd()) {
            const int length = lines.ReadLine(buffer, LinePieceSize);
            // Called for every piece, empty ones included, before they are skipped.
            lineNumber_ = numbers.Next(length);
            if (length == 0)
                continue;
            const MtlStatus status =
                ReadLine(std::string_view(buffer, static_cast<std::size_t>(length)), path, library);
            // The first failing line ends the parse, and its number is kept for the report.
            if (status != MtlStatus::Ok) {
                library.status = status;
                library.stoppedAtLine = lineNumber_;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // The steps pushed before the failed allocation stay, as they would before a bad line.
        library.status = MtlStatus::OutOfMemory;
        library.stoppedAtLine = lineNumber_;
    }
    return library;
}

MtlStatus MtlReader::Apply(const ParsedLibrary& library, Model& model, std::vector<Material*>* found)
{
    Material* current = nullptr;
    std::size_t named = 0;
    for (const MaterialStep& step : library.steps) {
        if (step.kind == MaterialStep::Kind::NewMaterial) {
            // Materials are never removed during a load, and a name finds
            // the same material each time.
            if (!found) {
                current = model.FindOrCreateMaterial(step.text.c_str());
            } else {
                // found keeps the material for the n-th newmtl step across calls, so applying the
                // same library again reuses those pointers; new slots start null.
                if (named == found->size())
                    found->push_back(nullptr);
                Material*& known = (*found)[named++];
                // A slot that is still null is looked up again, even when an earlier lookup gave
                // null.
                if (!known)
                    known = model.FindOrCreateMaterial(step.text.c_str());
                current = known;
            }
            if (current) {
                // Each newmtl resets ambient to 0.2 grey and diffuse to DefaultDrawColour, so a
                // material named again starts over from these values.
                current->SetAmbient(0.2f, 0.2f, 0.2f, 1);
                current->diffuse.SetRgb(DefaultDrawColour);
            }
            continue;
        }
        // A material that could not be allocated takes no further steps.
        if (!current)
            continue;
        const float* rgb = step.rgb;
        switch (step.kind) {
        case MaterialStep::Kind::Ambient:
            current->SetAmbient(rgb[0], rgb[1], rgb[2], 1);
            break;
        case MaterialStep::Kind::Diffuse:
            current->SetDiffuse(rgb[0], rgb[1], rgb[2], 1);
            // Kd sets both the lighting diffuse and the plain colour.
            current->SetColour(rgb[0], rgb[1], rgb[2], 1);
            break;
        case MaterialStep::Kind::Specular:
            current->SetSpecular(rgb[0], rgb[1], rgb[2], 1);
            break;
        case MaterialStep::Kind::Texture:
            // The path is recorded even when nothing was decoded.
            current->texturePath = step.text;
            // Nothing decoded: the material keeps the texture it had.
            if (step.image)
                current->texture = step.image;
            break;
        case MaterialStep::Kind::NewMaterial:
            break;
        }
    }
    return library.status;
}

MtlStatus MtlReader::ReadLine(std::string_view text, const std::string& path, ParsedLibrary& library)
{
    const std::string_view line = LineContent(text);
    if (line.empty())
        return MtlStatus::Ok;
    const int count = SplitAtBlanks(line, tokens_);
    if (count == 0)
        return MtlStatus::Ok;
    const std::string_view keyword = tokens_[0];
    if (keyword == "newmtl") {
        // Exactly one word must follow, so a material name with spaces is refused.
        if (count != 2)
            return MtlStatus::NewmtlNameCount;
        // Cut as the stored name is, so that the same long name finds it again.
        MaterialStep step;
        // The name is cut to NameCapacity - 1 characters.
        step.text.assign(tokens_[1].substr(0, NameCapacity - 1));
        library.steps.push_back(std::move(step));
        haveMaterial_ = true;
        return MtlStatus::Ok;
    }
    if (keyword == "Ka")
        return ReadColour(count, MaterialStep::Kind::Ambient, library);
    if (keyword == "Kd")
        return ReadColour(count, MaterialStep::Kind::Diffuse, library);
    if (keyword == "Ks")
        return ReadColour(count, MaterialStep::Kind::Specular, library);
    if (keyword == "map_Kd") {
        // A map_Kd line before any newmtl fails with the colour line's status.
        if (!haveMaterial_)
            return MtlStatus::BadColourLine;
        if (count < 2)
            return MtlStatus::TextureUnnamed;
        ReadTexture(line, count, path, library);
    }
    // Any other keyword is passed over without a step.
    return MtlStatus::Ok;
}

MtlStatus MtlReader::ReadColour(int count, MaterialStep::Kind kind, ParsedLibrary& library)
{
    // Exactly three values must follow the keyword; "Kd 1 1" or a fourth value fails.
    if (!haveMaterial_ || count != 4)
        return MtlStatus::BadColourLine;
    MaterialStep step;
    step.kind = kind;
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        if (!ParseNumber(tokens_[i + 1], value))
            return MtlStatus::ColourNotNumber;
        // The value is narrowed to float after the full double parse.
        step.rgb[i] = static_cast<float>(value);
    }
    library.steps.push_back(std::move(step));
    return MtlStatus::Ok;
}

void MtlReader::ReadTexture(std::string_view line, int count, const std::string& path, ParsedLibrary& library)
{
    // Options come first, each with its arguments; the rest of the line,
    // spaces included, names the file.
    int k = 1;
    while (k < count) {
        // The first word that is not an option ends the option list.
        const int arity = OptionArity(tokens_[k]);
        if (arity == 0)
            break;
        ++k;
        if (arity > 0) {
            // Fixed-arity arguments are skipped unchecked; for example, "-mm 0 1" skips two words.
            k += arity;
            continue;
        }
        double ignored = 0.0;
        // Takes up to three numbers. "-s 2 2 tex.png" takes two and stops at the name, but a file
        // named like a number would be taken as an argument.
        for (int taken = 0; taken < 3 && k < count && ParseNumber(tokens_[k], ignored); ++taken)
            ++k;
    }
    // Options used up every word, as in "map_Kd -bm 1". That case is warned, and no step is added,
    // so the material keeps its texture.
    if (k >= count) {
        session_->Warn(warnings_, LoadWarning{LoadWarning::Kind::TextureUnnamed, path, lineNumber_, MtlStatus::Ok, {}});
        return;
    }
    const char* nameStart = tokens_[k].data();
    // tokens_ views point into line, so the name runs from its first word to the line's end with
    // inner spaces kept; "map_Kd my tex.png" names "my tex.png".
    const std::string_view name(nameStart, static_cast<std::size_t>(line.data() + line.size() - nameStart));

    // The name is taken relative to the library's own folder.
    const std::string folder = FolderOf(path);
    const std::string written = folder + std::string(name);
    const std::string resolved = session_->Resolver().Resolve(folder, name);
    // The decoder is chosen by the extension as written, not as found.
    const TextString extension = SplitPath(written.c_str()).extension;
    // Only ".bmp" and ".BMP" set the flag, so ".Bmp" does not.
    const LoadSession::Texture& texture = session_->TextureAt(resolved, extension == ".bmp" || extension == ".BMP");
    // An unopened file, an oversized picture and an undecodable one each get their own warning
    // kind, and in every case the step below is still added.
    if (!texture.read.Ok()) {
        session_->Warn(warnings_,
                      LoadWarning{LoadWarning::Kind::TextureNotOpened, resolved, lineNumber_, MtlStatus::Ok, texture.read.reason});
    } else if (!texture.undecodable.empty()) {
        const auto kind = texture.tooLarge ? LoadWarning::Kind::TextureTooLarge : LoadWarning::Kind::TextureNotDecoded;
        session_->Warn(warnings_, LoadWarning{kind, resolved, lineNumber_, MtlStatus::Ok, texture.undecodable});
    }
    MaterialStep step;
    step.kind = MaterialStep::Kind::Texture;
    // The step stores the resolved path, not the name as written.
    step.text = resolved;
    step.image = texture.image;
    library.steps.push_back(std::move(step));
}

}  // namespace tarvelle
