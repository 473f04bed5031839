#pragma once
// OrderedTree: the associative container, used as a set (OrderedSet) or a
// map. Nodes are ordered by a comparison callback and read in key order as a
// thread, by walking or by index through a one-entry cursor like the one of
// IndexedList.
//
// Order: compare(search, stored) > 0 sends the search key to the stored
// node's positive side, which comes first in the thread. With a comparison
// that is positive for greater keys the thread therefore runs from the
// greatest key down to the smallest.
//
// The tree is kept height-balanced (AVL), so lookups and inserts stay
// logarithmic even when keys arrive sorted, as edge keys often do. The
// thread is the in-order sequence of the tree, so it is derived from the
// links rather than stored: a node costs three links beside its key and value
// (40 bytes for a 16-byte key and no value). Nodes come from a pool, not one
// allocation each.

#include "core/containers/node_pool.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvelle {

struct NoValue {};

template <class Key, class Value = NoValue>
class OrderedTree {
public:
    // Only the sign of the result matters.
    using Compare = int (*)(const Key& search, const Key& stored);
    static constexpr int NoCursor = -255;

    struct Node {
        Key key{};
        [[no_unique_address]] Value value{};

        Node() = default;
        Node(const Key& k, const Value& v) : key(k), value(v) {}

    private:
        friend class OrderedTree;
        // The parent and the balance (height of child[1] minus height of
        // child[0], at most 2 either way while rebalancing) share one word:
        // nodes are 8-byte aligned, which leaves the low 3 bits of the
        // parent's address for the balance plus 3. This keeps a node with a
        // 16-byte key at 40 bytes, not 48.
        Node* Up() const { return reinterpret_cast<Node*>(upAndBalance_ & ~BalanceMask); }
        void SetUp(Node* up) { upAndBalance_ = reinterpret_cast<std::uintptr_t>(up) | (upAndBalance_ & BalanceMask); }
        int Balance() const { return static_cast<int>(upAndBalance_ & BalanceMask) - BalanceOffset; }
        void SetBalance(int balance)
        {
            upAndBalance_ = (upAndBalance_ & ~BalanceMask) | static_cast<std::uintptr_t>(balance + BalanceOffset);
        }

        static constexpr std::uintptr_t BalanceMask = 7;
        static constexpr int BalanceOffset = 3;
        Node* child[2] = {nullptr, nullptr};  // [0]: positive side, [1]: negative side
        std::uintptr_t upAndBalance_ = BalanceOffset;
    };

    explicit OrderedTree(Compare compare) : compare_(compare)
    {
        static_assert(alignof(Node) > Node::BalanceMask);
    }
    OrderedTree(const OrderedTree&) = delete;
    OrderedTree& operator=(const OrderedTree&) = delete;
    OrderedTree(OrderedTree&& other) noexcept : compare_(other.compare_) { Steal(other); }
    OrderedTree& operator=(OrderedTree&& other) noexcept
    {
        if (this != &other) {
            Clear();
            compare_ = other.compare_;
            Steal(other);
        }
        return *this;
    }
    ~OrderedTree() { Clear(); }

    Node* Find(const Key& key) const
    {
        Node* node = root_;
        while (node) {
            const int r = compare_(key, node->key);
            if (r == 0)
                return node;
            node = node->child[r > 0 ? 0 : 1];
        }
        return nullptr;
    }

    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    // Adds a copy of key (and value); null when an equal key is present
    // (nothing changes) or no memory is left. With rebalance false the node
    // is linked where the search ends and the tree stops balancing itself
    // until it is emptied.
    Node* Insert(const Key& key, const Value& value = Value{}, bool rebalance = true)
    {
        Node* parent = nullptr;
        int side = 0;
        for (Node* node = root_; node; node = node->child[side]) {
            const int r = compare_(key, node->key);
            if (r == 0)
                return nullptr;
            parent = node;
            side = r > 0 ? 0 : 1;
        }
        Node* node = pool_.Make(key, value);
        if (!node)
            return nullptr;
        node->SetUp(parent);
        if (parent)
            parent->child[side] = node;
        else
            root_ = node;
        ++count_;
        if (!first_ || (parent == first_ && side == 0))
            first_ = node;
        if (!last_ || (parent == last_ && side == 1))
            last_ = node;
        // A node placed before the cursor moves the cursor's index.
        if (cursorNode_ && compare_(key, cursorNode_->key) > 0)
            ++cursorIndex_;
        if (!rebalance)
            balanced_ = false;
        if (balanced_)
            RetraceInsert(node);
        return node;
    }

