// The output text's table of display rows by index: empty entries in fixed chunks that never move,
// so that growing it costs the same however long the scrollback already is.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

struct TextRow;

class RowTable {
public:
    // Entries per chunk: the table grows by this many at a time.
    explicit RowTable(int chunk_entries);
    RowTable(const RowTable&) = delete;
    RowTable& operator=(const RowTable&) = delete;

    int capacity() const { return static_cast<int>(chunks_.size()) * chunk_entries_; }
    // Adds one chunk of empty entries. The entries already there stay where they are: one table
    // copied whole into a larger one would make the tick that grows it cost more the longer the
    // scrollback, and touch all that fresh memory at once.
    void Grow();
    // index must be below capacity(). An entry's address holds for the life of the table.
    TextRow*& operator[](int index) { return chunks_[Chunk(index)][Offset(index)]; }
    TextRow* operator[](int index) const { return chunks_[Chunk(index)][Offset(index)]; }
    // Empties the first count entries (count is clamped to the capacity); the capacity stays.
    void EmptyFirst(int count);
    // Drops every chunk; the capacity becomes 0.
    void Release();

private:
    std::size_t Chunk(int index) const { return static_cast<std::size_t>(index / chunk_entries_); }
    std::size_t Offset(int index) const { return static_cast<std::size_t>(index % chunk_entries_); }

    int chunk_entries_;
    // Only this directory moves when the table grows: one pointer per chunk.
    std::vector<std::unique_ptr<TextRow*[]>> chunks_;
};
