#pragma once
// WeldIndex: finds, among the points stored so far, the first one (lowest
// number) within GeometryTolerance of a query on every axis, in expected
// constant time. This is exactly what a scan of the points in insertion order
// returns, without the quadratic cost of scanning.
//
// Space is cut into cubic cells no smaller than the tolerance. A stored point
// is filed under every cell that its tolerance box touches (usually one, at
// most two per axis), so a query looks in its own cell only. Cells are hashed
// into an open-addressing table that holds point numbers and a 32-bit hash tag;
// candidates are confirmed against the stored coordinates.
//
// Cells start at 2e-3, large enough that most points are filed once.
// Points of one surface are never within tolerance of each other, but they
// can still crowd a cell (a dense point lattice); when a lookup meets too many
// candidates the index asks to be refined, and is rebuilt with cells half as
// large, down to 2.5e-4, which bounds the candidates of any cell.
//
// Cell numbers come from floor(x * (1 / size)), which never decreases as x
// grows: that is what guarantees that a point within tolerance is filed under
// the query's cell, whatever the rounding. Where two neighbouring doubles are
// already farther apart than the tolerance (|x| >= 2^49) a point can only
// equal itself, so the bit pattern serves as the cell number and nothing
// overflows. A point with a NaN or infinite coordinate equals no other point
// (the differences are NaN or infinite), so it is never filed or found.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/containers/chunked_vector.h"
#include "geom/point2d.h"
#include "geom/vector3d.h"
#include "geom/weld/weld_hint.h"

namespace tarvelle {

inline std::array<double, 3> WeldCoords(const Vector3D& p) { return {p.x, p.y, p.z}; }
inline std::array<double, 2> WeldCoords(const Point2D& p) { return {p.x, p.y}; }

template <class Point, std::size_t Axes>
class WeldIndex {
public:
    using Coords = std::array<double, Axes>;

    // What FindAndRemember and Insert work out from p alone at the first
    // cell size; given to them, they skip that work (and the recent answers).
    static WeldHint HintOf(const Coords& p)
    {
        WeldHint hint;
        hint.finite = AllFinite(p);
        if (!hint.finite)
            return hint;
        // Cells never decrease with the coordinate, so a box of one cell
        // lies in the point's own cell.
        Cells lo, hi, cell;
        hint.oneCell = BoxCells(p, BaseInverseCellSize, lo, hi) == 1;
        for (std::size_t a = 0; a < Axes; ++a)
            cell[a] = CellAt(p[a], BaseInverseCellSize);
        hint.tag = static_cast<std::uint32_t>(HashOf(cell));
        return hint;
    }

    // The lowest number among the filed points of `points` within tolerance
    // of p on every axis; -1 when there is none. Reads only: any number of
    // threads may look up at once.
    std::int32_t Find(const ChunkedVector<Point>& points, const Coords& p) const
    {
        int examined = 0;
        return Search(points, p, nullptr, examined);
    }

    // Find for the owner that is filing points: it also remembers the answer
    // for an exact repeat, and notes crowded cells for Refine. hint: HintOf(p)
    // when the caller has it.
    std::int32_t FindAndRemember(const ChunkedVector<Point>& points, const Coords& p,
                                 const WeldHint* hint = nullptr)
    {
        int examined = 0;
        const std::int32_t found = Search(points, p, hint, examined);
        if (found >= 0 && !hint)
            recent_[RecentSlot(p)] = Recent{p, found};
        if (examined > CrowdLimit && level_ < FinestLevel)
            crowded_ = true;
        return found;
    }

    // Files point `number` at p under every cell its tolerance box touches.
    // Numbers must be filed in ascending order. Points with a non-finite
    // coordinate are not filed. hint: HintOf(p) when the caller has it.
    void Insert(const Coords& p, std::int32_t number, const WeldHint* hint = nullptr)
    {
        if (hint && level_ == 0) {
            if (!hint->finite)
                return;
            if (hint->oneCell) {
                Reserve(size_ + 1);
                Place(Slot{static_cast<std::uint32_t>(number), hint->tag});
                return;
            }
        }
        if (!AllFinite(p))
            return;
        Cells lo, hi;
        const std::size_t cells = BoxCells(p, inverseCellSize_, lo, hi);
        Reserve(size_ + cells);
        recent_[RecentSlot(p)] = Recent{p, number};
        ForEachCell(lo, hi, [&](const Cells& cell) {
            Place(Slot{static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(HashOf(cell))});
        });
    }

