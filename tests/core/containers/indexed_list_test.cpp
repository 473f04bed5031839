/*
 * Tests IndexedList, a doubly linked list that remembers the last node it reached by index as a
 * cursor. MakeList builds a list holding 0, 10, 20, and so on; Values builds the same sequence as
 * a vector; ExpectOrder checks the links in both directions against an expected vector. The tests
 * cover the unset cursor value -255, clamping and wrapping of indexes, relinking operations that
 * reset the cursor, copy, move and slot reuse.
 */
#include "core/containers/indexed_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvelle {
namespace {

using IntList = IndexedList<int>;

IntList MakeList(int count)
{
    IntList list;
    for (int i = 0; i < count; ++i)
        list.AddTail(i * 10);
    return list;
}

// Walks both directions and checks every link against the expected order.
void ExpectOrder(const IntList& list, const std::vector<int>& expected)
{
    // Count returns int, hence the cast of the vector size.
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    std::vector<int> forward;
    const ListNode<int>* last = nullptr;
    // Each node's prev must be the node visited just before it, so the forward and backward links
    // agree.
    for (const ListNode<int>* node = list.Head(); node; node = node->next) {
        EXPECT_EQ(node->prev, last);
        forward.push_back(node->element);
        last = node;
    }
    EXPECT_EQ(last, list.Tail());
    EXPECT_EQ(forward, expected);
    std::vector<int> backward;
    // Walking from the tail and inserting at the front rebuilds forward order, so it can be
    // compared directly.
    for (const ListNode<int>* node = list.Tail(); node; node = node->prev)
        backward.insert(backward.begin(), node->element);
    EXPECT_EQ(backward, expected);
    if (list.Head()) {
        EXPECT_EQ(list.Head()->prev, nullptr);
        EXPECT_EQ(list.Tail()->next, nullptr);
    }
}

std::vector<int> Values(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i * 10);
    return values;
}

TEST(IndexedList, NewListHasNoCursorAndAnswersTheDefaultElement)
{
    IntList list;
    // -255 marks a cursor that is not set.
    EXPECT_EQ(list.CursorIndex(), -255);
    // On an empty list ElementAt answers a value-initialised element, 0 for int, and the cursor
    // stays unset.
    EXPECT_EQ(list.ElementAt(0), 0);
    EXPECT_EQ(list.CursorIndex(), -255);
    EXPECT_EQ(list.CursorNode(), nullptr);
    EXPECT_EQ(list.GetNode(3), nullptr);
}

TEST(IndexedList, OutOfRangeIndexAnswersTheTail)
{
    // Indexes that are too large and negative ones both give the tail and put the cursor at index
    // 4, which is count minus one.
    for (const int index : {7, -1, 5, -100}) {
        IntList list = MakeList(5);
        // The cursor is set first, so the out-of-range lookup has to move it.
        list.GetNode(2);
        EXPECT_EQ(list.GetNode(index), list.Tail()) << index;
        EXPECT_EQ(list.CursorIndex(), 4) << index;
        EXPECT_EQ(list.CursorNode(), list.Tail()) << index;
    }
}

TEST(IndexedList, GetNodeFollowsTheCursorRules)
{
    IntList list = MakeList(6);
    // Rule 5 then rule 4 forward.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(list.GetNode(i), nullptr);
        EXPECT_EQ(list.GetNode(i)->element, i * 10);
        EXPECT_EQ(list.CursorIndex(), i);
    }
    // Rule 3 backward.
    for (int i = 4; i >= 0; --i) {
        EXPECT_EQ(list.GetNode(i)->element, i * 10);
        EXPECT_EQ(list.CursorIndex(), i);
    }
    // Rule 6 from far away, rule 7 for a jump into the middle.
    EXPECT_EQ(list.GetNode(5), list.Tail());
    EXPECT_EQ(list.CursorIndex(), 5);
    EXPECT_EQ(list.GetNode(2)->element, 20);
    EXPECT_EQ(list.CursorIndex(), 2);
    // Rule 1 answers the cursor as it stands.
    EXPECT_EQ(list.GetNode(2), list.CursorNode());
}

