#include "core/containers/small_vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvelle {
namespace {

// Elements that own memory, so that a lost or doubly freed one shows under
// the sanitizers.
using Item = std::unique_ptr<std::string>;

std::vector<Item> Items(std::size_t count, std::size_t from = 0)
{
    std::vector<Item> items;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(std::make_unique<std::string>("item " + std::to_string(from + i)));
    return items;
}

template <typename Small>
std::vector<std::string> Contents(const Small& small)
{
    std::vector<std::string> texts;
    for (const Item& item : small)
        texts.push_back(*item);
    EXPECT_EQ(texts.size(), small.size());
    EXPECT_EQ(small.empty(), texts.empty());
    return texts;
}

std::vector<std::string> Contents(const std::vector<Item>& plain)
{
    std::vector<std::string> texts;
    for (const Item& item : plain)
        texts.push_back(*item);
    return texts;
}

// Every length on both sides of the places kept in place, made from a
// vector, grown one by one, moved and moved onto: the same elements in the
// same order as the plain vector.
template <std::size_t N>
void EqualsThePlainVector()
{
    for (std::size_t count = 0; count <= N + 3; ++count) {
        const std::vector<std::string> expected = Contents(Items(count));
        SmallVector<Item, N> made(Items(count));
        EXPECT_EQ(Contents(made), expected) << N << " " << count;

        SmallVector<Item, N> grown;
        for (Item& item : Items(count))
            grown.push_back(std::move(item));
        EXPECT_EQ(Contents(grown), expected) << N << " " << count;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(*grown[i], expected[i]);

        SmallVector<Item, N> moved(std::move(grown));
        EXPECT_EQ(Contents(moved), expected) << N << " " << count;
        EXPECT_TRUE(grown.empty());

        SmallVector<Item, N> target(Items(count + 1, 100));
        target = std::move(moved);
        EXPECT_EQ(Contents(target), expected) << N << " " << count;
        EXPECT_TRUE(moved.empty());
        SmallVector<Item, N>& same = target;
        target = std::move(same);
        EXPECT_EQ(Contents(target), expected) << N << " " << count;
    }
}

TEST(SmallVector, HoldsWhatThePlainVectorHolds)
{
    EqualsThePlainVector<0>();
    EqualsThePlainVector<1>();
    EqualsThePlainVector<3>();
}

TEST(SmallVector, CostsOnePointerBesideItsPlaces)
{
    EXPECT_EQ(sizeof(SmallVector<Item, 0>), sizeof(void*));
    EXPECT_EQ(sizeof(SmallVector<double, 1>), sizeof(void*) + sizeof(double));
}

}  // namespace
}  // namespace tarvelle