    // Unlinks node when it is the node of this tree that holds its key;
    // false otherwise. Without free the node stays readable until the tree
    // is cleared or destroyed.
    bool Remove(Node* node, bool free = true)
    {
        if (!node || Find(node->key) != node)
            return false;
        Node* next = Next(node);
        if (cursorNode_ == node) {
            // The successor takes the removed node's index.
            if (next)
                cursorNode_ = next;
            else
                ResetCursor();
        } else if (cursorNode_ && compare_(node->key, cursorNode_->key) > 0) {
            --cursorIndex_;
        }
        if (first_ == node)
            first_ = next;
        if (last_ == node)
            last_ = Prev(node);
        --count_;
        Unlink(node);
        if (free) {
            pool_.Destroy(node);
        } else {
            node->child[0] = node->child[1] = nullptr;
            node->upAndBalance_ = Node::BalanceOffset;
            if constexpr (!TrivialNodes)
                detached_.push_back(node);
        }
        return true;
    }

    bool RemoveKey(const Key& key)
    {
        Node* node = Find(key);
        return node && Remove(node, true);
    }

    // Frees every node; returns how many the tree held.
    int Clear()
    {
        const int freed = count_;
        if constexpr (!TrivialNodes) {
            DestroySubtree(root_);
            for (Node* node : detached_)
                std::destroy_at(node);
            detached_.clear();
        }
        pool_.ReleaseAll();
        root_ = first_ = last_ = nullptr;
        count_ = 0;
        balanced_ = true;
        ResetCursor();
        return freed;
    }

    // The node at a thread position through the cursor: the cursor's own
    // index, its neighbours, 0 and count-1 cost one step. An index outside
    // [0, count) clears the cursor and answers null.
    Node* NodeAt(int index)
    {
        if (index == cursorIndex_)
            return cursorNode_;
        if (index < 0 || index >= count_) {
            ResetCursor();
            return nullptr;
        }
        if (cursorNode_ && index == cursorIndex_ - 1)
            return SetCursor(Prev(cursorNode_), index);
        if (cursorNode_ && index == cursorIndex_ + 1)
            return SetCursor(Next(cursorNode_), index);
        if (index == 0)
            return SetCursor(first_, 0);
        if (index == count_ - 1)
            return SetCursor(last_, count_ - 1);
        // Walk from the nearest known position.
        Node* node = first_;
        int at = 0;
        if (count_ - 1 - index < index - at) {
            node = last_;
            at = count_ - 1;
        }
        if (cursorNode_ && std::abs(index - cursorIndex_) < std::abs(index - at)) {
            node = cursorNode_;
            at = cursorIndex_;
        }
        for (; at < index; ++at)
            node = Next(node);
        for (; at > index; --at)
            node = Prev(node);
        return SetCursor(node, index);
    }

    // The node at index by NodeAt, or a value-initialised node (without
    // touching the cursor) when index is outside [0, count).
    const Node& EntryAt(int index)
    {
        if (index < 0 || index >= count_)
            return DefaultEntry();
        return *NodeAt(index);
    }

    int Count() const { return count_; }
    Node* First() const { return first_; }
    Node* Last() const { return last_; }
    Node* Root() const { return root_; }
    Node* CursorNode() const { return cursorNode_; }
    int CursorIndex() const { return cursorIndex_; }