TEST(IndexedList, PolygonPatternReadsNeighbours)
{
    IntList list = MakeList(7);
    for (int i = 0; i < 7; ++i) {
        // For i = 0 the index -1 wraps to 6, giving 60; for i = 6 the index 7 wraps to 0.
        EXPECT_EQ(list.ElementWrapped(i - 1), ((i + 6) % 7) * 10);
        EXPECT_EQ(list.ElementWrapped(i), i * 10);
        EXPECT_EQ(list.ElementWrapped(i + 1), ((i + 1) % 7) * 10);
    }
}

TEST(IndexedList, ElementAtClampsTheIndex)
{
    IntList list = MakeList(5);
    // Index 9 clamps to 4, giving 40, and -3 clamps to 0; the cursor follows the clamped index.
    EXPECT_EQ(list.ElementAt(9), 40);
    EXPECT_EQ(list.CursorIndex(), 4);
    EXPECT_EQ(list.ElementAt(-3), 0);
    EXPECT_EQ(list.CursorIndex(), 0);
    EXPECT_EQ(list.ElementAt(3), 30);
    // ElementAt returns a reference, so assigning through it changes the stored element.
    list.ElementAt(2) = 99;
    EXPECT_EQ(list.ElementAt(2), 99);
}

TEST(IndexedList, WrappedAccessAndWrapIndex)
{
    struct Case {
        int index;
        int wrapped;  // WrapIndex result
        int element;  // ElementWrapped result
    };
    // -7 becomes -2 after adding count once; GetNode answers the tail for it.
    const Case cases[] = {{-1, 4, 40}, {5, 0, 0}, {12, 2, 20}, {3, 3, 30}, {-5, 0, 0}, {-7, -2, 40}, {10, 0, 0}};
    for (const Case& c : cases) {
        IntList list = MakeList(5);
        EXPECT_EQ(list.WrapIndex(c.index), c.wrapped) << c.index;
        EXPECT_EQ(list.ElementWrapped(c.index), c.element) << c.index;
    }
}

TEST(IndexedList, WrappingAnEmptyListDoesNotDivideByZero)
{
    IntList list;
    // With no elements WrapIndex returns the index unchanged, and ElementWrapped answers the
    // default 0.
    EXPECT_EQ(list.WrapIndex(3), 3);
    EXPECT_EQ(list.WrapIndex(-1), -1);
    EXPECT_EQ(list.ElementWrapped(3), 0);
    EXPECT_EQ(list.ElementWrapped(-1), 0);
}

TEST(IndexedList, RelinkingResetsTheCursor)
{
    // Each of these operations relinks or drops nodes, after which a cached index could name the
    // wrong node, so each must leave the cursor unset.
    const std::vector<std::pair<const char*, std::function<void(IntList&)>>> operations = {
        {"RemoveNode", [](IntList& l) { l.RemoveNode(l.GetNode(1)); }},
        {"SwapNodes", [](IntList& l) { l.SwapNodes(l.Head(), l.Tail()); }},
        {"Reverse", [](IntList& l) { l.Reverse(); }},
        {"RemoveAll", [](IntList& l) { l.RemoveAll(); }},
    };
    for (const auto& [name, operation] : operations) {
        IntList list = MakeList(5);
        list.GetNode(3);
        operation(list);
        EXPECT_EQ(list.CursorIndex(), -255) << name;
        EXPECT_EQ(list.CursorNode(), nullptr) << name;
        if (list.Count() > 0) {
            // Index 1 is not next to an unset cursor: the walk takes it.
            EXPECT_EQ(list.GetNode(1), list.Head()->next) << name;
            EXPECT_EQ(list.CursorIndex(), 1) << name;
        }
    }
}

TEST(IndexedList, ReverseSmallLists)
{
    // Counts 0 through 6 cover the empty list, a single node, and both even and odd lengths.
    for (int count = 0; count <= 6; ++count) {
        IntList list = MakeList(count);
        list.Reverse();
        std::vector<int> expected = Values(count);
        std::reverse(expected.begin(), expected.end());
        ExpectOrder(list, expected);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(list.ElementAt(i), expected[static_cast<std::size_t>(i)]);
    }
}

