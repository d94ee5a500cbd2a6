// One display row: a chain of pieces cut from the stored segments.
#pragma once

struct TextSegment;

struct TextRow {
    TextSegment* head = nullptr;
    TextSegment** tail = &head;
    int ends_line = 0;

    TextRow() = default;
    ~TextRow();  // frees its pieces
    TextRow(const TextRow&) = delete;
    TextRow& operator=(const TextRow&) = delete;
};
