#pragma once
// How large arrays are cut for the allocator and the GL: the sizes every
// long array on its way to the GL is made in, beside ReturnFreeMemory
// (free_memory.h), so the program's memory policy is read in one place.

#include <cstddef>

namespace tarvelle {

// Elements in one piece of a long array kept for an upload: 2^21 corners of
// 20 bytes are 40 MB, far past glibc's mmap threshold, so each piece is
// mapped apart and unmapped as soon as it is uploaded (into a buffer of its
// own: the GL fills a buffer when it makes it) and freed; the GL's copy and
// ours never both hold the whole array (bench/window_motion/run: the 4M
// torus's window peak).
inline constexpr std::size_t ArrayPieceElements = std::size_t{1} << 21;

// A frame streamed without keeping buffers (one still picture): triangles
// and lines in one piece (about 1 MB of corners), and the pieces the GL may
// hold unfinished before the next one is made. Larger pieces, or more of
// them ahead, cost memory (the 4M torus: 580 MB at 65,536 and two ahead,
// against 560 MB, the peak of its load) and save no time.
inline constexpr std::size_t StreamPieceTriangles = std::size_t{1} << 14;
inline constexpr std::size_t StreamPieceLines = std::size_t{1} << 14;
inline constexpr std::size_t StreamPiecesAhead = 4;

}  // namespace tarvelle
