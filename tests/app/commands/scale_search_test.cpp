#include "app/commands/scale_search.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvelle {
namespace {

// At least half of the triangles read (kept and refused) refused only for
// being small: the scale that keeps them, from the load's own.
TEST(SmallUnitsScale, HalfTheTrianglesReadRefusedForSize)
{
    const struct {
        ObjStatus status;
        long long kept, refused, small;
        double growth, scale;
        std::optional<double> expected;
    } cases[] = {
        {ObjStatus::Ok, 1, 1, 1, 1000.0, 1.0, 1000.0},    // exactly half
        {ObjStatus::Ok, 0, 12, 12, 10.0, 1.0, 10.0},      // all of them
        {ObjStatus::Ok, 2, 1, 1, 1000.0, 1.0, std::nullopt},  // a third: only offered
        // Refused triangles that no scale keeps count as read, not as small.
        {ObjStatus::Ok, 0, 3, 1, 100.0, 1.0, std::nullopt},
        {ObjStatus::Ok, 0, 4, 2, 100.0, 1.0, 100.0},
        {ObjStatus::Ok, 0, 2, 2, 100.0, 10.0, 1000.0},    // from a scale of its own
        {ObjStatus::Ok, 5, 0, 0, 1.0, 1.0, std::nullopt},
        {ObjStatus::Cancelled, 0, 2, 2, 10.0, 1.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kept << " kept, " << c.refused << " refused, " << c.small << " small");
        LoadReport report;
        report.status = c.status;
        report.refusedTriangles = c.refused;
        report.refusedForSize = c.small;
        report.keepingGrowth = c.growth;
        EXPECT_EQ(SmallUnitsScale(report, c.kept, c.scale), c.expected);
    }
}

}  // namespace
}  // namespace tarvelle
