// Word matching and bounded copying over byte strings.
#pragma once

int word_abbrev_match(const char* text, const char* keyword, int minimum);
int word_equals(const char* a, const char* b);
// Position of the second word of text, or null when there is none.
const char* next_word(const char* text);
void copy_bounded(char* destination, const char* source, int size);
// Reads an integer the way atoi does (blanks, optional sign, digits), clamped to the 32-bit range
// instead of overflowing.
int parse_int_clamped(const char* text);
