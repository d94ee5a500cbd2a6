// The map body: one slide letter, then five sections of lines. Every value is one byte taken as a
// signed 8-bit number, less 64, so '@' is 0, 'A' 1 and '_' 31.
#include "automap/map_body_parser.h"

namespace {

constexpr int kValueBias = 64;

enum class Store { Link, LowDiagonal, HighDiagonal, RoomGroup };

struct Section {
    int lines;
    int values_per_line;
    int first_row;     // row of line 0; rows step by 2
    int first_column;  // column of value 0; columns step by 2
    Store store;
};

// Section 1: vertical links; 2: horizontal links; 3 and 4: the two diagonal codes of the
// corners; 5: rooms, four characters (terrain, flags, room, extra) per value.
constexpr Section kSections[] = {
    {12, 11, 0, 1, Store::Link},        {11, 12, 1, 0, Store::Link},
    {12, 12, 0, 0, Store::LowDiagonal}, {12, 12, 0, 0, Store::HighDiagonal},
    {11, 11, 1, 1, Store::RoomGroup},
};

class BodyReader {
public:
    BodyReader(const char* body, int length) : body_(body), length_(length) {}

    bool AtEnd() const {
        return body_ == nullptr || (length_ >= 0 && pos_ >= length_) || body_[pos_] == '\0';
    }
    bool AtNewline() const { return !AtEnd() && body_[pos_] == '\n'; }
    // The next value; only call when not AtEnd().
    int Take() { return static_cast<signed char>(body_[pos_++]) - kValueBias; }

    // Past the rest of the line (surplus values) and every newline after it, so an empty line
    // never counts as a line.
    void SkipToNextLine() {
        while (!AtEnd() && body_[pos_] != '\n') {
            ++pos_;
        }
        while (AtNewline()) {
            ++pos_;
        }
    }

private:
    const char* body_;
    int length_;
    int pos_ = 0;
};

// Reads one room group. Only its first character was checked for the end of the line, so a
// newline inside the group is a value like any other; the end of the body stops it, keeping the
// values read so far. Returns false when the body ended.
bool read_room_group(BodyReader& reader, MapCell& cell) {
    int* words[] = {&cell.terrain, &cell.flags, &cell.room, &cell.extra};
    for (int* word : words) {
        if (reader.AtEnd()) {
            return false;
        }
        *word = reader.Take();
    }
    return true;
}

}  // namespace

char parse_map_body(const char* body, int length, MapGrid& grid) {
    for (auto& column : grid) {
        for (auto& cell : column) {
            cell = MapCell{};
        }
    }
    BodyReader reader(body, length);
    if (reader.AtEnd()) {
        return 0;
    }
    char slide = body[0];
    reader.Take();

    for (const Section& section : kSections) {
        for (int line = 0; line < section.lines; ++line) {
            int y = section.first_row + 2 * line;
            for (int i = 0; i < section.values_per_line && !reader.AtEnd() && !reader.AtNewline();
                 ++i) {
                MapCell& cell = grid[section.first_column + 2 * i][y];
                switch (section.store) {
                    case Store::Link:
                        cell.link = reader.Take();
                        break;
                    case Store::LowDiagonal:
                        cell.link = diagonal_code(reader.Take());
                        break;
                    case Store::HighDiagonal:
                        cell.link = with_high_diagonal(cell.link, reader.Take());
                        break;
                    case Store::RoomGroup:
                        if (!read_room_group(reader, cell)) {
                            return slide;
                        }
                        break;
                }
            }
            reader.SkipToNextLine();
            if (reader.AtEnd()) {
                return slide;
            }
        }
    }
    return slide;
}
