// A display row owns its chain of pieces.
#include "output/text_row.h"

#include "output/text_segment.h"

TextRow::~TextRow() { TextSegment::DestroyChain(head); }

void TextRow::Append(TextSegment* piece) {
    *tail = piece;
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
