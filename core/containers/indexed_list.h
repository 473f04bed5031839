#pragma once
// IndexedList: a doubly linked list of elements held by value, addressed both
// by walking and by integer index. A one-entry cursor (node, index) remembers
// the node last reached by index, so loops over 0..count-1 and the polygon
// pattern i-1, i, i+1 cost one step per access. Reading by index moves the
// cursor, so even reads are mutations.
//
// Nodes come from a per-list pool (core/containers/node_pool.h), so a list of millions
// of elements costs a few hundred allocations.

#include "core/containers/node_pool.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

namespace tarvelle {

template <class T>
struct ListNode {
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
    T element{};
};

template <class T>
class IndexedList {
public:
    using Node = ListNode<T>;
    static constexpr int NoCursor = -255;

    IndexedList() = default;
    IndexedList(const IndexedList& other) { AppendAll(other); }
    IndexedList(IndexedList&& other) noexcept { Steal(other); }
    IndexedList& operator=(const IndexedList& other)
    {
        if (this != &other) {
            RemoveAll();
            AppendAll(other);
        }
        return *this;
    }
    IndexedList& operator=(IndexedList&& other) noexcept
    {
        if (this != &other) {
            RemoveAll();
            Steal(other);
        }
        return *this;
    }
    ~IndexedList() { RemoveAll(); }

    // Appends a copy of value; returns the stored element, or null when no
    // node could be allocated (the list is then unchanged).
    T* AddTail(const T& value)
    {
        Node* node = pool_.Make(nullptr, nullptr, value);
        if (!node)
            return nullptr;
        if (!head_) {
            head_ = tail_ = node;
        } else {
            tail_->next = node;
            node->prev = tail_;
            tail_ = node;
        }
        ++count_;
        return &node->element;
    }

    // Positional lookup through the cursor; an index outside [0, count)
    // answers the tail (null when empty).
    Node* GetNode(int index)
    {
        if (index == cursorIndex_)
            return cursorNode_;
        if (index >= count_ || index < 0) {
            cursorIndex_ = count_ > 0 ? count_ - 1 : NoCursor;
            cursorNode_ = tail_;
            return tail_;
        }
        if (index == cursorIndex_ - 1 && cursorNode_) {
            cursorNode_ = cursorNode_->prev;
            --cursorIndex_;
            return cursorNode_;
        }
        if (index == cursorIndex_ + 1 && cursorNode_) {
            cursorNode_ = cursorNode_->next;
            ++cursorIndex_;
            return cursorNode_;
        }
        if (index == 0)
            return SetCursor(head_, 0);
        if (index == count_ - 1)
            return SetCursor(tail_, count_ - 1);
        Node* node = head_;
        for (int i = 0; node; ++i, node = node->next) {
            if (i == index)
                return SetCursor(node, i);
        }
        return nullptr;
    }

    // Clamps the index into [0, count-1] and answers that element, or the
    // default element when the list is empty.
    T& ElementAt(int index)
    {
        if (index >= count_)
            index = count_ - 1;
        if (index < 0)
            index = 0;
        return ElementOf(GetNode(index));
    }

    // Cyclic access for polygons: -1 is the last element, count the first.
    T& ElementWrapped(int index)
    {
        if (count_ == 0)
            return defaultElement_;
        if (index < 0)
            index += count_;
        if (index >= count_)
            index %= count_;
        return ElementOf(GetNode(index));
    }

    // The cyclic index as ElementWrapped computes it; an empty list has no
    // cycle, so the index is returned as it stands.
    int WrapIndex(int index) const
    {
        if (count_ == 0)
            return index;
        if (index < 0)
            index += count_;
        return index < count_ ? index : index % count_;
    }

    void RemoveNode(Node* node)
    {
        if (node->prev)
            node->prev->next = node->next;
        else
            head_ = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tail_ = node->prev;
        ResetCursor();
        pool_.Destroy(node);
        --count_;
    }

    void RemoveAll()
    {
        for (Node* node = head_; node;) {
            Node* next = node->next;
            std::destroy_at(node);
            node = next;
        }
        head_ = tail_ = nullptr;
        count_ = 0;
        ResetCursor();
        pool_.ReleaseAll();
    }

    // Exchanges the positions of p and q, adjacent or not, in either order.
    void SwapNodes(Node* p, Node* q)
    {
        ResetCursor();
        if (p == q)
            return;
        if (q->next == p)
            std::swap(p, q);
        Node* pPrev = p->prev;
        Node* qNext = q->next;
        if (p->next == q) {
            // ... pPrev p q qNext ... becomes ... pPrev q p qNext ...
            q->prev = pPrev;
            q->next = p;
            p->prev = q;
            p->next = qNext;
        } else {
            // Not adjacent: p may come after q, so any neighbour may be missing.
            Node* pNext = p->next;
            Node* qPrev = q->prev;
            q->prev = pPrev;
            q->next = pNext;
            p->prev = qPrev;
            p->next = qNext;
            if (pNext)
                pNext->prev = q;
            else
                tail_ = q;
            if (qPrev)
                qPrev->next = p;
            else
                head_ = p;
        }
        if (pPrev)
            pPrev->next = q;
        else
            head_ = q;
        if (qNext)
            qNext->prev = p;
        else
            tail_ = p;
    }

    // Reverses the order; equivalent to swapping the i-th nodes from both ends.
    void Reverse()
    {
        ResetCursor();
        for (Node* node = head_; node;) {
            Node* next = node->next;
            std::swap(node->next, node->prev);
            node = next;
        }
        std::swap(head_, tail_);
    }

    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }
    Node* CursorNode() const { return cursorNode_; }
    int CursorIndex() const { return cursorIndex_; }
    const T& DefaultElement() const { return defaultElement_; }

    // Walks the elements in order without touching the cursor.
    template <class Value, class NodePtr>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Iterator() = default;
        explicit Iterator(NodePtr node) : node_(node) {}
        reference operator*() const { return node_->element; }
        pointer operator->() const { return &node_->element; }
        Iterator& operator++()
        {
            node_ = node_->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            node_ = node_->next;
            return old;
        }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        NodePtr node_ = nullptr;
    };
    using iterator = Iterator<T, Node*>;
    using const_iterator = Iterator<const T, const Node*>;
    iterator begin() { return iterator(head_); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(head_); }
    const_iterator end() const { return const_iterator(); }

private:
    T& ElementOf(Node* node) { return node ? node->element : defaultElement_; }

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


    void AppendAll(const IndexedList& other)
    {
        for (const T& value : other)
            AddTail(value);
    }

    void Steal(IndexedList& other)
    {
        head_ = std::exchange(other.head_, nullptr);
        tail_ = std::exchange(other.tail_, nullptr);
        count_ = std::exchange(other.count_, 0);
        cursorNode_ = std::exchange(other.cursorNode_, nullptr);
        cursorIndex_ = std::exchange(other.cursorIndex_, NoCursor);
        pool_ = std::move(other.pool_);
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* cursorNode_ = nullptr;
    int count_ = 0;
    int cursorIndex_ = NoCursor;
    T defaultElement_{};
    // Lists are often of one element (a group's items, a surface's
    // materials): the first block holds just that node.
    NodePool<Node, 1> pool_;
};

}  // namespace tarvelle
