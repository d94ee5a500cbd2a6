// One piece of text in one pair of colours: a stored segment or a piece of a display row.
#pragma once
#include <wx/colour.h>

#include <cstdint>

class PieceArena;

// The text lives in the same allocation as its header and the colours are packed into 32 bits
// (as wxColour::GetRGBA gives them): the scrollback keeps every line twice, so per-piece overhead
// is what decides its memory use.
struct TextSegment {
    std::uint32_t background;
    std::uint32_t foreground;
    // NUL-terminated, in this header's allocation; a row piece broken by wrapping points past
    // the characters that went to the row above.
    char* text;
    TextSegment* next = nullptr;
    int width;   // sum of the per-byte widths; 0 in stored segments, where it is never used
    int length;  // bytes in text

    // A new segment holding a copy of the first length bytes of text.
    static TextSegment* Create(std::uint32_t background, std::uint32_t foreground, const char* text,
                               int length, int width);
    // A row piece in the arena holding a copy of the first length bytes of text.
    static TextSegment* CreateIn(PieceArena& arena, std::uint32_t background,
                                 std::uint32_t foreground, const char* text, int length, int width);
    // Frees one segment made by Create; its successors are left alone.
    static void Destroy(TextSegment* segment);
    // Frees segment and every segment after it (all made by Create).
    static void DestroyChain(TextSegment* segment);

    static std::uint32_t Pack(const wxColour& colour);
    static wxColour Unpack(std::uint32_t rgba);
    wxColour Background() const { return Unpack(background); }
    wxColour Foreground() const { return Unpack(foreground); }

    TextSegment(const TextSegment&) = delete;
    TextSegment& operator=(const TextSegment&) = delete;

private:
    TextSegment() = default;
    ~TextSegment() = default;
};
