#pragma once
// UsedMaterialIndex: answers whether a surface's list of used materials
// already holds a material. A short list is scanned; past ScanLimit entries
// a hash set, brought up to date with the list's new entries, answers in
// constant time, so a surface that changes among many materials does not pay
// a scan of them all per change (bench/big_inputs.cpp, BM_MaterialsOfOneSurface:
// 200,000 materials in one surface, 34 s by scans).

#include <cstddef>
#include <unordered_set>

#include "core/containers/indexed_list.h"

namespace tarvelle {

struct Material;

class UsedMaterialIndex {
public:
    static constexpr int ScanLimit = 16;

    // indexed false: every answer is a scan, as a check of the set.
    UsedMaterialIndex() = default;
    explicit UsedMaterialIndex(bool indexed) : indexed_(indexed) {}

    // Whether list holds material. The index follows one list, to which
    // entries are only ever appended.
    bool Lists(IndexedList<Material*>& list, Material* material);

    static bool Scan(const IndexedList<Material*>& list, const Material* material);

private:
    bool indexed_ = true;
    int filed_ = 0;  // the list's entries already in the set
    std::unordered_set<const Material*> set_;
};

}  // namespace tarvelle
