#include "core/containers/chunked_vector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace tarvelle {
namespace {

struct Point {
    double x, y;
    int number;
};

TEST(ChunkedVector, ElementsStayInPlaceAcrossChunks)
{
    ChunkedVector<Point> points;
    std::vector<const Point*> addresses;
    // 1000 elements span chunks of 16, 32, 64, ... 512.
    for (int i = 0; i < 1000; ++i) {
        Point& stored = points.Append({i * 0.5, -i * 1.0, i});
        EXPECT_EQ(stored.number, i);
        addresses.push_back(&stored);
    }
    ASSERT_EQ(points.Size(), 1000u);
    for (std::size_t i = 0; i < 1000; ++i) {
        EXPECT_EQ(&points[i], addresses[i]) << i;
        EXPECT_EQ(points[i].number, static_cast<int>(i));
        EXPECT_EQ(points[i].x, static_cast<double>(i) * 0.5);
    }
    int expected = 0;
    for (const Point& p : std::as_const(points))
        EXPECT_EQ(p.number, expected++);
    EXPECT_EQ(expected, 1000);
}

TEST(ChunkedVector, MovedFromAndClearedVectorsAreEmptyAndUsable)
{
    ChunkedVector<int> a;
    for (int i = 0; i < 40; ++i)
        a.Append(i);
    ChunkedVector<int> b = std::move(a);
    EXPECT_EQ(b.Size(), 40u);
    EXPECT_EQ(b[39], 39);
    EXPECT_TRUE(a.Empty());
    a.Append(5);
    EXPECT_EQ(a.Size(), 1u);
    EXPECT_EQ(a[0], 5);

    a = std::move(b);
    EXPECT_EQ(a.Size(), 40u);
    EXPECT_TRUE(b.Empty());
    b.Append(1);
    EXPECT_EQ(b[0], 1);

    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.begin(), a.end());
    a.Append(3);
    EXPECT_EQ(a[0], 3);
}

TEST(ChunkedVector, FirstChunkOfOneAndMovesOfASingleChunk)
{
    // A vector within its first chunk keeps that chunk's address inside
    // itself: a move must hand the chunk over, not the address of the slot.
    ChunkedVector<int, 0> one;
    one.Append(7);
    ChunkedVector<int, 0> moved = std::move(one);
    one.Append(8);
    EXPECT_EQ(moved.Size(), 1u);
    EXPECT_EQ(moved[0], 7);
    EXPECT_EQ(one[0], 8);
    moved = std::move(one);
    EXPECT_EQ(moved[0], 8);
    EXPECT_TRUE(one.Empty());

    // Chunks of 1, 2, 4, ... and a table that grows with them.
    std::vector<const int*> addresses{&moved[0]};
    for (int i = 1; i < 300; ++i)
        addresses.push_back(&moved.Append(i * 3));
    ChunkedVector<int, 0> grown = std::move(moved);
    ASSERT_EQ(grown.Size(), 300u);
    for (std::size_t i = 1; i < 300; ++i) {
        EXPECT_EQ(&grown[i], addresses[i]) << i;
        EXPECT_EQ(grown[i], static_cast<int>(i) * 3);
    }
    EXPECT_EQ(grown[0], 8);
}

// Every chunk layout keeps its elements in place and answers them by index,
// across the chunk boundaries, a clear, and growth that starts over.
template <std::size_t Bits, bool Short>
void CheckLayout()
{
    ChunkedVector<int, Bits, Short> values;
    for (int round = 0; round < 2; ++round) {
        std::vector<const int*> addresses;
        for (int i = 0; i < 700; ++i)
            addresses.push_back(&values.Append(i * 7 + round));
        ASSERT_EQ(values.Size(), 700u);
        for (std::size_t i = 0; i < 700; ++i) {
            ASSERT_EQ(&values[i], addresses[i]) << Bits << "/" << Short << " at " << i;
            ASSERT_EQ(values[i], static_cast<int>(i) * 7 + round);
        }
        std::size_t walked = 0;
        for (const int& value : std::as_const(values))
            ASSERT_EQ(&value, addresses[walked++]) << Bits << "/" << Short;
        EXPECT_EQ(walked, 700u);
        values.Clear();
        EXPECT_TRUE(values.Empty());
    }
}

TEST(ChunkedVector, EveryFirstChunkSizeAddressesItsElements)
{
    CheckLayout<0, false>();
    CheckLayout<2, false>();
    CheckLayout<1, true>();
    CheckLayout<2, true>();
    CheckLayout<4, true>();
}

TEST(ChunkedVector, AnIteratorKeptWhileTheVectorGrowsFindsWhatIsAppended)
{
    ChunkedVector<int> values;
    values.Append(1);
    values.Append(2);
    auto it = values.begin();
    ++it;
    ++it;
    EXPECT_EQ(it, values.end());
    values.Append(3);  // the last place of the first chunk
    EXPECT_EQ(*it, 3);
    values.Append(4);  // the first of the second chunk
    ++it;
    EXPECT_EQ(*it, 4);
    EXPECT_EQ(++it, values.end());
}

}  // namespace
}  // namespace tarvelle
