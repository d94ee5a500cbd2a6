// Allocation of text pieces with their characters inline, and the packed colour form.
#include "output/text_segment.h"

#include <cstring>
#include <new>

#include "output/piece_arena.h"

TextSegment* TextSegment::Create(std::uint32_t background, std::uint32_t foreground,
                                 const char* text, int length, int width) {
    if (length < 0) {
        length = 0;
    }
    // The header and the characters share one block: length 5 asks for sizeof(TextSegment) + 6
    // bytes, the extra byte being the NUL. Clamping a negative length to 0 keeps the size sane and
    // still leaves room for the terminator.
    void* memory = ::operator new(sizeof(TextSegment) + static_cast<size_t>(length) + 1);
    auto* segment = new (memory) TextSegment();
    segment->background = background;
    segment->foreground = foreground;
    // segment + 1 is the first byte past the header, which is where the copied characters start.
    segment->text = reinterpret_cast<char*>(segment + 1);
    if (length > 0) {
        std::memcpy(segment->text, text, static_cast<size_t>(length));
    }
    segment->text[length] = '\0';
    segment->next = nullptr;
    segment->width = width;
    segment->length = length;
    return segment;
}

// CreateIn builds headers in arena memory, so the arena's alignment has to be enough for the
// struct's pointers.
static_assert(alignof(TextSegment) <= PieceArena::kAlignment, "pieces live in the arena");

TextSegment* TextSegment::CreateIn(PieceArena& arena, std::uint32_t background,
                                   std::uint32_t foreground, const char* text, int length,
                                   int width) {
    if (length < 0) {
        length = 0;
    }
    // Pieces made here must not go to Destroy or DestroyChain, which release with ::operator
    // delete; they are freed with the arena.
    void* memory = arena.Allocate(sizeof(TextSegment) + static_cast<size_t>(length) + 1);
    auto* segment = new (memory) TextSegment();
    segment->text = reinterpret_cast<char*>(segment + 1);
    if (length > 0) {
        std::memcpy(segment->text, text, static_cast<size_t>(length));
    }
    segment->text[length] = '\0';
    segment->background = background;
    segment->foreground = foreground;
    segment->next = nullptr;
    segment->width = width;
    segment->length = length;
    return segment;
}

void TextSegment::Destroy(TextSegment* segment) {
    if (!segment) {
        return;
    }
    // The object was built with placement new, so its destructor is called by hand and the raw
    // block goes back to ::operator delete, matching Create.
    segment->~TextSegment();
    ::operator delete(segment);
}

void TextSegment::DestroyChain(TextSegment* segment) {
    // Iterative: a chain can be very long and must not recurse.
    while (segment) {
        // next is read before Destroy because the segment's memory is gone afterwards.
        TextSegment* next = segment->next;
        Destroy(segment);
        segment = next;
    }
}

std::uint32_t TextSegment::Pack(const wxColour& colour) {
    // An invalid colour has no channels to read, so it packs as the fixed value below.
    if (!colour.IsOk()) {
        return 0xFF000000u;  // opaque black
    }
    return colour.GetRGBA();
}

// SetRGBA reverses Pack's GetRGBA, so a packed colour comes back with the same four channels.
wxColour TextSegment::Unpack(std::uint32_t rgba) {
    wxColour colour;
    colour.SetRGBA(rgba);
    return colour;
}
