// The map tag body: a slide letter and five sections of grid codes, read into the 23 by 23 grid.
#include "automap/map_body_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a run of n copies of c; blank_links uses it with '@', whose code is 0.
std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// Distinct, recognisable values for every position of a complete body.
int link_value(int line, int i) { return (line * 11 + i) % 32; }
int horizontal_value(int line, int i) { return (line * 12 + i + 7) % 32; }
// Low and high values go up to 63 because sections 3 and 4 carry six-bit codes, while the other
// sections stay below 32.
int low_value(int line, int i) { return (line * 12 + i) % 64; }
int high_value(int line, int i) { return (line * 12 + i + 5) % 64; }
int room_word(int line, int i, int word) { return (line * 11 + i + word * 3) % 32; }

// A grid code is its value plus 64, so value 0 is '@' and value 1 is 'A'. Values up to 63 stay at
// or below 127, so the byte stays non-negative.
char code(int value) { return static_cast<char>(64 + value); }

// Section sizes follow the grid: 12 lines of 11 vertical links, 11 lines of 12 horizontal links,
// 12 lines each of 12 low and 12 high codes, then 11 lines of 11 four-code room groups.
std::string complete_body(char slide) {
    std::string body(1, slide);
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < 11; ++i) body += code(link_value(k, i));
        body += '\n';
    }
    for (int k = 0; k < 11; ++k) {
        for (int i = 0; i < 12; ++i) body += code(horizontal_value(k, i));
        body += '\n';
    }
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < 12; ++i) body += code(low_value(k, i));
        body += '\n';
    }
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < 12; ++i) body += code(high_value(k, i));
        body += '\n';
    }
    for (int k = 0; k < 11; ++k) {
        for (int i = 0; i < 11; ++i) {
            for (int w = 0; w < 4; ++w) body += code(room_word(k, i, w));
        }
        body += '\n';
    }
    return body;
}

// Sections 1-4 as empty-valued lines of '@' (code 0), so a test can put its own fifth section or
// its own line somewhere without writing everything.
std::string blank_links() {
    std::string body;
    for (int k = 0; k < 12; ++k) body += repeat('@', 11) + "\n";
    for (int k = 0; k < 11; ++k) body += repeat('@', 12) + "\n";
    // Twenty-four lines cover sections 3 and 4, which both hold 12 lines of 12 codes.
    for (int k = 0; k < 24; ++k) body += repeat('@', 12) + "\n";
    return body;
}

// Puts 9 in every field, so any cell the parser skips or fails to clear shows up in a comparison.
void fill_garbage(MapGrid& grid) {
    for (auto& column : grid)
        for (auto& cell : column) cell = MapCell{9, 9, 9, 9, 9};
}

// Compares all five fields, so a stray link value in a room cell or a stray room word in a link
// cell fails the test.
bool same(const MapCell& a, const MapCell& b) {
    return a.terrain == b.terrain && a.flags == b.flags && a.room == b.room && a.extra == b.extra &&
           a.link == b.link;
}

TEST(MapBodyParser, CompleteBodyFillsEveryCellOfItsKind) {
    std::string body = complete_body('C');
    MapGrid grid;
    fill_garbage(grid);
    // The parser's return value is the slide letter, the first byte of the body.
    EXPECT_EQ('C', parse_map_body(body.c_str(), static_cast<int>(body.size()), grid));

    MapGrid expected;
    for (int k = 0; k < 12; ++k)
        for (int i = 0; i < 11; ++i) expected[2 * i + 1][2 * k].link = link_value(k, i);
    for (int k = 0; k < 11; ++k)
        for (int i = 0; i < 12; ++i) expected[2 * i][2 * k + 1].link = horizontal_value(k, i);
    for (int k = 0; k < 12; ++k)
        for (int i = 0; i < 12; ++i)
            expected[2 * i][2 * k].link = low_value(k, i) | (high_value(k, i) << 16);
    for (int k = 0; k < 11; ++k)
        for (int i = 0; i < 11; ++i) {
            MapCell& cell = expected[2 * i + 1][2 * k + 1];
            cell.terrain = room_word(k, i, 0);
            cell.flags = room_word(k, i, 1);
            cell.room = room_word(k, i, 2);
            cell.extra = room_word(k, i, 3);
        }
    // Between them the five sections reach every one of the 23 by 23 cells, so every cell is
    // compared. This includes room cells, whose link must be 0 again after fill_garbage.
    for (int x = 0; x < MAP_GRID_SIZE; ++x)
        for (int y = 0; y < MAP_GRID_SIZE; ++y)
            EXPECT_TRUE(same(expected[x][y], grid[x][y])) << "cell " << x << "," << y;
}

