// Block storage of the display rows: memory handed out never overlaps, is aligned, and is handed
// out again after a reset.
#include "output/piece_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Span {
    unsigned char* at;
    std::size_t size;
};

// Fills many allocations of mixed sizes, each with its own byte, and checks none was overwritten.
std::vector<Span> FillAndCheck(PieceArena& arena, int count) {
    std::vector<Span> spans;
    for (int i = 0; i < count; ++i) {
        std::size_t size = 1 + static_cast<std::size_t>(i * 37 % 9000);
        auto* at = static_cast<unsigned char*>(arena.Allocate(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % PieceArena::kAlignment, 0u);
        std::memset(at, i & 0xFF, size);
        spans.push_back({at, size});
    }
    for (int i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < spans[static_cast<std::size_t>(i)].size; ++k) {
            if (spans[static_cast<std::size_t>(i)].at[k] != (i & 0xFF)) {
                ADD_FAILURE() << "allocation " << i << " overwritten at byte " << k;
                return spans;
            }
        }
    }
    return spans;
}

TEST(PieceArenaTest, AllocationsSpanningManyBlocksNeverOverlap) {
    PieceArena arena;
    FillAndCheck(arena, 2000);  // about 9 MB: many blocks
}

TEST(PieceArenaTest, ResetHandsOutTheSameMemoryAgain) {
    PieceArena arena;
    std::vector<Span> first = FillAndCheck(arena, 500);
    arena.Reset();
    std::vector<Span> second = FillAndCheck(arena, 500);
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].at, second[i].at) << "allocation " << i;
    }
}

TEST(PieceArenaTest, AllocationLargerThanABlockAndAfterRelease) {
    PieceArena arena;
    std::size_t big = PieceArena::kBlockSize * 2 + 3;
    auto* at = static_cast<unsigned char*>(arena.Allocate(big));
    std::memset(at, 0xAB, big);
    auto* next = static_cast<unsigned char*>(arena.Allocate(16));
    std::memset(next, 0xCD, 16);
    EXPECT_EQ(at[big - 1], 0xAB);
    arena.Release();
    FillAndCheck(arena, 50);
}

}  // namespace