    // The thread: the following node (towards the negative side) and the
    // preceding one; null past the ends.
    static Node* Next(const Node* node) { return Step(node, 1); }
    static Node* Prev(const Node* node) { return Step(node, 0); }
    static Node* PositiveChild(const Node* node) { return node->child[0]; }
    static Node* NegativeChild(const Node* node) { return node->child[1]; }
    static Node* Parent(const Node* node) { return node->Up(); }

    // Replaces the content with keys given in thread order (each one
    // negative against the one before it), building a balanced tree in
    // linear time; values[i] goes with keys[i] (value-initialised where
    // values is shorter). Keys out of order are inserted one at a time
    // instead, so the result is always that of inserting them in turn.
    // False when memory ran out (the tree is then empty).
    bool AssignInThreadOrder(const std::vector<Key>& keys)
    {
        return Assign(KeysOf(keys), keys.size(), nullptr, 0) != Filled::OutOfMemory;
    }
    bool AssignInThreadOrder(const std::vector<Key>& keys, const std::vector<Value>& values)
    {
        return Assign(KeysOf(keys), keys.size(), values.data(), values.size()) != Filled::OutOfMemory;
    }
    // The same without the fallback: false, with the tree left empty, when
    // the keys are not in thread order (so that a caller who knows the order
    // in which they would have been inserted can replay it) or memory ran
    // out.
    bool AssignIfInThreadOrder(const std::vector<Key>& keys)
    {
        return Assign(KeysOf(keys), keys.size(), nullptr, 0, false) == Filled::Built;
    }
    // Replaces the content with the keys keyAt(0) to keyAt(count - 1), made
    // as they are needed so that they never all sit in memory beside the
    // nodes, which the caller has found in thread order (each negative
    // against the one before it under this tree's comparison). False, with
    // the tree left empty, when memory ran out.
    template <class KeyAt>
    bool AssignInCheckedThreadOrder(std::size_t count, const KeyAt& keyAt)
    {
        return Assign(keyAt, count, nullptr, 0, false, false) == Filled::Built;
    }

    template <class NodeType>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Node;
        using difference_type = std::ptrdiff_t;
        using pointer = NodeType*;
        using reference = NodeType&;
        Iterator() = default;
        explicit Iterator(NodeType* node) : node_(node) {}
        reference operator*() const { return *node_; }
        pointer operator->() const { return node_; }
        Iterator& operator++()
        {
            node_ = Next(node_);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            node_ = Next(node_);
            return old;
        }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        NodeType* node_ = nullptr;
    };
    using iterator = Iterator<Node>;
    using const_iterator = Iterator<const Node>;
    // Walks the thread without touching the cursor.
    iterator begin() { return iterator(first_); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(first_); }
    const_iterator end() const { return const_iterator(); }

