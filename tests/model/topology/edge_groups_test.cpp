/*
 * Checks EdgeGroups against a brute-force grouping of every triangle side. The brute force keys
 * each side by its (greater, smaller) vertex numbers. For each side it lists the slot, which is
 * triangle times three plus corner, and whether the side runs from the greater number down.
 * ForEachEdge must report exactly these groups, in ascending key order, with each group's slots in
 * list order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "model/surface/surface.h"
#include "model/topology/edge_groups.h"
#include "../test_meshes.h"

namespace tarvelle {
namespace {

using Edge = std::pair<std::uint32_t, std::uint32_t>;  // greater, smaller
using Slots = std::vector<std::pair<std::uint32_t, bool>>;  // slot, descending

std::map<Edge, Slots> GroupsByBruteForce(const Surface& s)
{
    std::map<Edge, Slots> groups;
    const std::vector<testing::Corners> corners = testing::CornerNumbers(s);
    for (std::size_t t = 0; t < corners.size(); ++t) {
        for (int i = 0; i < 3; ++i) {
            const auto from = static_cast<std::uint32_t>(corners[t][static_cast<std::size_t>(i)]);
            const auto to = static_cast<std::uint32_t>(corners[t][static_cast<std::size_t>((i + 1) % 3)]);
            // Slots are pushed in rising order, so each list is ascending. For triangle 4 with
            // corners (7, 2, 9), corner 1 gives key (9, 2), slot 13, not descending.
            groups[{std::max(from, to), std::min(from, to)}].push_back(
                {static_cast<std::uint32_t>(t * 3 + static_cast<std::size_t>(i)), from > to});
        }
    }
    return groups;
}

TEST(EdgeGroups, ListEveryEdgeOnceInOrderWithItsSlots)
{
    // A fan whose hub is numbered last, so that one bucket holds far more
    // events than a mesh vertex usually has, beside a strip of small ones.
    Surface s;
    const int spokes = 60;
    for (int k = 0; k < spokes; ++k)
        s.FindOrAddVertex({std::cos(k * 6.283185307179586 / spokes), std::sin(k * 6.283185307179586 / spokes), 0});
    // Each fan triangle has two sides ending at the hub. With the hub numbered last, 120 events
    // share it as the greater vertex.
    for (int k = spokes - 1; k >= 0; --k)
        s.AddTriangle({std::cos(k * 6.283185307179586 / spokes), std::sin(k * 6.283185307179586 / spokes), 0},
                      {std::cos((k + 1) * 6.283185307179586 / spokes), std::sin((k + 1) * 6.283185307179586 / spokes), 0},
                      {0, 0, 1});
    for (int k = 0; k < 20; ++k) {
        s.AddTriangle({k + 5.0, 0, 0}, {k + 6.0, 0, 0}, {k + 5.0, 1, 0});
        s.AddTriangle({k + 6.0, 1, 0}, {k + 5.0, 1, 0}, {k + 6.0, 0, 0});
    }

    std::map<Edge, Slots> seen;
    const EdgeGroups groups(s);
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        // Keys must rise strictly, so a repeated or misordered edge fails here.
        ASSERT_TRUE(seen.empty() || seen.rbegin()->first < Edge(greater, smaller)) << "edges out of order";
        Slots& slots = seen[{greater, smaller}];
        for (std::size_t i = begin; i < end; ++i) {
            EXPECT_EQ(EdgeGroups::Smaller(groups.Event(i)), smaller);
            slots.push_back({EdgeGroups::Slot(groups.Event(i)), EdgeGroups::Descending(groups.Event(i))});
        }
    });
    EXPECT_EQ(seen, GroupsByBruteForce(s));
    EXPECT_EQ(groups.EventCount(), s.triangles.Size() * 3);
}

}  // namespace
}  // namespace tarvelle
