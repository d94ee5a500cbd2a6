// Word matching and bounded copying over byte strings. Only ASCII letters fold; bytes from 128 up
// compare as they are. A word ends at the terminator, a blank, a tab or a line feed.
#include "core/string_utils.h"

#include <climits>

namespace {

// Words longer than this never match; it bounds the scan of a text without a terminator nearby.
constexpr int kMaxWordScan = 400;

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWord(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\n'; }

bool IsGap(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

int word_abbrev_match(const char* text, const char* keyword, int minimum) {
    if (text == nullptr || keyword == nullptr) return 0;
    // An empty text has no character after its terminator to look at.
    if (text[0] == '\0') return 0;
    if (FoldAscii(text[0]) != FoldAscii(keyword[0])) return 0;
    for (int i = 1; i < kMaxWordScan; ++i) {
        if (EndsWord(text[i])) return i >= minimum ? i : 0;
        // Stops at the keyword's terminator too: a longer word differs there.
        if (FoldAscii(text[i]) != FoldAscii(keyword[i])) return 0;
    }
    return 0;
}

int word_equals(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return 0;
    for (int i = 0; i < kMaxWordScan; ++i) {
        char ca = EndsWord(a[i]) ? '\0' : FoldAscii(a[i]);
        char cb = EndsWord(b[i]) ? '\0' : FoldAscii(b[i]);
        if (ca != cb) return 0;
        if (cb == '\0') return 1;
    }
    return 0;
}

const char* next_word(const char* text) {
    if (text == nullptr) return nullptr;
    while (IsGap(*text)) ++text;
    if (*text == '\0') return nullptr;
    while (!EndsWord(*text)) ++text;
    while (IsGap(*text)) ++text;
    return *text == '\0' ? nullptr : text;
}

void copy_bounded(char* destination, const char* source, int size) {
    // A destination of no size has no room even for the terminator.
    if (destination == nullptr || size <= 0) return;
    int copied = 0;
    if (source != nullptr) {
        while (copied < size - 1 && source[copied] != '\0') {
            destination[copied] = source[copied];
            ++copied;
        }
    }
    destination[copied] = '\0';
}

int parse_int_clamped(const char* text) {
    if (text == nullptr) return 0;
    // The same white space that atoi skips.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Magnitude grows only up to one past INT_MAX, so it can neither overflow nor lose the clamp.
    long long magnitude = 0;
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    while (*text >= '0' && *text <= '9') {
        if (magnitude < limit) magnitude = magnitude * 10 + (*text - '0');
        ++text;
    }
    if (magnitude > limit) magnitude = limit;
    if (negative) return static_cast<int>(-magnitude);  // -limit is INT_MIN itself
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}
