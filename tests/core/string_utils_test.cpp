// Word matching, bounded copying and clamped integer reading.
#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct AbbrevCase {
    const char* name;
    const char* text;
    const char* keyword;
    int minimum;
    int expected;
};

// Each row's expected value is the matched length. The first word of text must be a case-folded
// prefix of keyword and at least minimum characters long, or the result is 0. A word longer than
// keyword gives 0, and so does an empty word, as with a leading blank or empty text. Tab and line
// feed end the word; carriage return does not, so "log\r" is a four-character word that "login"
// does not start with. Example: "//h" against "//help" with minimum 3 returns 3, while "//"
// returns 0.
TEST(WordAbbrevMatch, Table) {
    const AbbrevCase cases[] = {
        {"prefix", "con", "connect", 0, 3},
        {"prefix_then_more_words", "con job", "connect", 0, 3},
        {"longer_than_keyword", "connects", "connect", 0, 0},
        {"first_char_differs", "x", "connect", 0, 0},
        {"single_char_min_zero", "c", "connect", 0, 1},
        {"whole_keyword", "connect", "connect", 0, 7},
        {"case_folded", "CONNECT", "connect", 0, 7},
        {"mixed_case_keyword", "//HELP", "//help", 3, 6},
        {"below_minimum", "//", "//help", 3, 0},
        {"at_minimum", "//h", "//help", 3, 3},
        {"minimum_is_whole_keyword", "//qui", "//quit", 6, 0},
        {"minimum_whole_with_args", "//quit now", "//quit", 6, 6},
        {"ends_at_tab", "log\tx", "login", 2, 3},
        {"ends_at_line_feed", "log\n", "login", 2, 3},
        {"carriage_return_is_part_of_word", "log\r", "login", 2, 0},
        {"leading_blank", " connect", "connect", 0, 0},
        {"empty_text", "", "connect", 0, 0},
        {"empty_text_empty_keyword", "", "", 0, 0},
        {"high_bytes_not_folded", "\xC4x", "\xE4x", 0, 0},
        {"high_bytes_equal", "\xC4x", "\xC4xy", 0, 2},
    };
    for (const auto& c : cases) {
        // The row name goes into the failure message, so a broken row is named rather than only
        // counted.
        EXPECT_EQ(word_abbrev_match(c.text, c.keyword, c.minimum), c.expected) << c.name;
    }
    // A null text or a null keyword returns 0 instead of being read.
    EXPECT_EQ(word_abbrev_match(nullptr, "connect", 0), 0);
    EXPECT_EQ(word_abbrev_match("con", nullptr, 0), 0);
}

// The word length is capped independently of the keyword. The keyword is 500 long, so 399 'a' is
// still a valid prefix and returns 399, but 400 'a' returns 0.
TEST(WordAbbrevMatch, WordOfFourHundredCharactersNeverMatches) {
    std::string keyword(500, 'a');
    EXPECT_EQ(word_abbrev_match(std::string(399, 'a').c_str(), keyword.c_str(), 0), 399);
    EXPECT_EQ(word_abbrev_match(std::string(400, 'a').c_str(), keyword.c_str(), 0), 0);
}

// word_equals returns 1 when the first words of a and b are equal under ASCII case folding, else
// 0. Two words that are both empty, as with " a" and " b" or two empty strings, are equal.
TEST(WordEquals, Table) {
    const struct {
        const char* name;
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"first_words_equal_ignoring_case", "ON 12", "on", 1},
        {"longer_word", "onx", "on", 0},
        {"shorter_word", "o", "on", 0},
        {"tab_ends_word", "on\tx", "ON\ny", 1},
        {"carriage_return_does_not_end", "on\r", "on", 0},
        {"both_start_with_blank", " a", " b", 1},
        {"both_empty", "", "", 1},
        {"high_bytes_not_folded", "\xC4", "\xE4", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(word_equals(c.a, c.b), c.expected) << c.name;
    EXPECT_EQ(word_equals(nullptr, "on"), 0);
    EXPECT_EQ(word_equals("on", nullptr), 0);
    // The same 400-character cap as in word_abbrev_match: a word compared with itself still yields
    // 0.
    std::string long_word(400, 'z');
    EXPECT_EQ(word_equals(long_word.c_str(), long_word.c_str()), 0);
}

// Both matchers fold through one rule. Every letter matches its other case, in either argument,
// at the first position and after it. Bytes that lie 0x20 apart as the two cases of a letter do,
// or that would meet under a fold dropping the top bit, stay apart.
TEST(WordFolding, OnlyAsciiLettersFold) {
    // One byte pair and whether the two bytes are expected to count as the same letter.
    struct Pair {
        std::string name;
        char a;
        char b;
        bool folds;
    };
    std::vector<Pair> pairs = {
        {"at_sign_and_backquote", '@', '`', false},
        {"brackets_and_braces", '[', '{', false},
        {"latin1_capital_and_small_a_acute", '\xC1', '\xE1', false},
        {"latin1_capital_and_small_u_acute", '\xDA', '\xFA', false},
        {"latin1_small_a_acute_and_ascii_a", '\xE1', 'a', false},
        {"latin1_capital_a_acute_and_ascii_a", '\xC1', 'A', false},
    };
    // Adds all 26 ASCII capital and small letter pairs, the only pairs expected to fold.
    for (char upper = 'A'; upper <= 'Z'; ++upper) {
        pairs.push_back({std::string(1, upper), upper, static_cast<char>(upper - 'A' + 'a'), true});
    }
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        // Two-byte strings, so folding is checked at the first position and at a later one.
        const std::string a(2, p.a);
        const std::string b(2, p.b);
        // Each pair is tried with both byte orders, in both matchers.
        EXPECT_EQ(word_abbrev_match(a.c_str(), b.c_str(), 0), p.folds ? 2 : 0);
        EXPECT_EQ(word_abbrev_match(b.c_str(), a.c_str(), 0), p.folds ? 2 : 0);
        EXPECT_EQ(word_equals(a.c_str(), b.c_str()), p.folds ? 1 : 0);
        EXPECT_EQ(word_equals(b.c_str(), a.c_str()), p.folds ? 1 : 0);
    }
}

