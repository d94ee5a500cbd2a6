// Block storage for the display rows and their pieces.
#include "output/piece_arena.h"

#include <algorithm>

void* PieceArena::Allocate(std::size_t bytes) {
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes == 0) {
        bytes = kAlignment;
    }
    while (current_ < blocks_.size() && used_ + bytes > blocks_[current_].size) {
        ++current_;
        used_ = 0;
    }
    if (current_ == blocks_.size()) {
        std::size_t size = std::max(kBlockSize, bytes);
        // Plain new[]: the pages are touched only as pieces are written into them.
        blocks_.push_back(Block{std::unique_ptr<char[]>(new char[size]), size});
        used_ = 0;
    }
    char* memory = blocks_[current_].memory.get() + used_;
    used_ += bytes;
    return memory;
}

void PieceArena::Reset() {
    current_ = 0;
    used_ = 0;
}

void PieceArena::Release() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    current_ = 0;
    used_ = 0;
}
