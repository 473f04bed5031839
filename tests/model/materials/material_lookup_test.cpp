// Material names are found through a hash; the answer must stay the first
// material of that name in list order, as a scan of the list gives.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"

namespace tarvelle {
namespace {

Material* FirstByScan(const Model& model, const std::string& name)
{
    for (Material* material : model.materials) {
        if (name == material->name)
            return material;
    }
    return nullptr;
}

// Names longer than 63 characters are stored cut, so asking for the long
// name again makes a second material with the same stored name: the cut
// name then answers the first of the two.
TEST(MaterialLookup, EqualNamesAnswerTheFirst)
{
    Model model;
    const std::string longName(70, 'x');
    Material* first = model.FindOrCreateMaterial(longName.c_str());
    Material* second = model.FindOrCreateMaterial(longName.c_str());
    ASSERT_NE(first, second);
    EXPECT_STREQ(first->name, second->name);
    EXPECT_EQ(model.FindMaterial(std::string(63, 'x').c_str()), first);
    EXPECT_EQ(model.FindMaterial(longName.c_str()), nullptr);

    // Unnamed materials share the empty name until NameMaterials names them
    // after their positions; the new names are found from then on.
    Material* unnamedA = model.FindOrCreateMaterial("");
    EXPECT_EQ(model.FindOrCreateMaterial(""), unnamedA);
    model.NameMaterials();
    EXPECT_EQ(model.FindMaterial("Material02"), unnamedA);
    EXPECT_EQ(model.FindMaterial(""), nullptr);

    // A material put in the list by hand is still found in list order.
    Material* byHand = new Material;
    std::strcpy(byHand->name, "stone");
    model.materials.AddTail(byHand);
    Material* stone = model.FindOrCreateMaterial("stone");
    EXPECT_EQ(stone, byHand);

    model.Clear();
    EXPECT_EQ(model.FindMaterial("stone"), nullptr);
    Material* again = model.FindOrCreateMaterial("stone");
    EXPECT_EQ(model.FindMaterial("stone"), again);
}

TEST(MaterialLookup, RandomSequencesMatchAScan)
{
    std::mt19937 random(5);
    const std::vector<std::string> names = {"", "a", "b", "DefaultMaterial", "defaultmaterial",
                                            std::string(63, 'n'), std::string(64, 'n') + "tail"};
    for (int round = 0; round < 50; ++round) {
        Model model;
        for (int step = 0; step < 60; ++step) {
            const std::string& name = names[random() % names.size()];
            switch (random() % 5) {
            case 0:
                model.NameMaterials();
                break;
            case 1: {
                Material* got = model.GetDefaultMaterial();
                ASSERT_EQ(got, FirstByScan(model, "DefaultMaterial"));
                break;
            }
            case 2:
                ASSERT_EQ(model.FindMaterial(name.c_str()), FirstByScan(model, name)) << name;
                break;
            default: {
                Material* expected = FirstByScan(model, name);
                Material* got = model.FindOrCreateMaterial(name.c_str());
                if (expected)
                    ASSERT_EQ(got, expected) << name;
                else
                    ASSERT_EQ(model.materials.ElementAt(model.materials.Count() - 1), got) << name;
            }
            }
        }
    }
}

}  // namespace
}  // namespace tarvelle
