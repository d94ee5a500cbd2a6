// A fixed-capacity text buffer: appends never write past the buffer, they stop silently.
#include "core/bounded_text.h"

BoundedText& BoundedText::Append(const char* text) {
    if (text == nullptr) text = "(null)";
    while (length < capacity) {
        data[length] = *text;
        if (*text == '\0') break;
        ++length;
        ++text;
    }
    // A full buffer gives up its last character to the terminator, so it always reads as text.
    if (length == capacity) data[capacity - 1] = '\0';
    return *this;
}

BoundedText& BoundedText::AppendChar(char c) {
    if (length < capacity - 1) {
        data[length] = c;
        ++length;
        data[length] = '\0';
    }
    return *this;
}
