// A display row's chain of pieces.
#include "output/text_row.h"

#include "output/text_segment.h"

void TextRow::Append(TextSegment* piece) {
    *tail = piece;
    // Walks every piece of the hooked chain, so width counts them all and tail ends at the last
    // piece's next field.
    for (TextSegment* p = piece; p; p = p->next) {
        width += p->width;
        tail = &p->next;
    }
}

int TextRow::CharacterCount() const {
    int count = 0;
    for (const TextSegment* p = head; p; p = p->next) {
        count += p->length;
    }
    return count;
}
