// The display row table, grown chunk by chunk.
#include "output/row_table.h"

#include <algorithm>

RowTable::RowTable(int chunk_entries) : chunk_entries_(chunk_entries) {}

void RowTable::Grow() {
    // Value-initialised: every new entry starts empty.
    chunks_.push_back(std::make_unique<TextRow*[]>(static_cast<std::size_t>(chunk_entries_)));
}

void RowTable::EmptyFirst(int count) {
    count = std::min(count, capacity());
    for (std::size_t chunk = 0; count > 0; ++chunk) {
        const int n = std::min(count, chunk_entries_);
        std::fill(chunks_[chunk].get(), chunks_[chunk].get() + n, nullptr);
        count -= n;
    }
}

void RowTable::Release() { chunks_.clear(); }