private:
    // In-order neighbour: towards child[1] for the next node, child[0] for
    // the previous one.
    static Node* Step(const Node* node, int side)
    {
        if (const Node* down = node->child[side]) {
            while (down->child[1 - side])
                down = down->child[1 - side];
            return const_cast<Node*>(down);
        }
        const Node* up = node->Up();
        while (up && up->child[side] == node) {
            node = up;
            up = up->Up();
        }
        return const_cast<Node*>(up);
    }

    Node* SetCursor(Node* node, int index)
    {
        cursorNode_ = node;
        cursorIndex_ = index;
        return node;
    }
    void ResetCursor()
    {
        cursorNode_ = nullptr;
        cursorIndex_ = NoCursor;
    }

    // Frees a subtree bottom-up, cutting each node from its parent first.
    void DestroySubtree(Node* top)
    {
        for (Node* node = top; node;) {
            if (node->child[0]) {
                node = node->child[0];
            } else if (node->child[1]) {
                node = node->child[1];
            } else {
                Node* up = node == top ? nullptr : node->Up();
                if (up)
                    up->child[up->child[1] == node ? 1 : 0] = nullptr;
                pool_.Destroy(node);
                node = up;
            }
        }
    }

    // Puts replacement (possibly null) where node hangs.
    void Replace(Node* node, Node* replacement)
    {
        Node* parent = node->Up();
        if (replacement)
            replacement->SetUp(parent);
        if (parent)
            parent->child[parent->child[1] == node ? 1 : 0] = replacement;
        else
            root_ = replacement;
    }

    // Lifts c over its parent; the balances follow exactly for any heights.
    void RotateUp(Node* c)
    {
        Node* p = c->Up();
        const int side = p->child[1] == c ? 1 : 0;
        Node* moved = c->child[1 - side];
        p->child[side] = moved;
        if (moved)
            moved->SetUp(p);
        Replace(p, c);
        c->child[1 - side] = p;
        p->SetUp(c);
        int pb = p->Balance();
        int cb = c->Balance();
        if (side == 1) {
            pb = pb - 1 - std::max(cb, 0);
            cb = cb - 1 + std::min(pb, 0);
        } else {
            pb = pb + 1 - std::min(cb, 0);
            cb = cb + 1 + std::max(pb, 0);
        }
        p->SetBalance(pb);
        c->SetBalance(cb);
    }

    // Rotates a node whose balance is +-2; returns the new top of its subtree.
    Node* Rebalance(Node* p)
    {
        const int heavy = p->Balance() > 0 ? 1 : 0;
        Node* c = p->child[heavy];
        const int lean = heavy ? c->Balance() : -c->Balance();
        if (lean >= 0) {
            RotateUp(c);
            return c;
        }
        Node* g = c->child[1 - heavy];
        RotateUp(g);
        RotateUp(g);
        return g;
    }

    void RetraceInsert(Node* node)
    {
        for (Node* p = node->Up(); p; node = p, p = node->Up()) {
            p->SetBalance(p->Balance() + (p->child[1] == node ? 1 : -1));
            if (p->Balance() == 0)
                return;
            if (p->Balance() == 2 || p->Balance() == -2) {
                // One rotation gives the subtree back its old height.
                Rebalance(p);
                return;
            }
        }
    }

    // The subtree on side of p became one lower.
    void RetraceRemove(Node* p, int side)
    {
        while (p) {
            p->SetBalance(p->Balance() + (side == 1 ? -1 : 1));
            if (p->Balance() == 1 || p->Balance() == -1)
                return;
            Node* top = p;
            if (p->Balance() != 0) {
                const bool sameHeight = p->child[p->Balance() > 0 ? 1 : 0]->Balance() == 0;
                top = Rebalance(p);
                if (sameHeight)
                    return;
            }
            p = top->Up();
            if (p)
                side = p->child[1] == top ? 1 : 0;
        }
    }

    // Takes node out of the tree; its thread successor takes its place when
    // it has two children.
    void Unlink(Node* node)
    {
        Node* retraceFrom = nullptr;
        int side = 0;
        if (node->child[0] && node->child[1]) {
            Node* s = node->child[1];
            while (s->child[0])
                s = s->child[0];
            if (s == node->child[1]) {
                retraceFrom = s;
                side = 1;
            } else {
                retraceFrom = s->Up();
                side = 0;
                retraceFrom->child[0] = s->child[1];
                if (s->child[1])
                    s->child[1]->SetUp(retraceFrom);
                s->child[1] = node->child[1];
                s->child[1]->SetUp(s);
            }
            s->child[0] = node->child[0];
            s->child[0]->SetUp(s);
            s->SetBalance(node->Balance());
            Replace(node, s);
        } else {
            retraceFrom = node->Up();
            side = retraceFrom && retraceFrom->child[1] == node ? 1 : 0;
            Replace(node, node->child[0] ? node->child[0] : node->child[1]);
        }
        if (balanced_)
            RetraceRemove(retraceFrom, side);
    }

    enum class Filled { Built, InsertedInTurn, OutOfOrder, OutOfMemory };

    static auto KeysOf(const std::vector<Key>& keys)
    {
        return [&keys](std::size_t i) -> const Key& { return keys[i]; };
    }

    template <class KeyAt>
    Filled Assign(const KeyAt& keyAt, std::size_t count, const Value* values, std::size_t valueCount,
                  bool insertInTurn = true, bool checkOrder = true)
    {
        Clear();
        if (count > static_cast<std::size_t>(INT_MAX))
            return Filled::OutOfMemory;
        const auto valueAt = [&](std::size_t i) { return i < valueCount ? values[i] : Value{}; };
        for (std::size_t i = 1; checkOrder && i < count; ++i) {
            if (compare_(keyAt(i), keyAt(i - 1)) >= 0) {
                if (!insertInTurn)
                    return Filled::OutOfOrder;
                for (std::size_t k = 0; k < count; ++k) {
                    if (!Insert(keyAt(k), valueAt(k)) && !Contains(keyAt(k))) {
                        Clear();
                        return Filled::OutOfMemory;
                    }
                }
                return Filled::InsertedInTurn;
            }
        }
        bool ok = true;
        root_ = Build(keyAt, valueAt, 0, count, ok);
        if (!ok)
            return Filled::OutOfMemory;
        count_ = static_cast<int>(count);
        if (root_) {
            first_ = root_;
            while (first_->child[0])
                first_ = first_->child[0];
            last_ = root_;
            while (last_->child[1])
                last_ = last_->child[1];
        }
        return Filled::Built;
    }

    // Builds keys [begin, end) as a subtree, allocating in thread order so
    // that walking the thread runs through memory in order.
    template <class KeyAt, class ValueAt>
    Node* Build(const KeyAt& keyAt, const ValueAt& valueAt, std::size_t begin, std::size_t end, bool& ok)
    {
        if (begin == end)
            return nullptr;
        const std::size_t size = end - begin;
        const std::size_t before = size / 2;
        const std::size_t after = size - 1 - before;
        Node* positive = Build(keyAt, valueAt, begin, begin + before, ok);
        if (!ok)
            return nullptr;
        Node* node = pool_.Make(keyAt(begin + before), valueAt(begin + before));
        if (!node) {
            DestroySubtree(positive);
            ok = false;
            return nullptr;
        }
        node->child[0] = positive;
        if (positive)
            positive->SetUp(node);
        Node* negative = Build(keyAt, valueAt, begin + before + 1, end, ok);
        if (!ok) {
            DestroySubtree(node);
            return nullptr;
        }
        node->child[1] = negative;
        if (negative)
            negative->SetUp(node);
        // Splitting at the middle makes a subtree of n nodes bit_width(n) high.
        node->SetBalance(std::bit_width(after) - std::bit_width(before));
        return node;
    }

    void Steal(OrderedTree& other)
    {
        root_ = std::exchange(other.root_, nullptr);
        first_ = std::exchange(other.first_, nullptr);
        last_ = std::exchange(other.last_, nullptr);
        cursorNode_ = std::exchange(other.cursorNode_, nullptr);
        count_ = std::exchange(other.count_, 0);
        cursorIndex_ = std::exchange(other.cursorIndex_, NoCursor);
        balanced_ = std::exchange(other.balanced_, true);
        pool_ = std::move(other.pool_);
        if constexpr (!TrivialNodes)
            detached_ = std::exchange(other.detached_, {});
    }

    // Shared by every tree of this type: it is never written.
    static const Node& DefaultEntry()
    {
        static const Node entry{};
        return entry;
    }

    Compare compare_;
    Node* root_ = nullptr;
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    Node* cursorNode_ = nullptr;
    int count_ = 0;
    int cursorIndex_ = NoCursor;
    bool balanced_ = true;
    // Small sets, such as the three edges of a one-triangle surface, fit the
    // first block.
    NodePool<Node, 3> pool_;
    // Nodes removed without freeing, still ours to destroy; nodes that need
    // no destruction go back with their pool's blocks, so none are listed.
    static constexpr bool TrivialNodes = std::is_trivially_destructible_v<Node>;
    struct NoDetached {};
    [[no_unique_address]] std::conditional_t<TrivialNodes, NoDetached, std::vector<Node*>> detached_;
};

template <class Key>
using OrderedSet = OrderedTree<Key, NoValue>;

}  // namespace tarvelle
