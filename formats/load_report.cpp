/*
 * Formats a failed load's message; a file that could not be opened has no line to cite, so its
 * message shows status 0.
 */
#include "formats/load_report.h"

namespace tarvelle {

std::string LoadReport::FailureText(const std::string& path) const
{
    if (status == ObjStatus::CannotOpen)
        return path + ": " + reason + " (status 0)";
    return path + ":" + std::to_string(line) + ": " + reason + " (status " + std::to_string(Code(status)) + ")";
}

}  // namespace tarvelle
