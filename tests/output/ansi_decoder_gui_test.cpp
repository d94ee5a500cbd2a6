// The colour-escape decoder of the output view: which bytes are shown, how they are cut into
// chunks, and the colours the text area receives for them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/font.h>
#include <wx/frame.h>
#include "core/settings.h"
#include "output/output_view.h"
#include "output/text_segment.h"

namespace {

// Background expected for every chunk except reverse video.
constexpr int kBlack = 0x000000;
// Background expected while reverse video is on.
constexpr int kReverseGrey = 0x404040;

// Packs a colour as 0xRRGGBB, so it compares against the hex constants used throughout the tables.
int rgb_of(const wxColour& colour) {
    return (colour.Red() << 16) | (colour.Green() << 8) | colour.Blue();
}

// One chunk as the text area stored it: its bytes and its packed foreground and background.
struct Shown {
    std::string text;
    int foreground;
    int background;
    bool operator==(const Shown& other) const {
        return text == other.text && foreground == other.foreground &&
               background == other.background;
    }
};

// Lets gtest print a Shown in failure messages.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << "{\"";
    for (unsigned char c : shown.text) {
        // Control bytes and bytes above 0x7E are printed as \xNN, so dropped or kept bytes can be
        // told apart in the output.
        if (c < 32 || c >= 127) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out << hex;
        } else {
            out << c;
        }
    }
    char colours[32];
    snprintf(colours, sizeof colours, "\", %06x on %06x}", shown.foreground, shown.background);
    return out << colours;
}

class AnsiDecoder : public testing::Test {
protected:
    // The font is created only while output_font is still null, so one font lasts across tests.
    // The frame and view are new for each test.
    void SetUp() override {
        if (!output_font) {
            output_font = new wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                     wxFONTWEIGHT_NORMAL);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "ansi");
        view = new OutputView(frame, wxID_ANY);
    }
    // Deleting the frame also destroys the view, its child window.
    void TearDown() override { delete frame; }

    // Every text the view handed to the text area, one entry per chunk, with its colours.
    std::vector<Shown> ShownChunks() const {
        std::vector<Shown> shown;
        // Walks the text area's linked list of segments in order.
        for (TextSegment* s = view->output_text.segments; s; s = s->next) {
            shown.push_back({s->text, rgb_of(s->Foreground()), rgb_of(s->Background())});
        }
        return shown;
    }

    void Write(const std::string& block) {
        // The length is passed explicitly, so a NUL byte inside a block is decoded rather than
        // ending it.
        view->WriteAnsiText(block.data(), static_cast<int>(block.size()));
    }

    wxFrame* frame = nullptr;
    OutputView* view = nullptr;
};

struct DecodeCase {
    const char* name;
    // Several blocks test that decoder state carries over between calls, as when an escape is
    // split.
    std::vector<std::string> blocks;  // each one WriteAnsiText call
    std::vector<Shown> expected;
};

