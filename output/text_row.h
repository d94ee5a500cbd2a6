// One display row: a chain of pieces cut from the stored segments. Rows and their pieces live in
// the text area's arena and are freed with it, all at once.
#pragma once

struct TextSegment;

struct TextRow {
    TextSegment* head = nullptr;
    TextSegment** tail = &head;  // where the next piece is hooked in
    int ends_line = 0;
    // Sum of the pieces' widths, kept up to date so that adding a piece needs no walk over the
    // row. 64 bits: a row that cannot be wrapped (window narrower than one character) grows
    // without limit until the next newline.
    long long width = 0;

    TextRow() = default;
    ~TextRow() = default;  // the pieces belong to the arena
    TextRow(const TextRow&) = delete;
    TextRow& operator=(const TextRow&) = delete;

    // Hooks piece (and any pieces chained after it) in at the end of the row.
    void Append(TextSegment* piece);
    int CharacterCount() const;
};
