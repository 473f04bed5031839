#pragma once
// DirectedEdgeSet: a set of directed edge keys in an open-addressing table of
// fixed capacity, with deletion by backward shift (no tombstones, so a table
// that sees many inserts and erases stays fast). Small enough to stay in the
// cache while a walk keeps only a frontier of edges in it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/edges/edge_key.h"

namespace tarvelle {

class DirectedEdgeSet {
public:
    // Room for `capacity` keys (the table is twice as large).
    explicit DirectedEdgeSet(std::size_t capacity)
    {
        std::size_t slots = 16;
        while (slots < capacity * 2)
            slots *= 2;
        slots_.assign(slots, Empty);
        mask_ = slots - 1;
        shift_ = 64;
        for (std::size_t s = slots; s > 1; s >>= 1)
            --shift_;
    }

    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return slots_.size() / 2; }

    bool Contains(DirectedEdgeKey key) const
    {
        for (std::size_t i = Home(key.packed);; i = (i + 1) & mask_) {
            if (slots_[i] == key.packed)
                return true;
            if (slots_[i] == Empty)
                return false;
        }
    }

    // Adds a key that is not present; false when the set is full.
    bool Insert(DirectedEdgeKey key)
    {
        if (size_ >= Capacity())
            return false;
        std::size_t i = Home(key.packed);
        while (slots_[i] != Empty)
            i = (i + 1) & mask_;
        slots_[i] = key.packed;
        ++size_;
        return true;
    }

    // Removes the key; false when it was not present.
    bool Erase(DirectedEdgeKey key)
    {
        std::size_t i = Home(key.packed);
        for (;; i = (i + 1) & mask_) {
            if (slots_[i] == Empty)
                return false;
            if (slots_[i] == key.packed)
                break;
        }
        // Moves back every later key of the run that may not stay behind the
        // hole, so that lookups never stop early.
        for (std::size_t j = (i + 1) & mask_; slots_[j] != Empty; j = (j + 1) & mask_) {
            const std::size_t home = Home(slots_[j]);
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!between) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Empty;
        --size_;
        return true;
    }

private:
    // Vertex numbers are below 2^31, so no key has every bit set.
    static constexpr std::uint64_t Empty = ~std::uint64_t{0};

    std::size_t Home(std::uint64_t packed) const
    {
        return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }

    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace tarvelle
