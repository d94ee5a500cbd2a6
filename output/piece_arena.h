// Storage for the display rows and their pieces. Rows are only ever freed all together (a rebuild
// or a clear), so they are handed out by bumping a pointer through large blocks and released in
// one step: a rebuild of a long scrollback then costs no allocator work per piece.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class PieceArena {
public:
    // Large enough that a piece of the longest text (7999 bytes) always fits in one block.
    static constexpr std::size_t kBlockSize = 256 * 1024;
    // Every allocation starts on this boundary: enough for rows and pieces (pointers and 64-bit
    // ints), and no more, since the padding is paid on every piece.
    static constexpr std::size_t kAlignment = alignof(void*);

    PieceArena() = default;
    PieceArena(const PieceArena&) = delete;
    PieceArena& operator=(const PieceArena&) = delete;

    // Uninitialised memory for an object of `bytes` bytes, aligned to kAlignment.
    void* Allocate(std::size_t bytes);
    // Everything handed out is dead; the blocks are kept and filled again from the first.
    void Reset();
    // Everything handed out is dead and the blocks go back to the system.
    void Release();

private:
    struct Block {
        std::unique_ptr<char[]> memory;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::size_t current_ = 0;  // block being filled
    std::size_t used_ = 0;     // bytes handed out from it
};
