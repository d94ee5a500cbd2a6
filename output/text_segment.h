// One piece of text in one pair of colours: a stored segment or a piece of a display row.
#pragma once
#include <wx/colour.h>

struct TextSegment {
    wxColour background;
    wxColour foreground;
    char* text = nullptr;  // owned, NUL-terminated
    TextSegment* next = nullptr;
    int width = 0;

    TextSegment(const wxColour& bg, const wxColour& fg, const char* text, int length, int width);
    ~TextSegment();
    TextSegment(const TextSegment&) = delete;
    TextSegment& operator=(const TextSegment&) = delete;
};
