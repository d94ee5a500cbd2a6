// A fixed-capacity text buffer for building short texts on the stack without allocating.
#pragma once

struct BoundedText {
    static constexpr int kCapacity = 8000;

    char data[kCapacity];
    int capacity = kCapacity;
    int length = 0;

    BoundedText() { data[0] = '\0'; }

    // Appends text ("(null)" when text is null); truncates silently once full.
    BoundedText& Append(const char* text);
    // Adds one character while fewer than capacity - 1 are held.
    BoundedText& AppendChar(char c);
};
