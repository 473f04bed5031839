#pragma once
// The program's one word to the allocator. glibc keeps the pages of large
// freed blocks in its arenas for reuse; a process that frees one large
// model (or the arrays made from it) and then builds the next holds both
// unless they are handed back. The callers say when it pays: the peak of a
// large load falls by about 7% (bench/f3d_compare/run), and a run over a
// collection holds no more than the loads in flight (bench/batch_json/run).
// The sizes arrays are cut in for the GL are in memory_policy.h.

namespace tarvelle {

// Hands the allocator's free pages back to the system. Does nothing where
// the allocator is not glibc's, as under a sanitizer: its allocator stands
// in for glibc's, whose trim would then walk arenas never set up.
void ReturnFreeMemory();

}  // namespace tarvelle