// next_word skips leading blanks, the first word and the blanks after it, and points at the second
// word. It returns null when nothing follows. Example: in "  one   two three", "one" covers
// offsets 2 to 4 and blanks cover 5 to 7, so the result is text + 8.
TEST(NextWord, Table) {
    const struct {
        const char* name;
        const char* text;
        // Offset into text where the second word is expected to start.
        int expected_offset;  // -1: no second word
    } cases[] = {
        {"blanks_around", "  one   two three", 8},
        {"trailing_blanks_only", "one   ", -1},
        {"single_word", "one", -1},
        {"empty", "", -1},
        {"only_blanks", " \t\n ", -1},
        {"tab_and_line_feed_separate", "a\t\nb", 3},
        {"carriage_return_inside_word", "a\rb c", 4},
    };
    for (const auto& c : cases) {
        const char* found = next_word(c.text);
        if (c.expected_offset < 0) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            EXPECT_EQ(found, c.text + c.expected_offset) << c.name;
        }
    }
    EXPECT_EQ(next_word(nullptr), nullptr);
}

// copy_bounded's size counts the terminator, so at most size - 1 bytes are copied and the result
// is always terminated when size is positive.
TEST(CopyBounded, CutsAndAlwaysTerminates) {
    const std::string forty(40, 'k');
    char destination[48];
    // Prefilling with 'x' makes a missing terminator or an overrun visible.
    memset(destination, 'x', sizeof destination);
    // 40 bytes into a size of 33 leaves 32 'k' and a terminator.
    copy_bounded(destination, forty.c_str(), 33);
    EXPECT_EQ(std::string(destination), std::string(32, 'k'));

    copy_bounded(destination, "short", 33);
    EXPECT_STREQ(destination, "short");

    // A null source gives an empty string.
    copy_bounded(destination, nullptr, 33);
    EXPECT_STREQ(destination, "");

    memset(destination, 'x', sizeof destination);
    // Size 1 leaves room only for the terminator, and byte 1 keeps its 'x'.
    copy_bounded(destination, "abc", 1);
    EXPECT_EQ(destination[0], '\0');
    EXPECT_EQ(destination[1], 'x');

    // No room at all: nothing may be written, not even the terminator.
    memset(destination, 'x', sizeof destination);
    copy_bounded(destination, "abc", 0);
    copy_bounded(destination, "abc", -5);
    EXPECT_EQ(destination[0], 'x');
}

// parse_int_clamped skips leading C white space and takes at most one sign, then digits up to the
// first non-digit. Values beyond the int range saturate to INT_MIN or INT_MAX. Input with no digit
// right after the optional sign gives 0, so "--5" and "- 5" return 0.
TEST(ParseIntClamped, Table) {
    const struct {
        const char* name;
        const char* text;
        int expected;
    } cases[] = {
        {"plain", "42", 42},
        {"negative", "-17", -17},
        {"plus_sign", "+8", 8},
        {"leading_white_space", " \t\n\v\f\r99", 99},
        {"stops_at_other_char", "12ab34", 12},
        {"stops_at_blank", "100 200", 100},
        {"empty", "", 0},
        {"no_digits", "abc", 0},
        {"sign_only", "-", 0},
        {"double_sign", "--5", 0},
        {"blank_after_sign", "- 5", 0},
        {"leading_zeros", "0000123", 123},
        {"int_max", "2147483647", INT_MAX},
        {"int_min", "-2147483648", INT_MIN},
        {"one_past_max", "2147483648", INT_MAX},
        {"one_past_min", "-2147483649", INT_MIN},
        {"far_too_big", "99999999999999999999999999", INT_MAX},
        {"far_too_small", "-99999999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_int_clamped(c.text), c.expected) << c.name;
    // A null string reads as 0.
    EXPECT_EQ(parse_int_clamped(nullptr), 0);
}

}  // namespace
