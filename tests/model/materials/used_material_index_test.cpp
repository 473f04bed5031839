#include "model/materials/used_material_index.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/materials/material.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

std::vector<Material*> Elements(IndexedList<Material*>& list)
{
    std::vector<Material*> out;
    for (Material* m : list)
        out.push_back(m);
    return out;
}

// Changes among many materials, back and forth, with the set answering and
// with scans alone: the same list, in order of first use, each material once.
TEST(UsedMaterialIndex, ListsAsAScanDoes)
{
    std::vector<Material> materials(300);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 299);
    Surface surface;
    IndexedList<Material*> indexed, scanned;
    UsedMaterialIndex index, scans(false);
    std::vector<Material*> firstUse;
    for (int i = 0; i < 3000; ++i) {
        Material* m = i % 7 == 0 ? nullptr : &materials[pick(random)];
        surface.UseMaterial(m);
        if (!index.Lists(indexed, m))
            indexed.AddTail(m);
        if (!scans.Lists(scanned, m))
            scanned.AddTail(m);
        if (std::find(firstUse.begin(), firstUse.end(), m) == firstUse.end())
            firstUse.push_back(m);
    }
    ASSERT_GT(firstUse.size(), static_cast<std::size_t>(UsedMaterialIndex::ScanLimit));
    EXPECT_EQ(Elements(surface.materialsUsed), firstUse);
    EXPECT_EQ(Elements(indexed), firstUse);
    EXPECT_EQ(Elements(scanned), firstUse);
}

}  // namespace
}  // namespace tarvelle
