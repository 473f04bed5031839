#pragma once
// WeldHint: what a weld index's search and filing of a point work out from
// its coordinates alone at the first cell size (WeldIndex::HintOf). A caller
// that has its points before it welds them (a file read on two threads)
// works them out ahead, on the thread that has time to spare.

#include <cstdint>

namespace tarvelle {

struct WeldHint {
    std::uint32_t tag = 0;  // the hash of the point's cell
    bool finite = false;
    bool oneCell = false;  // the tolerance box lies in that cell alone
};

}  // namespace tarvelle