const std::vector<DecodeCase>& DecodeCases() {
    // Each escape applies only one parameter, and only a final "m" changes colour; other finals
    // are swallowed. Parameters 0 and 22 clear attributes but keep the colour code. Black,
    // backgrounds and underline leave the colour alone. Digits pack into a code, so "131" or
    // overflowing digits match no colour and give normal white. Chunks end after a newline, at 256
    // bytes, and at the end of each block. Example: 600 'x' become 256, 256 and 88. Carriage
    // return and some other bytes are dropped, and a block made only of them yields no chunk.
    static const std::vector<DecodeCase> cases = {
        {"plain_text_is_normal_white", {"Hello"}, {{"Hello", 0xa0a0a0, kBlack}}},
        {"red", {"\x1b[31m", "Hello"}, {{"Hello", 0xaa0000, kBlack}}},
        {"bright_red", {"\x1b[1m", "\x1b[31m", "Hi"}, {{"Hi", 0xff6666, kBlack}}},
        {"dim_white", {"\x1b[2m", "\x1b[37m", "Hi"}, {{"Hi", 0x606060, kBlack}}},
        {"reverse_replaces_bright", {"\x1b[1m\x1b[7mHi"}, {{"Hi", 0xa0a0a0, kReverseGrey}}},
        {"blink_is_normal", {"\x1b[5m\x1b[33mX"}, {{"X", 0xcc8800, kBlack}}},
        {"zero_keeps_colour", {"\x1b[34m\x1b[1m\x1b[0mX"}, {{"X", 0x3333cc, kBlack}}},
        {"22_clears_bright", {"\x1b[1m\x1b[32m\x1b[22mX"}, {{"X", 0x00aa00, kBlack}}},
        {"empty_parameter_is_zero", {"\x1b[36m\x1b[2m\x1b[mX"}, {{"X", 0x00aaaa, kBlack}}},
        {"black_background_underline_ignored",
         {"\x1b[30m\x1b[41m\x1b[4mX"},
         {{"X", 0xa0a0a0, kBlack}}},
        {"only_one_parameter",
         {"\x1b[32mA\x1b[1;31mabc"},
         {{"A", 0x00aa00, kBlack}, {"31mabc", 0x00aa00, kBlack}}},
        {"leading_zeros", {"\x1b[0031mX"}, {{"X", 0xaa0000, kBlack}}},
        {"three_digits_match_nothing", {"\x1b[131mX"}, {{"X", 0xa0a0a0, kBlack}}},
        {"digits_wrap_and_match_nothing", {"\x1b[9999999999931mX"}, {{"X", 0xa0a0a0, kBlack}}},
        {"other_finals_swallowed",
         {"a\x1b[2Jb\x1b[Hc"},
         {{"a", 0xa0a0a0, kBlack}, {"b", 0xa0a0a0, kBlack}, {"c", 0xa0a0a0, kBlack}}},
        {"esc_without_bracket_eats_one_byte", {"\x1b(B"}, {{"B", 0xa0a0a0, kBlack}}},
        {"esc_ends_escape_without_starting_one",
         {"\x1b[3\x1b[31mX"},
         {{"[31mX", 0xa0a0a0, kBlack}}},
        {"escape_split_in_parameter", {"\x1b[3", "1mX"}, {{"X", 0xaa0000, kBlack}}},
        {"escape_split_after_esc", {"\x1b", "[32mY"}, {{"Y", 0x00aa00, kBlack}}},
        {"carriage_return_dropped", {"ab\r\n"}, {{"ab\n", 0xa0a0a0, kBlack}}},
        {"newline_ends_chunk",
         {"ab\ncd"},
         {{"ab\n", 0xa0a0a0, kBlack}, {"cd", 0xa0a0a0, kBlack}}},
        {"chunk_per_block", {"ab", "cd"}, {{"ab", 0xa0a0a0, kBlack}, {"cd", 0xa0a0a0, kBlack}}},
        {"shown_and_dropped_bytes",
         {std::string("a\x7f\x1c\x1f\xff\x80\xfe\x01\x0b\x1a\x00z", 12)},
         {{"a\x1c\x1f\x80\xfez", 0xa0a0a0, kBlack}}},
        {"only_dropped_bytes", {"\r\x07\x7f"}, {}},
        {"long_line_cut_at_256",
         {std::string(600, 'x')},
         {{std::string(256, 'x'), 0xa0a0a0, kBlack},
          {std::string(256, 'x'), 0xa0a0a0, kBlack},
          {std::string(88, 'x'), 0xa0a0a0, kBlack}}},
        {"full_chunk_then_newline",
         {std::string(256, 'y') + "\n"},
         {{std::string(256, 'y'), 0xa0a0a0, kBlack}, {"\n", 0xa0a0a0, kBlack}}},
        {"newline_fills_last_place",
         {std::string(255, 'y') + "\nz"},
         {{std::string(255, 'y') + "\n", 0xa0a0a0, kBlack}, {"z", 0xa0a0a0, kBlack}}},
        {"colour_change_mid_line",
         {"a\x1b[35mb\x1b[1mc"},
         {{"a", 0xa0a0a0, kBlack}, {"b", 0xaa00cc, kBlack}, {"c", 0xff80ff, kBlack}}},
    };
    return cases;
}