    // Calls visit(tag) with the tag of each cell, at the first cell size,
    // that Insert files the finite point p under: every point within
    // tolerance of a point q is filed under q's own cell.
    template <class Visit>
    static void ForEachFilingTag(const Coords& p, Visit&& visit)
    {
        Cells lo, hi;
        BoxCells(p, BaseInverseCellSize, lo, hi);
        ForEachCell(lo, hi, [&](const Cells& cell) { visit(static_cast<std::uint32_t>(HashOf(cell))); });
    }

    // True when stored is within tolerance of p on every axis: what every
    // weld compares, here or in a plain scan.
    static bool Within(const Coords& stored, const Coords& p)
    {
        for (std::size_t a = 0; a < Axes; ++a) {
            if (!(std::fabs(p[a] - stored[a]) <= GeometryTolerance))
                return false;
        }
        return true;
    }

    static bool AllFinite(const Coords& p)
    {
        for (double c : p) {
            if (!std::isfinite(c))
                return false;
        }
        return true;
    }

    // True when lookups met crowded cells and the owner should Refine.
    bool Crowded() const { return crowded_; }

    // Forgets every point and halves the cell size; the owner files the
    // points again.
    void Refine()
    {
        if (level_ < FinestLevel)
            ++level_;
        inverseCellSize_ = BaseInverseCellSize * static_cast<double>(1 << level_);
        crowded_ = false;
        Clear();
    }

    // Forgets every point; the table keeps its size for refilling.
    void Clear()
    {
        for (Slot& slot : slots_)
            slot = Slot{};
        size_ = 0;
        std::fill(recent_.begin(), recent_.end(), Recent{});
    }

private:
    using Cells = std::array<std::int64_t, Axes>;

    static constexpr std::uint32_t EmptySlot = 0xFFFFFFFFu;
    // Cells of 2e-3 at level 0, halved at each level down to 2.5e-4, still
    // wider than a tolerance box so that a point touches at most two per axis.
    static constexpr double BaseInverseCellSize = 500.0;
    static constexpr int FinestLevel = 3;
    static constexpr int CrowdLimit = 24;
    // Slightly above the tolerance, so that a point whose rounded difference
    // is within the tolerance is always inside the filed range.
    static constexpr double Margin = GeometryTolerance * 1.001;
    static constexpr double ExactRange = 562949953421312.0;  // 2^49

    struct Slot {
        std::uint32_t number = EmptySlot;
        std::uint32_t tag = 0;
    };

    // Answers for the points met last. Meshes name the same point again and
    // again while its neighbourhood is built, and the answer for a given
    // point never changes while points are only added (a later point has a
    // higher number), so an exact repeat needs no trip to the table.
    struct Recent {
        Coords point{};
        std::int32_t number = -1;
    };

    // Counts in `examined` the candidates of the query's cell that were not
    // within tolerance.
    std::int32_t Search(const ChunkedVector<Point>& points, const Coords& p, const WeldHint* hint,
                        int& examined) const
    {
        if (!(hint ? hint->finite : AllFinite(p)) || slots_.empty())
            return -1;
        // A caller with hints remembers its own repeats (a file welds each of
        // its vertices once), so the recent answers, one more cache miss on
        // a large model, are left to the others; they stay right either way.
        if (!hint) {
            const Recent& recent = recent_[RecentSlot(p)];
            if (recent.number >= 0 && recent.point == p)
                return recent.number;
        }
        std::uint32_t tag = 0;
        if (hint && level_ == 0) {
            tag = hint->tag;
        } else {
            Cells cell;
            for (std::size_t a = 0; a < Axes; ++a)
                cell[a] = CellOf(p[a]);
            tag = static_cast<std::uint32_t>(HashOf(cell));
        }
        // Every point within tolerance is filed under this cell, and filings
        // of one tag lie along the probe run in filing order: the first match
        // is the lowest number.
        for (std::size_t i = tag & mask_;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.number == EmptySlot)
                return -1;
            if (slot.tag != tag)
                continue;
            if (Within(WeldCoords(points[slot.number]), p))
                return static_cast<std::int32_t>(slot.number);
            ++examined;
        }
    }

