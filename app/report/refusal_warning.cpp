/*
 * Builds the warnings the commands print about degenerate triangles. Each picks the singular or
 * plural from its counts and names the fixed 0.0001 tolerance.
 */
#include "app/report/refusal_warning.h"

#include <cstdio>

namespace tarvelle {

std::string RefusedTrianglesText(const std::string& path, long long refused, long long forSize)
{
    const std::string count = std::to_string(refused) + " degenerate triangle" + (refused == 1 ? "" : "s");
    // When some were refused only for being small, the text points to --scale auto. Otherwise it
    // says the corners coincide or lie on one line.
    if (forSize > 0)
        return path + ": " + count + " refused, " + std::to_string(forSize) +
               " of them only for being small: the tolerance of 0.0001 is absolute (--scale auto finds a scale "
               "that keeps them)";
    return path + ": " + count +
           " refused: their corners coincide or lie on one line within the tolerance of 0.0001";
}

std::string SmallUnitsText(const std::string& path, long long small, long long read, double scale)
{
    char number[32];
    // %.0f prints the scale with no decimals, e.g. 1000.0 as 1000.
    std::snprintf(number, sizeof number, "%.0f", scale);
    return path + ": " + std::to_string(small) + " of the " + std::to_string(read) +
           " triangles read are smaller than the tolerance of 0.0001 at scale 1: loaded at scale " + number +
           ", measures in the file's units (--scale 1 loads it as written)";
}

std::string NothingToDrawText(const std::string& path, long long refused)
{
    // One refused triangle gets the singular wording, and any other count says "all N".
    const std::string which =
        refused == 1 ? "the one triangle read was" : "all " + std::to_string(refused) + " triangles read were";
    return path + ": nothing to draw: " + which + " refused, so the picture shows only the background";
}

}  // namespace tarvelle
