#include "core/memory/free_memory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>

namespace tarvelle {
namespace {

constexpr std::size_t BlockSize = LargeBlocks::Threshold + (std::size_t{1} << 20);

// Whether a block of BlockSize allocated now is mapped apart: the bytes the
// allocator holds in mapped blocks grow by it while it is held.
bool NextBlockMapped()
{
    const std::size_t before = mallinfo2().hblkhd;
    void* block = std::malloc(BlockSize);
    if (block == nullptr)
        return false;
    // Written through, so that the allocation is not left out.
    static_cast<volatile char*>(block)[0] = 1;
    const bool mapped = mallinfo2().hblkhd >= before + BlockSize;
    std::free(block);
    return mapped;
}

// Off and on in one test, in that order: on cannot be undone in a process.
TEST(LargeBlocks, OffAFreedBlockMovesGlibcsThresholdOnTheBlocksStayMapped)
{
    if (!LargeBlocks::Settable())
        GTEST_SKIP() << "the allocator is not glibc's";
    LargeBlocks::Map(false);
    // The first may be mapped; once it is freed, glibc takes its size as the
    // threshold and the next comes from an arena.
    NextBlockMapped();
    EXPECT_FALSE(NextBlockMapped());

    LargeBlocks::Map(true);
    // What the arena holds free is still handed out first.
    ReturnFreeMemory();
    EXPECT_TRUE(NextBlockMapped());
    EXPECT_TRUE(NextBlockMapped());
}

}  // namespace
}  // namespace tarvelle
