/*
 * Turns each LoadWarning into one line of text chosen by its kind. WarningsTold passes each text
 * only once, so two warnings that differ only in fields their kind does not print count as the
 * same.
 */
#include "formats/load_warning.h"

#include "formats/reader_status.h"

namespace tarvelle {

// insert's second member is false when the text is already held, so a repeat answers false.
bool WarningsTold::First(const LoadWarning& warning) { return texts_.insert(warning.Text()).second; }

// An empty reason adds nothing, so the text ends at the path instead of a dangling colon.
std::string LoadWarning::WithReason() const { return reason.empty() ? std::string() : ": " + reason; }

std::string LoadWarning::Text() const
{
    switch (kind) {
    case Kind::LibraryNotOpened:
        return "cannot open material library " + path + WithReason();
    case Kind::LibraryFailed:
        return "material library " + path + ":" + std::to_string(line) + ": " + DescribeMtlStatus(status) +
               " (status " + std::to_string(Code(status)) + "); materials after that line are missing";
    case Kind::TextureNotOpened:
        return "cannot open texture " + path + WithReason();
    case Kind::TextureNotDecoded:
        return "cannot decode texture " + path + WithReason();
    case Kind::TextureTooLarge:
        return "texture " + path + " " + reason;
    case Kind::ModelChangedSize:
        return path + " changed size while it was read (" + reason + "): what was read may be incomplete";
    case Kind::MeasureOverflow:
        return "the " + reason + " of \"" + path + "\" is too large for a number";
    case Kind::TextureUnnamed:
        return "material library " + path + ":" + std::to_string(line) + ": a \"map_Kd\" line has options but no file name";
    }
    // Reached only for a value outside the listed kinds, which gives an empty text.
    return {};
}

}  // namespace tarvelle
