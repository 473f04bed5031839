/*
 * Tests OrderedTree and OrderedSet, a balanced search tree whose nodes are also threaded in
 * comparison order and which keeps an index cursor. CompareInts returns a positive value for a
 * greater search key, so the thread and NodeAt index 0 start at the greatest key. Thread and
 * ThreadBackwards read the thread in each direction. CheckSubtree verifies parent links, child
 * ordering, and a height difference of at most one at each node; CheckTree adds the node count and
 * the ends of the thread. The tests compare the tree against std::set under random operations and
 * cover cursor upkeep, bulk filling, removal without freeing, and node size.
 */
#include "core/containers/ordered_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tarvelle {
namespace {

// Positive for greater keys, so the thread runs from the greatest key down.
int CompareInts(const int& search, const int& stored) { return search > stored ? 1 : search < stored ? -1 : 0; }

using IntSet = OrderedSet<int>;
using IntMap = OrderedTree<int, int>;

template <class Tree>
std::vector<int> Thread(const Tree& tree)
{
    // The range for follows the thread from First to the end.
    std::vector<int> keys;
    for (const auto& node : tree)
        keys.push_back(node.key);
    return keys;
}

template <class Tree>
std::vector<int> ThreadBackwards(const Tree& tree)
{
    std::vector<int> keys;
    // Prev walks the thread from Last back to First.
    for (const auto* node = tree.Last(); node; node = Tree::Prev(node))
        keys.push_back(node->key);
    return keys;
}

// The thread lists keys from greatest to least, so the reference set is read in reverse.
std::vector<int> Descending(const std::set<int>& keys) { return {keys.rbegin(), keys.rend()}; }

// Checks links, search order and balance of a subtree; returns its height.
template <class Tree>
int CheckSubtree(const typename Tree::Node* node, const typename Tree::Node* parent, int& count)
{
    // An empty subtree has height 0, so a leaf has height 1.
    if (!node)
        return 0;
    ++count;
    EXPECT_EQ(Tree::Parent(node), parent);
    // The positive child's key must compare greater than its parent's, and the negative child's
    // key must compare less.
    if (const auto* positive = Tree::PositiveChild(node)) {
        EXPECT_GT(CompareInts(positive->key, node->key), 0);
    }
    if (const auto* negative = Tree::NegativeChild(node)) {
        EXPECT_LT(CompareInts(negative->key, node->key), 0);
    }
    const int positiveHeight = CheckSubtree<Tree>(Tree::PositiveChild(node), node, count);
    const int negativeHeight = CheckSubtree<Tree>(Tree::NegativeChild(node), node, count);
    // This is the height-balance condition: at every node the two subtree heights differ by at
    // most one.
    EXPECT_LE(std::abs(positiveHeight - negativeHeight), 1) << "unbalanced at " << node->key;
    return 1 + std::max(positiveHeight, negativeHeight);
}

// Full structural check; returns the height.
template <class Tree>
int CheckTree(const Tree& tree)
{
    // count totals the nodes the recursive walk reaches; it must equal Count, which catches nodes
    // that are detached or reached twice.
    int count = 0;
    const int height = CheckSubtree<Tree>(tree.Root(), nullptr, count);
    EXPECT_EQ(count, tree.Count());
    if (tree.Count() == 0) {
        EXPECT_EQ(tree.Root(), nullptr);
        EXPECT_EQ(tree.First(), nullptr);
        EXPECT_EQ(tree.Last(), nullptr);
    } else {
        EXPECT_EQ(Tree::Prev(tree.First()), nullptr);
        EXPECT_EQ(Tree::Next(tree.Last()), nullptr);
    }
    // Reversing the backward walk must give the forward walk, so the next and prev links agree.
    std::vector<int> backwards = ThreadBackwards(tree);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(Thread(tree), backwards);
    return height;
}

TEST(OrderedTree, InsertingAPresentKeyChangesNothing)
{
    IntSet tree(CompareInts);
    // Insert returns non-null for a new key and null when the key is already present.
    ASSERT_NE(tree.Insert(5), nullptr);
    ASSERT_NE(tree.Insert(3), nullptr);
    EXPECT_EQ(tree.Insert(5), nullptr);
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_TRUE(tree.Contains(3));
    EXPECT_FALSE(tree.Contains(4));
    EXPECT_EQ(tree.Find(5)->key, 5);
    EXPECT_EQ(tree.Find(6), nullptr);
}

TEST(OrderedTree, ThreeKeyShapes)
{
    // These insertion orders include ones that need single and double rotations, and each must end
    // with 2 at the root, 3 on the positive side and 1 on the negative side.
    for (const std::vector<int>& order : std::vector<std::vector<int>>{{3, 2, 1}, {1, 3, 2}, {2, 3, 1}, {1, 2, 3}, {3, 1, 2}}) {
        IntSet tree(CompareInts);
        for (int key : order)
            tree.Insert(key);
        ASSERT_NE(tree.Root(), nullptr);
        EXPECT_EQ(tree.Root()->key, 2) << order[0] << order[1] << order[2];
        ASSERT_NE(IntSet::PositiveChild(tree.Root()), nullptr);
        ASSERT_NE(IntSet::NegativeChild(tree.Root()), nullptr);
        EXPECT_EQ(IntSet::PositiveChild(tree.Root())->key, 3);
        EXPECT_EQ(IntSet::NegativeChild(tree.Root())->key, 1);
        EXPECT_EQ(Thread(tree), (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(tree.First()->key, 3);
        EXPECT_EQ(tree.Last()->key, 1);
    }
}

TEST(OrderedTree, ThreadRunsFromTheGreatestKey)
{
    IntSet tree(CompareInts);
    for (int key : {4, 9, 1, 7, 3})
        tree.Insert(key);
    // NodeAt(0) is the greatest key, 9, and NodeAt(4) is the least, 1.
    EXPECT_EQ(tree.NodeAt(0)->key, 9);
    EXPECT_EQ(tree.NodeAt(4)->key, 1);
    EXPECT_EQ(Thread(tree), (std::vector<int>{9, 7, 4, 3, 1}));
}

TEST(OrderedTree, RandomInsertsAndRemovalsAgreeWithASortedSet)
{
    // The fixed seed makes the sequence repeatable; keys fall in 0 to 499, and about a third of
    // the steps remove a key.
    std::mt19937 random(12345);
    IntSet tree(CompareInts);
    std::set<int> reference;
    for (int step = 0; step < 6000; ++step) {
        const int key = static_cast<int>(random() % 500);
        if (random() % 3 == 0) {
            // RemoveKey must report true exactly when std::set erased one element.
            EXPECT_EQ(tree.RemoveKey(key), reference.erase(key) == 1) << key;
        } else {
            EXPECT_EQ(tree.Insert(key) != nullptr, reference.insert(key).second) << key;
        }
        // Full structural checks run only every 97 steps to keep the test fast.
        if (step % 97 == 0) {
            CheckTree(tree);
            ASSERT_EQ(Thread(tree), Descending(reference));
        }
    }
    CheckTree(tree);
    EXPECT_EQ(Thread(tree), Descending(reference));
}

TEST(OrderedTree, RemovingTheOnlyNodeEmptiesTheTree)
{
    IntSet tree(CompareInts);
    tree.Insert(1);
    // Setting the cursor first means the removal must clear it.
    tree.NodeAt(0);
    EXPECT_TRUE(tree.Remove(tree.Root()));
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.CursorIndex(), -255);
    CheckTree(tree);
    EXPECT_NE(tree.Insert(2), nullptr);
    EXPECT_EQ(Thread(tree), std::vector<int>{2});
}

TEST(OrderedTree, RemovingNodesWithTwoChildrenKeepsTheThread)
{
    // Every key of a full tree of 15, each removed from a fresh tree, then all
    // removed in turn from one tree.
    std::vector<int> all;
    for (int key = 1; key <= 15; ++key)
        all.push_back(key);
    for (int victim : all) {
        IntSet tree(CompareInts);
        // Inserting level by level builds a full tree of 15 keys, in which each inner node has two
        // children.
        for (int key : {8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15})
            tree.Insert(key);
        IntSet::Node* node = tree.Find(victim);
        ASSERT_TRUE(tree.Remove(node));
        std::set<int> expected(all.begin(), all.end());
        expected.erase(victim);
        EXPECT_EQ(tree.Count(), 14);
        EXPECT_EQ(Thread(tree), Descending(expected)) << victim;
        CheckTree(tree);
    }
    IntSet tree(CompareInts);
    for (int key : all)
        tree.Insert(key);
    std::set<int> expected(all.begin(), all.end());
    // The root is removed over and over; while the tree is large, the root has two children.
    while (tree.Root()) {
        expected.erase(tree.Root()->key);
        ASSERT_TRUE(tree.Remove(tree.Root()));
        EXPECT_EQ(Thread(tree), Descending(expected));
        CheckTree(tree);
    }
}

TEST(OrderedTree, RemoveRefusesANodeOfAnotherTree)
{
    IntSet tree(CompareInts);
    IntSet other(CompareInts);
    for (int key : {1, 2, 3}) {
        tree.Insert(key);
        other.Insert(key);
    }
    // Remove refuses a node that belongs to another tree, and it refuses null; both trees stay
    // unchanged.
    EXPECT_FALSE(tree.Remove(other.Find(2)));
    EXPECT_FALSE(tree.Remove(nullptr));
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(other.Count(), 3);
    CheckTree(tree);
    CheckTree(other);
    EXPECT_FALSE(tree.RemoveKey(7));
}

TEST(OrderedTree, NodeAtFollowsTheCursorRules)
{
    IntSet tree(CompareInts);
    for (int key = 0; key < 20; ++key)
        tree.Insert(key);
    // With keys 0 to 19 and the greatest first, index i holds key 19 - i.
    EXPECT_EQ(tree.CursorIndex(), -255);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(tree.NodeAt(i)->key, 19 - i);
        EXPECT_EQ(tree.CursorIndex(), i);
    }
    for (int i = 18; i >= 0; --i)
        EXPECT_EQ(tree.NodeAt(i)->key, 19 - i);
    // These lookups jump in both directions and repeat index 10.
    for (int i : {7, 13, 2, 17, 10, 10, 0, 19, 5})
        EXPECT_EQ(tree.NodeAt(i)->key, 19 - i) << i;
    // An index past the end gives null and unsets the cursor.
    EXPECT_EQ(tree.NodeAt(20), nullptr);
    EXPECT_EQ(tree.CursorIndex(), -255);
    EXPECT_EQ(tree.CursorNode(), nullptr);
    EXPECT_EQ(tree.NodeAt(-1), nullptr);
}

TEST(OrderedTree, EntryAtOutOfRangeAnswersTheDefaultEntry)
{
    IntMap map(CompareInts);
    map.Insert(4, 40);
    map.Insert(6, 60);
    // The thread runs 6, then 4, so index 1 is key 4.
    EXPECT_EQ(map.EntryAt(1).value, 40);
    EXPECT_EQ(map.CursorIndex(), 1);
    // An out-of-range index gives a default node, with key and value 0, and leaves the cursor at
    // 1.
    const IntMap::Node& outside = map.EntryAt(-1);
    EXPECT_EQ(outside.key, 0);
    EXPECT_EQ(outside.value, 0);
    EXPECT_EQ(map.EntryAt(2).key, 0);
    EXPECT_EQ(map.CursorIndex(), 1);
    EXPECT_EQ(map.EntryAt(0).key, 6);
}

TEST(OrderedTree, CursorStaysRightWhenNodesComeAndGo)
{
    IntSet tree(CompareInts);
    for (int key = 0; key < 10; ++key)
        tree.Insert(key * 10);
    // The thread runs 90 down to 0, so index 5 is key 40.
    EXPECT_EQ(tree.NodeAt(5)->key, 40);
    // A key placed before the cursor moves the cursor's index.
    tree.Insert(85);
    // 85 sorts ahead of 40 in the thread, so the cursor's index moves from 5 to 6; the key 5
    // inserted next sorts after 40 and leaves the index alone.
    EXPECT_EQ(tree.CursorIndex(), 6);
    EXPECT_EQ(tree.NodeAt(6)->key, 40);
    tree.Insert(5);
    EXPECT_EQ(tree.NodeAt(6)->key, 40);
    // Removing the cursor node hands the cursor to its successor at the same index.
    EXPECT_TRUE(tree.RemoveKey(40));
    EXPECT_EQ(tree.CursorIndex(), 6);
    ASSERT_NE(tree.CursorNode(), nullptr);
    // The successor in the thread is the next smaller key, 30.
    EXPECT_EQ(tree.CursorNode()->key, 30);
    // Removing a node before the cursor moves its index back.
    EXPECT_TRUE(tree.RemoveKey(90));
    EXPECT_EQ(tree.NodeAt(5)->key, 30);
    // Removing the last node while it is the cursor clears the cursor.
    EXPECT_EQ(tree.NodeAt(tree.Count() - 1)->key, 0);
    EXPECT_TRUE(tree.RemoveKey(0));
    EXPECT_EQ(tree.CursorIndex(), -255);
    const std::vector<int> expected = {85, 80, 70, 60, 50, 30, 20, 10, 5};
    ASSERT_EQ(Thread(tree), expected);
    for (int i = 0; i < tree.Count(); ++i)
        EXPECT_EQ(tree.NodeAt(i)->key, expected[static_cast<std::size_t>(i)]);
}

TEST(OrderedTree, SortedInsertsKeepTheTreeShallow)
{
    constexpr int count = 100000;
    // The limit lies just above the well-known worst-case height of an AVL tree, about 1.44 log2(n
    // + 2).
    const double limit = 1.45 * std::log2(count + 2.0);
    IntSet ascending(CompareInts);
    IntSet descending(CompareInts);
    // Sorted inserts would give an unbalanced tree the shape of a chain, so they exercise
    // rotations the hardest.
    for (int i = 0; i < count; ++i) {
        ascending.Insert(i);
        descending.Insert(count - i);
    }
    EXPECT_LE(CheckTree(ascending), limit);
    EXPECT_LE(CheckTree(descending), limit);
    // ascending holds 0 to 99999 and descending holds 1 to 100000, so index 0 is each tree's
    // greatest key.
    EXPECT_EQ(ascending.NodeAt(0)->key, count - 1);
    EXPECT_EQ(descending.NodeAt(0)->key, count);
    for (int i = 0; i < count; i += 997)
        EXPECT_TRUE(ascending.Contains(i));
    // Removing every other key keeps it balanced too.
    for (int i = 0; i < count; i += 2)
        ASSERT_TRUE(ascending.RemoveKey(i));
    EXPECT_EQ(ascending.Count(), count / 2);
    EXPECT_LE(CheckTree(ascending), limit);
}

TEST(OrderedTree, MapValuesTravelWithTheirKeys)
{
    IntMap map(CompareInts);
    for (int key : {5, 1, 9, 3})
        map.Insert(key, key * 100);
    EXPECT_EQ(map.Insert(5, 1), nullptr);
    EXPECT_EQ(map.Find(5)->value, 500);
    map.Find(3)->value = 7;
    EXPECT_TRUE(map.RemoveKey(9));
    std::vector<int> values;
    for (const auto& node : map)
        values.push_back(node.value);
    EXPECT_EQ(values, (std::vector<int>{500, 7, 100}));
}

TEST(OrderedTree, BulkFillEqualsInsertingOneAtATime)
{
    // The sizes cover empty, one, and values on both sides of powers of two, such as 7, 8 and
    // 1025.
    for (int size : {0, 1, 2, 3, 7, 8, 100, 1025}) {
        std::vector<int> keys;
        for (int i = size; i > 0; --i)
            keys.push_back(i * 3);
        IntSet bulk(CompareInts);
        // Count equals size afterwards, so assigning must discard the earlier key 999.
        bulk.Insert(999);
        ASSERT_TRUE(bulk.AssignInThreadOrder(keys));
        IntSet single(CompareInts);
        for (int key : keys)
            single.Insert(key);
        EXPECT_EQ(bulk.Count(), size);
        EXPECT_EQ(Thread(bulk), Thread(single));
        // The bulk-filled tree must be no taller than the one built by single inserts.
        EXPECT_LE(CheckTree(bulk), CheckTree(single));
        for (int key : keys)
            EXPECT_TRUE(bulk.Contains(key));
        // It stays a working tree.
        bulk.Insert(1);
        // This removes the greatest key; for size 0 there is no such key, and the call is simply
        // refused.
        bulk.RemoveKey(size * 3);
        CheckTree(bulk);
    }
}

TEST(OrderedTree, BulkFillWithoutFallbackRefusesKeysOutOfOrder)
{
    IntSet set(CompareInts);
    // Only keys in strict thread order are accepted; the duplicate 4 makes the next call fail and
    // leaves the set empty rather than holding the old keys.
    ASSERT_TRUE(set.AssignIfInThreadOrder({9, 7, 4, 1}));
    EXPECT_EQ(Thread(set), (std::vector<int>{9, 7, 4, 1}));
    EXPECT_FALSE(set.AssignIfInThreadOrder({9, 4, 4, 1}));
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(Thread(set).empty());
    set.Insert(5);
    EXPECT_EQ(Thread(set), std::vector<int>{5});
}

TEST(OrderedTree, BulkFillOfUnorderedKeysInsertsThemInTurn)
{
    // Out-of-order keys fall back to insertion one at a time. A repeated key is ignored, so 4
    // keeps 40 and 41 is dropped. The key 7 at position 5 has no value, so it gets 0.
    const std::vector<int> keys = {4, 9, 4, 1, 9, 7};
    const std::vector<int> values = {40, 90, 41, 10};
    IntMap map(CompareInts);
    ASSERT_TRUE(map.AssignInThreadOrder(keys, values));
    EXPECT_EQ(Thread(map), (std::vector<int>{9, 7, 4, 1}));
    EXPECT_EQ(map.Find(4)->value, 40);
    EXPECT_EQ(map.Find(9)->value, 90);
    EXPECT_EQ(map.Find(7)->value, 0);
    CheckTree(map);
}

TEST(OrderedTree, ClearCountsAndEmpties)
{
    IntSet tree(CompareInts);
    for (int key = 0; key < 50; ++key)
        tree.Insert(key);
    tree.NodeAt(10);
    // Clear returns how many nodes it removed: 50 here and 0 on the empty tree.
    EXPECT_EQ(tree.Clear(), 50);
    EXPECT_EQ(tree.CursorIndex(), -255);
    CheckTree(tree);
    EXPECT_EQ(tree.Clear(), 0);
    tree.Insert(3);
    EXPECT_EQ(Thread(tree), std::vector<int>{3});
}

TEST(OrderedTree, WithoutRebalancingNodesStayWhereTheSearchEnds)
{
    IntSet tree(CompareInts);
    // The false argument skips rebalancing, so inserting 3, 2 and 1 leaves 3 at the root and 2 on
    // its negative side.
    for (int key : {3, 2, 1})
        tree.Insert(key, NoValue{}, false);
    EXPECT_EQ(tree.Root()->key, 3);
    EXPECT_EQ(IntSet::NegativeChild(tree.Root())->key, 2);
    EXPECT_EQ(Thread(tree), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(tree.RemoveKey(2));
    EXPECT_EQ(Thread(tree), (std::vector<int>{3, 1}));
    EXPECT_TRUE(tree.Contains(1));
}

TEST(OrderedTree, PlainKeysRemovedWithoutFreeingStayReadableAndMove)
{
    IntSet tree(CompareInts);
    for (int key = 0; key < 3; ++key)
        tree.Insert(key);
    // Moved while every node sits in the first block.
    IntSet moved = std::move(tree);
    EXPECT_EQ(tree.Count(), 0);
    tree.Insert(7);
    EXPECT_EQ(Thread(tree), std::vector<int>{7});
    for (int key = 3; key < 40; ++key)
        moved.Insert(key);
    auto* removed = moved.Find(4);
    // Removing with false unlinks the node without freeing it, so its key is still readable, even
    // after 4 is inserted again in a new node.
    ASSERT_TRUE(moved.Remove(removed, false));
    EXPECT_EQ(removed->key, 4);
    EXPECT_FALSE(moved.Contains(4));
    moved.Insert(4);
    EXPECT_EQ(moved.Count(), 40);
    EXPECT_EQ(removed->key, 4);
    CheckTree(moved);
    EXPECT_EQ(moved.Clear(), 40);
}

int CompareStrings(const std::string& search, const std::string& stored) { return search.compare(stored); }

TEST(OrderedTree, OwnsKeysThatOwnMemory)
{
    // String keys and values own heap memory, which these steps carry through removal, removal
    // without freeing, and a move.
    OrderedTree<std::string, std::string> tree(CompareStrings);
    for (int i = 0; i < 200; ++i)
        tree.Insert(std::string(30, static_cast<char>('a' + i % 26)) + std::to_string(i), std::string(40, 'v'));
    auto* kept = tree.Find(std::string(30, 'a') + "0");
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(tree.Remove(kept, false));
    // A node removed without freeing stays readable until the tree is cleared.
    EXPECT_EQ(kept->value, std::string(40, 'v'));
    EXPECT_EQ(tree.Count(), 199);
    for (int i = 1; i < 100; ++i)
        EXPECT_TRUE(tree.RemoveKey(std::string(30, static_cast<char>('a' + i % 26)) + std::to_string(i)));
    EXPECT_EQ(tree.Count(), 100);
    OrderedTree<std::string, std::string> moved = std::move(tree);
    EXPECT_EQ(moved.Count(), 100);
    EXPECT_EQ(tree.Count(), 0);
}

struct EdgeLikeKey {
    const void* first;
    const void* second;
};

TEST(OrderedTree, NodesOfSixteenByteKeysStayCompact)
{
    // The balance rides in the parent link: a key and three links.
    EXPECT_LE(sizeof(OrderedSet<EdgeLikeKey>::Node), 40u);
    // On a 64-bit platform, an 8-byte key plus three pointer links fills 32 bytes, so the balance
    // needs no extra word.
    EXPECT_LE(sizeof(OrderedSet<long long>::Node), 32u);
}

}  // namespace
}  // namespace tarvelle
