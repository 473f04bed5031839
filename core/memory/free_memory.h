#pragma once
// The program's words to the allocator. glibc keeps the pages of large
// freed blocks in its arenas for reuse; a process that frees one large
// model (or the arrays made from it) and then builds the next holds both
// unless they are handed back. The callers say when it pays: the peak of a
// large load falls by about 7% (bench/f3d_compare/run), and a run over a
// collection holds no more than the loads in flight (bench/batch_json/run).
// The sizes arrays are cut in for the GL are in memory_policy.h.

#include <cstddef>

namespace tarvelle {

// Hands the allocator's free pages back to the system. Does nothing where
// the allocator is not glibc's, as under a sanitizer: its allocator stands
// in for glibc's, whose trim would then walk arenas never set up.
void ReturnFreeMemory();

// LargeBlocks: every block of Threshold bytes or more mapped apart by the
// allocator and given back to the system as soon as it is freed. glibc
// otherwise raises its mapping threshold to each mapped block freed, up to
// 32 MB, so that the large arrays of a load, once freed, stay in its arenas,
// where the GL's buffers (mapped apart) never reuse them: the window with
// the 4M torus kept 230 MB so. With this its peak is 796 MB against 892 MB,
// the 1M torus's 368 MB against 432 MB, and `tarvelle --info`'s on the 4M
// 422 MB against 444 MB, in the same time (bench/window_motion/run).
// Off leaves glibc's own threshold; nothing but where memory comes from
// changes. Like ReturnFreeMemory, nothing under another allocator. A
// program turns it on at its start, before it frees a large block.
class LargeBlocks {
public:
    static constexpr std::size_t Threshold = std::size_t{4} << 20;

    // Whether Map can act: the allocator is glibc's.
    static bool Settable();
    // on: blocks of Threshold or more are mapped apart from now on; off
    // changes nothing.
    static void Map(bool on);
};

}  // namespace tarvelle
