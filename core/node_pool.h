#pragma once
// NodePool: raw storage for the nodes of one linked container. Slots come
// from blocks that grow geometrically, and freed slots go on a free list, so
// a container of millions of nodes costs a few hundred allocations instead of
// one each, and its nodes sit close together in memory.
//
// Make and Destroy construct and destroy a node in a slot; Take and Give
// hand out and take back raw slots.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tarvelle {

template <class Node>
class NodePool {
    // A free slot holds the link to the next free slot.
    struct FreeSlot {
        FreeSlot* next;
    };
    static_assert(sizeof(Node) >= sizeof(FreeSlot) && alignof(Node) >= alignof(FreeSlot));

public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    NodePool(NodePool&& other) noexcept { Steal(other); }
    NodePool& operator=(NodePool&& other) noexcept
    {
        if (this != &other)
            Steal(other);
        return *this;
    }

    // An uninitialised slot, or null when no memory is left.
    Node* Take()
    {
        if (freeList_) {
            FreeSlot* slot = freeList_;
            freeList_ = slot->next;
            std::destroy_at(slot);
            return reinterpret_cast<Node*>(slot);
        }
        if (blocks_.empty() || blocks_.back().used == blocks_.back().nodes.get_deleter().size) {
            try {
                Node* raw = std::allocator<Node>().allocate(nextBlockSize_);
                blocks_.push_back(Block{std::unique_ptr<Node, Release>(raw, Release{nextBlockSize_}), 0});
            } catch (...) {
                return nullptr;
            }
            if (nextBlockSize_ < LargestBlockSize)
                nextBlockSize_ *= 2;
        }
        Block& block = blocks_.back();
        return block.nodes.get() + block.used++;
    }

    // A node built from args in a fresh slot, or null when no memory is left
    // or the construction throws.
    template <class... Args>
    Node* Make(Args&&... args)
    {
        Node* slot = Take();
        if (!slot)
            return nullptr;
        try {
            return ::new (static_cast<void*>(slot)) Node{std::forward<Args>(args)...};
        } catch (...) {
            Give(slot);
            return nullptr;
        }
    }

    void Destroy(Node* node)
    {
        std::destroy_at(node);
        Give(node);
    }

    // Takes back a slot whose node has already been destroyed.
    void Give(Node* slot) { freeList_ = ::new (static_cast<void*>(slot)) FreeSlot{freeList_}; }

    // Drops every block at once; the nodes in them must be destroyed already
    // (or be trivially destructible).
    void ReleaseAll()
    {
        freeList_ = nullptr;
        blocks_.clear();
        nextBlockSize_ = FirstBlockSize;
    }

private:
    static constexpr std::size_t FirstBlockSize = 4;
    static constexpr std::size_t LargestBlockSize = std::size_t{1} << 14;

    struct Release {
        void operator()(Node* p) const { std::allocator<Node>().deallocate(p, size); }
        std::size_t size;
    };
    struct Block {
        std::unique_ptr<Node, Release> nodes;
        std::size_t used = 0;
    };

    void Steal(NodePool& other)
    {
        freeList_ = std::exchange(other.freeList_, nullptr);
        blocks_ = std::exchange(other.blocks_, {});
        nextBlockSize_ = std::exchange(other.nextBlockSize_, FirstBlockSize);
    }

    FreeSlot* freeList_ = nullptr;
    std::vector<Block> blocks_;
    std::size_t nextBlockSize_ = FirstBlockSize;
};

}  // namespace tarvelle
