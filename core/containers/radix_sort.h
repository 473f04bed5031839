#pragma once
// Sorting of records by unsigned integer keys in linear time: least significant digit
// first, in as few passes of at most 11 bits as the used key width needs
// (2048 buckets keep the scattered writes cache-friendly), skipping passes
// whose digit is the same in every key. Stable: equal keys keep their order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelle {

// Sorts records by KeyOf(record), of which only the low `bits` bits may be
// set.
template <class Record, class KeyOf>
void RadixSortBy(std::vector<Record>& records, int bits, KeyOf keyOf)
{
    const std::size_t n = records.size();
    if (n < 2 || bits <= 0)
        return;
    if (n < 256) {
        std::stable_sort(records.begin(), records.end(),
                         [&](const Record& a, const Record& b) { return keyOf(a) < keyOf(b); });
        return;
    }
    const int passes = (bits + 10) / 11;
    const int digitBits = (bits + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << digitBits;
    const std::uint64_t mask = buckets - 1;
    std::vector<std::size_t> counts(buckets * static_cast<std::size_t>(passes), 0);
    for (const Record& record : records) {
        const std::uint64_t key = keyOf(record);
        for (int pass = 0; pass < passes; ++pass)
            ++counts[static_cast<std::size_t>(pass) * buckets + ((key >> (pass * digitBits)) & mask)];
    }
    std::vector<Record> buffer(n);
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digitBits;
        std::size_t* next = counts.data() + static_cast<std::size_t>(pass) * buckets;
        if (next[(keyOf(records[0]) >> shift) & mask] == n)
            continue;
        std::size_t offset = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            const std::size_t count = next[b];
            next[b] = offset;
            offset += count;
        }
        for (const Record& record : records)
            buffer[next[(keyOf(record) >> shift) & mask]++] = record;
        records.swap(buffer);
    }
}

}  // namespace tarvelle