    std::size_t RecentSlot(const Coords& p) const
    {
        std::uint64_t h = 0;
        for (std::size_t a = 0; a < Axes; ++a)
            h = (h ^ std::bit_cast<std::uint64_t>(p[a] + 0.0)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> (64 - recentBits_));
    }

    std::int64_t CellOf(double x) const { return CellAt(x, inverseCellSize_); }

    // The cells from lo to hi that the tolerance box of p touches; answers
    // how many.
    static std::size_t BoxCells(const Coords& p, double inverseCellSize, Cells& lo, Cells& hi)
    {
        std::size_t cells = 1;
        for (std::size_t a = 0; a < Axes; ++a) {
            lo[a] = CellAt(p[a] - Margin, inverseCellSize);
            hi[a] = CellAt(p[a] + Margin, inverseCellSize);
            cells *= static_cast<std::size_t>(hi[a] - lo[a]) + 1;
        }
        return cells;
    }

    template <class Visit>
    static void ForEachCell(const Cells& lo, const Cells& hi, Visit&& visit)
    {
        Cells cell = lo;
        for (;;) {
            visit(cell);
            std::size_t a = 0;
            for (; a < Axes; ++a) {
                if (cell[a] < hi[a]) {
                    ++cell[a];
                    break;
                }
                cell[a] = lo[a];
            }
            if (a == Axes)
                return;
        }
    }

    static std::int64_t CellAt(double x, double inverseCellSize)
    {
        if (!(std::fabs(x) < ExactRange))
            return std::bit_cast<std::int64_t>(x);
        // floor, exact here: the scaled value is far inside the int64 range.
        const double scaled = x * inverseCellSize;
        const auto truncated = static_cast<std::int64_t>(scaled);
        return static_cast<double>(truncated) > scaled ? truncated - 1 : truncated;
    }

    static std::uint64_t HashOf(const Cells& cell)
    {
        static constexpr std::uint64_t Multipliers[3] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                                         0x165667B19E3779F9ull};
        // Summed, not xored: the products of small cell numbers xor to the
        // same value far too often, and neighbouring cells then share a tag.
        std::uint64_t h = 0;
        for (std::size_t a = 0; a < Axes; ++a)
            h += static_cast<std::uint64_t>(cell[a]) * Multipliers[a];
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }

    void Place(const Slot& slot)
    {
        std::size_t i = slot.tag & mask_;
        while (slots_[i].number != EmptySlot)
            i = (i + 1) & mask_;
        slots_[i] = slot;
        ++size_;
    }

    // Keeps the load at most 0.7 so that probe runs stay short.
    void Reserve(std::size_t filings)
    {
        std::size_t capacity = slots_.size();
        if (filings * 10 <= capacity * 7)
            return;
        if (capacity == 0)
            capacity = 16;
        while (filings * 10 > capacity * 7)
            capacity *= 2;
        // One recent answer per 64 slots, between 16 and 8192: a large mesh
        // revisits a wide band of points, a small surface costs little.
        const int bits = std::clamp(static_cast<int>(std::bit_width(capacity)) - 7, 4, 13);
        std::vector<Recent> recent(std::size_t{1} << bits);
        std::vector<Slot> old(capacity);
        recent_.swap(recent);
        recentBits_ = bits;
        old.swap(slots_);
        const std::size_t oldMask = mask_;
        mask_ = capacity - 1;
        size_ = 0;
        if (old.empty())
            return;
        // Walking every probe run from its start keeps the filings of each
        // tag in filing order, which Find relies on.
        std::size_t start = 0;
        while (old[start].number != EmptySlot)
            ++start;
        for (std::size_t k = 1; k <= old.size(); ++k) {
            const Slot& slot = old[(start + k) & oldMask];
            if (slot.number != EmptySlot)
                Place(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    // Sized with the table.
    std::vector<Recent> recent_;
    int recentBits_ = 0;
    int level_ = 0;
    double inverseCellSize_ = BaseInverseCellSize;
    bool crowded_ = false;
};

}  // namespace tarvelle
