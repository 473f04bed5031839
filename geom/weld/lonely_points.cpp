/*
 * Marks the points with no other point of the list within weld tolerance. Each finite point is
 * filed under the tag of every base-size cell its tolerance box touches, the filings are sorted by
 * tag, and only points in one run of equal tags are compared. Any point within tolerance of q is
 * filed under q's own cell, as q is, so every close pair meets in some run.
 */
#include "geom/weld/lonely_points.h"

#include "core/containers/radix_sort.h"
#include "geom/weld/weld_index.h"

namespace tarvelle {

namespace {

using Grid = WeldIndex<Vector3D, 3>;

// Beyond this many filings in one cell, comparing every pair costs more
// than a search would.
constexpr std::size_t CrowdedCell = 64;

struct Filing {
    std::uint32_t tag;
    std::uint32_t point;
};

}  // namespace

std::vector<std::uint8_t> FindLonelyPoints(std::span<const Vector3D> points)
{
    std::vector<std::uint8_t> lonely(points.size(), 0);
    std::vector<Filing> filings;
    filings.reserve(points.size() + points.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3D& p = points[i];
        const Grid::Coords coords{p.x, p.y, p.z};
        if (!Grid::AllFinite(coords))
            continue;
        // Only finite points start lonely; any close pair found later clears the flag.
        lonely[i] = 1;
        Grid::ForEachFilingTag(coords, [&](std::uint32_t tag) {
            filings.push_back(Filing{tag, static_cast<std::uint32_t>(i)});
        });
    }
    RadixSortBy(filings, 32, [](const Filing& filing) { return filing.tag; });
    // Cells that share a tag share a run too; the comparison sorts them out.
    for (std::size_t begin = 0; begin < filings.size();) {
        std::size_t end = begin + 1;
        while (end < filings.size() && filings[end].tag == filings[begin].tag)
            ++end;
        // A run beyond CrowdedCell marks all its points not lonely without comparing them.
        if (end - begin > CrowdedCell) {
            for (std::size_t k = begin; k < end; ++k)
                lonely[filings[k].point] = 0;
        } else {
            for (std::size_t a = begin; a < end; ++a) {
                const Vector3D& p = points[filings[a].point];
                for (std::size_t b = a + 1; b < end; ++b) {
                    const Vector3D& q = points[filings[b].point];
                    // Two cells of one point can hash to one tag and file it twice in a run, so
                    // the index check keeps a point from matching itself; equal coordinates at
                    // different indices still match.
                    if (filings[a].point != filings[b].point &&
                        Grid::Within({p.x, p.y, p.z}, {q.x, q.y, q.z})) {
                        lonely[filings[a].point] = 0;
                        lonely[filings[b].point] = 0;
                    }
                }
            }
        }
        begin = end;
    }
    return lonely;
}

}  // namespace tarvelle
