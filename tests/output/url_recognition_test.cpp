// Which characters belong to a web address and which words are taken for one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output/output_text.h"

namespace {

TEST(UrlRecognitionTest, LinkCharactersArePrintableAsciiExceptFive) {
    for (int c = 0; c < 256; ++c) {
        bool expected = c >= 0x21 && c <= 0x7E && std::strchr("!\"',`", c) == nullptr;
        EXPECT_EQ(OutputText::IsUrlChar(static_cast<unsigned char>(c)), expected) << "byte " << c;
    }
    // Brackets and the usual address punctuation are link characters.
    for (char c : std::string("()[]<>{}.:/?&=#%@~_-+;*$")) {
        EXPECT_TRUE(OutputText::IsUrlChar(static_cast<unsigned char>(c))) << c;
    }
}

TEST(UrlRecognitionTest, WordsTakenForLinks) {
    const struct {
        const char* word;
        bool link;
    } cases[] = {
        // Any of the four prefixes makes a link, whatever follows.
        {"http://x", true},
        {"https://example.com:8080/", true},
        {"ftp://files", true},
        {"www.foo", true},
        {"www.", true},
        {"WWW.EXAMPLE.COM", false},  // the prefixes are case-sensitive
        {"Http://example.com", false},
        {"http:/example.com", false},  // ':' not followed by a digit
        {"htt", false},
        // Without a prefix: a dot, two to four lowercase letters, then the end or '/'.
        {"example.com", true},
        {"example.co", true},
        {"example.info", true},
        {"example.c", false},
        {"example.museum", false},  // five or more letters: no backtracking to four
        {"example.com/path/page.html", true},
        {"example.com/", true},
        {"a.b.co.uk", true},  // every dot is tried on its own
        {"example.com.", false},
        {"example.COM", false},
        {"EXAMPLE.COM", false},
        {"example.c0m", false},
        {"example.com)", false},  // a bracket after a bare host name
        {"example.com?q=1", false},
        {"example.com/?q=1", true},
        // A ':' must be followed by a digit, and a port right after the host still fails.
        {"example.com:8080", false},
        {"example.com:8080/x", false},
        {"host:80/example.com", true},
        {"example.com/a:b", false},
        {"example.com/a:", false},
        {"example.com/a:1", true},
        {"", false},
        {".", false},
        {"plain", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputText::IsUrl(c.word), c.link) << "\"" << c.word << "\"";
    }
}

}  // namespace