// Cases that change one line of section 1 (vertical links, rows 0, 2, ...). Each row of
// `row0` and `row2` is the expected link codes of columns 1, 3, ..., 21 of rows 0 and 2.
struct LineCase {
    const char* name;
    std::string body;  // after the slide letter
    std::vector<int> row0;
    std::vector<int> row2;
};

std::vector<int> codes(const char* text) {
    std::vector<int> values;
    // The byte is read as signed before 64 is subtracted, so 0xff gives -1 - 64 = -65. resize pads
    // a short text with zeros or cuts it to eleven values.
    for (const char* p = text; *p; ++p) values.push_back(static_cast<signed char>(*p) - 64);
    values.resize(11, 0);
    return values;
}

TEST(MapBodyParser, LinesOfSectionOne) {
    const LineCase cases[] = {
        {"exact line", "ABCDEFGHIJK\nKJIHGFEDCBA\n", codes("ABCDEFGHIJK"), codes("KJIHGFEDCBA")},
        {"long line keeps its first eleven", "ABCDEFGHIJKLMN\nB\n", codes("ABCDEFGHIJK"),
         codes("B")},
        {"short line leaves the rest zero", "ABCDE\nB\n", codes("ABCDE"), codes("B")},
        {"empty lines do not count as rows", "A\n\n\nB\n", codes("A"), codes("B")},
        {"leading empty line is an empty row", "\nA\nB\n", codes(""), codes("A")},
        {"carriage return is a value", "A\r\nB\n", codes("A\r"), codes("B")},
        {"bytes above 127 are negative",
         "\x80\xff\xc0\nB",
         {-192, -65, -128, 0, 0, 0, 0, 0, 0, 0, 0},
         codes("B")},
        {"body ends inside a line", "AB", codes("AB"), codes("")},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // "Z" is only the slide letter, so section 1 starts with the case's first byte.
        std::string body = "Z" + c.body;
        MapGrid grid;
        parse_map_body(body.c_str(), static_cast<int>(body.size()), grid);
        for (int i = 0; i < 11; ++i) {
            // Row 0 is the first line of section 1, and row 2 is its second line.
            EXPECT_EQ(c.row0[i], grid[2 * i + 1][0].link) << "row 0 value " << i;
            EXPECT_EQ(c.row2[i], grid[2 * i + 1][2].link) << "row 2 value " << i;
        }
    }
}

TEST(MapBodyParser, EndsOfTheBody) {
    MapGrid grid;
    fill_garbage(grid);
    EXPECT_EQ(0, parse_map_body("", 0, grid));
    EXPECT_EQ(0, grid[11][11].room) << "the grid is cleared even for an empty body";
    // A null body with a positive length also returns 0.
    EXPECT_EQ(0, parse_map_body(nullptr, 10, grid));

    fill_garbage(grid);
    // With length -1 the slide letter still comes back, and every cell is left equal to a default
    // MapCell.
    EXPECT_EQ('A', parse_map_body("A", -1, grid));
    for (auto& column : grid)
        for (auto& cell : column) ASSERT_TRUE(same(MapCell{}, cell));

    // A NUL ends the parse even when the given length goes on.
    const char with_nul[] = "DAB\0CD\n";
    // The array holds 7 bytes before its terminator. After slide 'D', 'A' and 'B' give 1 and 2,
    // and the NUL stops the parse before "CD".
    EXPECT_EQ('D', parse_map_body(with_nul, sizeof with_nul - 1, grid));
    EXPECT_EQ(1, grid[1][0].link);
    EXPECT_EQ(2, grid[3][0].link);
    EXPECT_EQ(0, grid[5][0].link);
    EXPECT_EQ(0, grid[1][2].link);

    // The length ends it too: nothing past it is read.
    EXPECT_EQ('D', parse_map_body("DABCD", 3, grid));
    EXPECT_EQ(2, grid[3][0].link);
    EXPECT_EQ(0, grid[5][0].link);
}

