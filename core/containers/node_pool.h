#pragma once
// NodePool: raw storage for the nodes of one linked container. Slots come
// from blocks that grow geometrically, and freed slots go on a free list, so
// a container of millions of nodes costs a few hundred allocations instead of
// one each, and its nodes sit close together in memory.
//
// Make and Destroy construct and destroy a node in a slot; Take and Give
// hand out and take back raw slots.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace tarvelle {

template <class Node, std::size_t FirstBlockSize = 4>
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
        if (blockCount_ == 0 || used_ == BlockSize(blockCount_ - 1)) {
            Node* raw = nullptr;
            try {
                raw = std::allocator<Node>().allocate(BlockSize(blockCount_));
            } catch (...) {
                return nullptr;
            }
            if (blockCount_ == 0) {
                used_ = 0;
            } else {
                ::new (static_cast<void*>(raw)) BlockLink{lastBlock_};
                used_ = 1;
            }
            lastBlock_ = raw;
            ++blockCount_;
        }
        return lastBlock_ + used_++;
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
        while (blockCount_ > 1) {
            Node* block = lastBlock_;
            lastBlock_ = reinterpret_cast<BlockLink*>(block)->previous;
            --blockCount_;
            std::allocator<Node>().deallocate(block, BlockSize(blockCount_));
        }
        if (blockCount_ == 1)
            std::allocator<Node>().deallocate(lastBlock_, BlockSize(0));
        lastBlock_ = nullptr;
        blockCount_ = 0;
        used_ = 0;
    }

    ~NodePool() { ReleaseAll(); }

private:
    // Blocks double from FirstBlockSize slots up to about LargestBlockSize,
    // so the size of block k follows from k alone. The pool holds the last
    // block's address, and the first slot of each block after the first
    // links to the block made before it: an empty pool allocates nothing, a
    // small one makes a single allocation that holds nodes only, and the
    // pool itself stays small, since every list and tree of the model
    // carries one.
    static_assert(FirstBlockSize >= 1);
    static constexpr std::size_t LargestBlockSize = std::size_t{1} << 14;
    static constexpr std::size_t LargestDoubling = std::bit_width(LargestBlockSize / FirstBlockSize) - 1;
    static constexpr std::size_t BlockSize(std::size_t k)
    {
        return FirstBlockSize << std::min(k, LargestDoubling);
    }

    struct BlockLink {
        Node* previous;
    };

    void Steal(NodePool& other)
    {
        ReleaseAll();
        freeList_ = std::exchange(other.freeList_, nullptr);
        lastBlock_ = std::exchange(other.lastBlock_, nullptr);
        used_ = std::exchange(other.used_, 0);
        blockCount_ = std::exchange(other.blockCount_, 0);
    }

    FreeSlot* freeList_ = nullptr;
    Node* lastBlock_ = nullptr;
    std::uint32_t used_ = 0;
    std::uint32_t blockCount_ = 0;
};

}  // namespace tarvelle
