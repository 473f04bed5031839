#pragma once
// Disjoint sets over 0..n-1, plain and with a parity: the inspection joins
// triangles into shells and into pieces of one orientation, and vertices
// into holes; the view joins triangles into shells.

#include <cstdint>
#include <numeric>
#include <vector>

namespace tarvelle {

class DisjointSets {
public:
    explicit DisjointSets(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0u); }

    std::uint32_t Root(std::uint32_t x)
    {
        while (parent_[x] != x) {
            parent_[x] = parent_[parent_[x]];
            x = parent_[x];
        }
        return x;
    }

    // False when both were in one set already.
    bool Join(std::uint32_t a, std::uint32_t b)
    {
        a = Root(a);
        b = Root(b);
        if (a == b)
            return false;
        // The smaller root stays: the outcome depends only on the joins.
        if (a > b)
            std::swap(a, b);
        parent_[b] = a;
        return true;
    }

    // Whether every member is in one set.
    bool AllJoined()
    {
        for (std::uint32_t x = 0; x < parent_.size(); ++x) {
            if (Root(x) != 0)
                return false;
        }
        return true;
    }

private:
    std::vector<std::uint32_t> parent_;
};

// Each member is on one of two sides relative to its set's root; a join says
// whether two members are on the same side or on opposite ones. A join that
// contradicts the earlier ones marks the set as having no consistent sides.
class ParitySets {
public:
    explicit ParitySets(std::size_t count) : parent_(count), flip_(count, 0), broken_(count, 0)
    {
        std::iota(parent_.begin(), parent_.end(), 0u);
    }

    // The root of x, with x's side relative to it in side.
    std::uint32_t Root(std::uint32_t x, std::uint8_t& side)
    {
        side = 0;
        std::uint32_t root = x;
        while (parent_[root] != root) {
            side ^= flip_[root];
            root = parent_[root];
        }
        // Points the path straight at the root, keeping every side.
        std::uint8_t rest = side;
        while (parent_[x] != root && x != root) {
            const std::uint32_t next = parent_[x];
            const std::uint8_t own = flip_[x];
            parent_[x] = root;
            flip_[x] = rest;
            rest ^= own;
            x = next;
        }
        return root;
    }

    // opposite: a and b lie on opposite sides.
    void Join(std::uint32_t a, std::uint32_t b, bool opposite)
    {
        std::uint8_t sideA = 0;
        std::uint8_t sideB = 0;
        std::uint32_t ra = Root(a, sideA);
        std::uint32_t rb = Root(b, sideB);
        const std::uint8_t wanted = opposite ? 1 : 0;
        if (ra == rb) {
            if ((sideA ^ sideB) != wanted)
                broken_[ra] = 1;
            return;
        }
        if (ra > rb)
            std::swap(ra, rb);
        parent_[rb] = ra;
        flip_[rb] = static_cast<std::uint8_t>(sideA ^ sideB ^ wanted);
        broken_[ra] = static_cast<std::uint8_t>(broken_[ra] | broken_[rb]);
    }

    // Whether the set rooted at root met a contradiction.
    bool Broken(std::uint32_t root) const { return broken_[root] != 0; }

private:
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint8_t> flip_;  // side relative to the parent
    std::vector<std::uint8_t> broken_;  // by root
};

}  // namespace tarvelle