TEST(MapBodyParser, SectionsTwoToFour) {
    std::string body = "H";
    for (int k = 0; k < 12; ++k) body += "@\n";  // section 1: twelve rows of one value
    body += "AB\n";                              // section 2, row 1
    for (int k = 1; k < 11; ++k) body += "@\n";
    // Byte 0xc5 read as signed is -59, and -59 - 64 = -123. Masked to six bits, -123 & 63 is 5.
    body += "E\xc5\n";  // section 3, row 0: low codes 5 and (-123 & 63)
    for (int k = 1; k < 12; ++k) body += "@\n";
    // This line makes grid[0][0] hold 5 | (4 << 16), combining the section 3 and section 4 codes.
    body += "DC\n";  // section 4, row 0: high codes 4 and 3
    MapGrid grid;
    parse_map_body(body.c_str(), static_cast<int>(body.size()), grid);
    EXPECT_EQ(1, grid[0][1].link);
    EXPECT_EQ(2, grid[2][1].link);
    EXPECT_EQ(5 | (4 << 16), grid[0][0].link);
    EXPECT_EQ(((0xc5 - 256 - 64) & 63) | (3 << 16), grid[2][0].link);
    // The third position of each line was never given, so it stays 0.
    EXPECT_EQ(0, grid[4][0].link);
}

TEST(MapBodyParser, RoomGroups) {
    struct Case {
        const char* name;
        std::string line;  // first line of section 5
        // MapCell fields in order: terrain, flags, room, extra, link. For "CBEA" that is 3, 2, 5
        // and 1, with link 0.
        MapCell first;     // room (1, 1)
        MapCell second;    // room (3, 1)
    };
    const Case cases[] = {
        {"group CBEA", "CBEA", {3, 2, 5, 1, 0}, {}},
        {"two groups", "CBEA@AA@", {3, 2, 5, 1, 0}, {0, 1, 1, 0, 0}},
        {"newline inside a group is a value", "C\nEA", {3, -54, 5, 1, 0}, {}},
        {"group cut short by the end keeps what was read", "CB", {3, 2, 0, 0, 0}, {}},
        {"signed bytes", "\xff\x80@@", {-65, -192, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first line of section 5 fills rooms (1,1), (3,1) and so on. A '\n' inside a group
        // counts as a code, giving 10 - 64 = -54.
        std::string body = "B" + blank_links() + c.line;
        MapGrid grid;
        parse_map_body(body.c_str(), static_cast<int>(body.size()), grid);
        EXPECT_TRUE(same(c.first, grid[1][1]));
        EXPECT_TRUE(same(c.second, grid[3][1]));
        // Room (1,3) would come from the second line of section 5, which no case supplies, so it
        // stays default.
        EXPECT_TRUE(same(MapCell{}, grid[1][3]));
    }
}

TEST(MapBodyParser, TextAfterTheLastSectionIsIgnored) {
    std::string body = complete_body('A') + "trailing text\nand more";
    MapGrid grid;
    EXPECT_EQ('A', parse_map_body(body.c_str(), static_cast<int>(body.size()), grid));
    // Room (21,21) is the last group of the last section 5 line (k = 10, i = 10), so the trailing
    // text does not disturb it.
    EXPECT_EQ(room_word(10, 10, 2), grid[21][21].room);
}

}  // namespace