TEST_F(AnsiDecoder, ShowsTheRightBytesInTheRightColours) {
    for (const auto& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test, so the fixture is rebuilt by hand to start each case with
        // a new view in its initial colour state.
        TearDown();
        SetUp();
        for (const auto& block : c.blocks) {
            Write(block);
        }
        EXPECT_EQ(ShownChunks(), c.expected);
    }
}

// A new view already shows normal white on black. Code 0x37 is the packed form of parameter 37,
// the white entry of the colour table, with no attributes.
TEST_F(AnsiDecoder, ConstructionAppliesNormalWhite) {
    EXPECT_EQ(rgb_of(view->output_text.foreground), 0xa0a0a0);
    EXPECT_EQ(rgb_of(view->output_text.background), kBlack);
    EXPECT_EQ(view->applied_code, 0x37);
    EXPECT_EQ(view->applied_attributes, 0);
    EXPECT_EQ(view->style_rgb, 0xa0a0a0);
}

// Colour and brightness survive block boundaries and newlines until ResetAnsiState returns to
// normal white.
TEST_F(AnsiDecoder, ColourPersistsAcrossBlocksUntilReset) {
    Write("\x1b[1m\x1b[36m");
    Write("one\n");
    Write("two");
    view->ResetAnsiState();
    Write("three");
    std::vector<Shown> expected = {
        {"one\n", 0x66ffff, kBlack}, {"two", 0x66ffff, kBlack}, {"three", 0xa0a0a0, kBlack}};
    EXPECT_EQ(ShownChunks(), expected);
}

// After the reset, the rest of the split escape is shown as text.
TEST_F(AnsiDecoder, ResetLeavesAnEscapeBehind) {
    // A client message in the middle of an escape puts the parser back into text.
    Write("\x1b[3");
    view->ResetAnsiState();
    Write("1mX");
    std::vector<Shown> expected = {{"1mX", 0xa0a0a0, kBlack}};
    EXPECT_EQ(ShownChunks(), expected);
}

// The colours are set directly on the text area. The second identical escape must leave them,
// because the applied code and attributes have not changed.
TEST_F(AnsiDecoder, AppliedColourOnlyOnChange) {
    // A repeated escape must not re-apply: text colours set behind the decoder's back survive.
    Write("\x1b[31m");
    view->output_text.SetColours(wxColour(1, 2, 3), wxColour(4, 5, 6));
    Write("\x1b[31m");
    EXPECT_EQ(rgb_of(view->output_text.foreground), 0x010203);
    // ForceColour applies the decoder's current colour even though nothing changed.
    view->ForceColour();
    EXPECT_EQ(rgb_of(view->output_text.foreground), 0xaa0000);
    EXPECT_EQ(rgb_of(view->output_text.background), kBlack);
}

// text_written before the call, the block written, and the value expected after it.
struct WrittenCase {
    const char* name;
    int before;
    std::string block;
    int after;
};

// Any non-empty block sets text_written to 1, even one holding only an escape or only dropped
// bytes. An empty block leaves the earlier value alone.
TEST_F(AnsiDecoder, TextWrittenFlag) {
    const WrittenCase cases[] = {
        {"empty_block_keeps_zero", 0, "", 0},
        {"empty_block_keeps_one", 1, "", 1},
        {"escape_only_sets", 0, "\x1b[31m", 1},
        {"dropped_bytes_only_set", 0, "\r", 1},
        {"text_sets", 0, "x", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset per case, so each case depends only on its own before value.
        view->text_written = c.before;
        Write(c.block);
        EXPECT_EQ(view->text_written, c.after);
    }
}

}  // namespace