TEST(IndexedList, SwapNodesEveryPairInEitherOrder)
{
    constexpr int count = 5;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            IntList list = MakeList(count);
            // The loops include i equal to j, adjacent pairs, and the head with the tail, in both
            // orders.
            ListNode<int>* p = list.GetNode(i);
            ListNode<int>* q = list.GetNode(j);
            list.SwapNodes(p, q);
            std::vector<int> expected = Values(count);
            std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(j)]);
            SCOPED_TRACE(testing::Message() << "swap " << i << " and " << j);
            ExpectOrder(list, expected);
        }
    }
}

TEST(IndexedList, RemoveNodeAtEveryPosition)
{
    for (int i = 0; i < 4; ++i) {
        IntList list = MakeList(4);
        list.RemoveNode(list.GetNode(i));
        std::vector<int> expected = Values(4);
        expected.erase(expected.begin() + i);
        ExpectOrder(list, expected);
    }
    // Removing the only node must leave both head and tail null.
    IntList single = MakeList(1);
    single.RemoveNode(single.Head());
    ExpectOrder(single, {});
    EXPECT_EQ(single.Head(), nullptr);
    EXPECT_EQ(single.Tail(), nullptr);
}

TEST(IndexedList, AddTailAfterIndexedAccessKeepsOldIndexes)
{
    IntList list = MakeList(3);
    EXPECT_EQ(list.ElementAt(2), 20);
    list.AddTail(30);
    list.AddTail(40);
    // Appending at the tail leaves earlier indexes valid, so the cursor keeps index 2.
    EXPECT_EQ(list.CursorIndex(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.ElementAt(i), i * 10);
    EXPECT_EQ(list.ElementAt(1), 10);
}

TEST(IndexedList, AddTailReturnsTheStoredElement)
{
    IntList list;
    // AddTail returns a pointer to the stored element, so writing through it changes the list.
    int* stored = list.AddTail(7);
    ASSERT_NE(stored, nullptr);
    *stored = 8;
    EXPECT_EQ(list.ElementAt(0), 8);
}

TEST(IndexedList, RemovedSlotsAreReused)
{
    IndexedList<std::string> list;
    // Three rounds of adding 100 and trimming to 10 make removed slots get reused; the survivors
    // are the last ten added, i = 90 to 99.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i)
            list.AddTail(std::string(40, static_cast<char>('a' + i % 26)));
        while (list.Count() > 10)
            list.RemoveNode(list.Head());
    }
    EXPECT_EQ(list.Count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list.ElementAt(i), std::string(40, static_cast<char>('a' + (90 + i) % 26)));
}

TEST(IndexedList, CopyIsDeepAndMoveEmptiesTheSource)
{
    IntList list = MakeList(4);
    list.GetNode(2);
    IntList copy = list;
    // Writing to the copy must leave the original unchanged, which shows the nodes were copied.
    copy.ElementAt(0) = 77;
    EXPECT_EQ(list.ElementAt(0), 0);
    ExpectOrder(copy, {77, 10, 20, 30});

    IntList moved = std::move(list);
    ExpectOrder(moved, {0, 10, 20, 30});
    // The moved-from list is empty and can still take new elements.
    EXPECT_EQ(list.Count(), 0);
    list.AddTail(5);
    ExpectOrder(list, {5});

    copy = moved;
    ExpectOrder(copy, {0, 10, 20, 30});
    moved = std::move(copy);
    ExpectOrder(moved, {0, 10, 20, 30});
}

TEST(IndexedList, RangeForVisitsInOrderWithoutMovingTheCursor)
{
    IntList list = MakeList(4);
    list.GetNode(1);
    std::vector<int> seen;
    // The range for follows the links, so the cursor stays at index 1.
    for (int value : list)
        seen.push_back(value);
    EXPECT_EQ(seen, Values(4));
    EXPECT_EQ(list.CursorIndex(), 1);
}

}  // namespace
}  // namespace tarvelle
