// The server stream decoder against the real frame: what each byte sequence shows in the output,
// which tags reach their receivers, and how telnet echo switches the input line.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "automap/automap_window.h"
#include "output/output_view.h"
#include "output/text_row.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"
#include "ui/input_line.h"
#include "ui/main_frame.h"

namespace {

// Everything the output rows hold, with a line feed after each row that a newline closed.
std::string AreaName(MainFrame* frame) {
    // To8BitData gives the area name's raw 8-bit bytes, so bytes above 0x7f taken from a tag body
    // compare one to one with the expected std::string. Using the buffer's length keeps any zero
    // bytes.
    wxCharBuffer bytes = frame->automap->area_name.To8BitData();
    return std::string(bytes.data(), bytes.length());
}

using Vitals = std::array<int, 6>;

// The order matches the six numbers of the hp tag, so ";shp;1 2 3 4 5 6;ehp;" gives hp 1, hp_max
// 2, mana 3, mana_max 4, moves 5, moves_max 6.
Vitals ReadVitals(MainFrame* frame) {
    const VitalsBar& bar = frame->vitals_bar;
    return {bar.hp, bar.hp_max, bar.mana, bar.mana_max, bar.moves, bar.moves_max};
}

const char kAreaBefore[] = "area before";
// What the bar holds after ResetValues when no hp tag arrives: each current value -1 and each
// maximum 1.
const Vitals kVitalsReset = {-1, 1, -1, 1, -1, 1};

// One decoder case. The defaults describe the state Reset leaves, so a case overrides only what
// its reads change.
struct DecoderCase {
    std::string name;
    std::vector<std::string> reads;  // handed to the decoder one call each
    std::string shown;               // what the output gains
    std::string area = kAreaBefore;  // the automap's area name afterwards
    int logged_in = 0;
    int start_hidden = 0;
    int hidden = 0;
    Vitals vitals = kVitalsReset;

    // Each builder returns a changed copy, so calls chain, as in Case(...).Area("A").LoggedIn().
    DecoderCase Area(const std::string& a) const {
        DecoderCase c = *this;
        c.area = a;
        return c;
    }
    DecoderCase LoggedIn() const {
        DecoderCase c = *this;
        c.logged_in = 1;
        return c;
    }
    // start sets the input line's hidden state before the reads; end is the hidden value expected
    // afterwards.
    DecoderCase Hidden(int start, int end) const {
        DecoderCase c = *this;
        c.start_hidden = start;
        c.hidden = end;
        return c;
    }
    DecoderCase WithVitals(const Vitals& v) const {
        DecoderCase c = *this;
        c.vitals = v;
        return c;
    }
};

DecoderCase Case(const std::string& name, std::vector<std::string> reads,
                 const std::string& shown) {
    DecoderCase c;
    c.name = name;
    c.reads = std::move(reads);
    c.shown = shown;
    return c;
}

// Keeps embedded zero bytes that the const char* constructor would cut off.
std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

std::vector<DecoderCase> DecoderCases() {
    // Lengths sit on each side of the limits: a tag name of 63 is kept and 64 is shown as text,
    // and a body of 14999 is kept while 15000 is dropped.
    const std::string name63(63, 'n');
    const std::string name64(64, 'n');
    const std::string body14999(14999, 'a');
    const std::string body15000(15000, 'a');
    std::string text3000;
    // The text cycles through the alphabet, so a lost or repeated piece shows up as a shifted
    // letter.
    for (int i = 0; i < 3000; ++i) text3000 += static_cast<char>('a' + i % 26);
    // An escape that straddles the 2560-byte piece boundary still colours, and is not shown.
    const std::string escape_at_boundary =
        std::string(2558, 'x') + "\x1b[31m" + std::string(437, 'y');

    // In "name of 64 dropped", the long name is shown as text, leaving ";body" followed by
    // "after". The end name "nn" is not compared, so ";enn;" is still consumed as an end tag.
    return {
        Case("plain text", {"hello\n"}, "hello\n"),
        Case("double semicolon is one", {"a;;b"}, "a;b"),
        Case("semicolon before other byte", {"a;xb"}, "a;xb"),
        Case("bell is not shown",
             {"a\x07\x07"
              "b"},
             "ab"),
        Case("bell after semicolon is text",
             {"a;\x07"
              "b"},
             "a;b"),
        Case("IAC after semicolon is text",
             {"a;\xff"
              "b"},
             "a;b"),
        Case("zero byte in text", {Bytes("a\0b", 3)}, "ab"),
        Case("IAC IAC x swallowed", {"a\xff\xffxb"}, "ab"),
        Case("IAC split over reads",
             {"a\xff", "\xfe",
              "\x01"
              "b"},
             "a\nb")
            .Hidden(0, 1),
        Case("semicolon split over reads", {"a;", ";b"}, "a;b"),
        Case("hp tag shows nothing", {";shp;1 2 3 4 5 6;ehp;"}, "").WithVitals({1, 2, 3, 4, 5, 6}),
        Case("tag split over reads", {";shp;1 2 3", " 4 5 6;ehp;"}, "")
            .WithVitals({1, 2, 3, 4, 5, 6}),
        Case("tag split inside name", {";s", "area", "name;Moor;e", "areaname;"}, "").Area("Moor"),
        Case("text around tag", {"x;slogin;;elogin;y"}, "xy").LoggedIn(),
        Case("end name not compared", {";sareaname;Fen;eb;z"}, "z").Area("Fen"),
        Case("text after body without end", {";sareaname;Dale;after"}, ";after").Area("Dale"),
        Case("next tag right after body", {";sareaname;A;slogin;;elogin;"}, "")
            .Area("A")
            .LoggedIn(),
        Case("CR dropped from body", {";sareaname;line1\r\nline2;eareaname;"}, "")
            .Area("line1\nline2"),
        Case("IAC and bell in body are bytes",
             {";sareaname;a\xff\x07"
              "b;e;"},
             "")
            .Area("a\xff\x07"
                  "b"),
        Case("empty body dispatched", {";sareaname;;eareaname;"}, "").Area(""),
        Case("empty name dispatched", {";s;body;e;t"}, "t"),
        Case("name of 63 kept", {";s" + name63 + ";body;e;after"}, "after"),
        Case("name of 64 dropped", {";s" + name64 + ";body;enn;after"}, ";bodyafter"),
        Case("end name of 64 dropped", {"a;e" + name64 + "b;c"}, "ab;c"),
        Case("body of 14999 kept", {";sareaname;" + body14999 + ";e;"}, "").Area(body14999),
        Case("body of 15000 dropped", {";sareaname;" + body15000 + ";eareaname;"}, ""),
        Case("rest of long body shown", {";sareaname;" + body15000 + "Z;eareaname;"}, "Z"),
        Case("DONT ECHO hides typing", {"Password: \xff\xfe\x01"}, "Password: \n").Hidden(0, 1),
        Case("DO ECHO shows typing",
             {"\xff\xfd\x01"
              "ok"},
             "ok")
            .Hidden(1, 0),
        Case("WILL ECHO ignored", {"Password: \xff\xfb\x01"}, "Password: "),
        Case("WONT ECHO ignored",
             {"\xff\xfc\x01"
              "x"},
             "x")
            .Hidden(1, 1),
        Case("DONT other option ignored",
             {"\xff\xfe\x03"
              "x"},
             "x"),
        Case("3000 bytes of text", {text3000}, text3000),
        Case("escape across piece boundary", {escape_at_boundary},
             std::string(2558, 'x') + std::string(437, 'y')),
    };
}

class StreamDecoderTest : public testing::Test {
protected:
    void SetUp() override {
        network_started = 1;  // no tick here, but never connect on our behalf
        // Each test gets a fresh frame, which TearDown destroys, so output rows and decoder state
        // never carry between tests.
        frame = CreateTestFrame();
    }
    void TearDown() override { DestroyTestFrame(); }

    // BeginClientMessage comes first because it drops any half-read tag. The receivers are then
    // set to the case defaults, and the input line to the case's starting hidden state.
    void Reset(const DecoderCase& c) {
        frame->BeginClientMessage();
        frame->logged_in = 0;
        frame->vitals_bar.ResetValues();
        frame->automap->SetAreaName(kAreaBefore);
        if (c.start_hidden) {
            frame->input_line->HideTypedText();
        } else {
            frame->input_line->ShowTypedText();
        }
    }

    MainFrame* frame = nullptr;
};

TEST_F(StreamDecoderTest, DecodesTable) {
    for (const DecoderCase& c : DecoderCases()) {
        SCOPED_TRACE(c.name);
        Reset(c);
        // The output keeps rows from earlier cases, so only the text added after this snapshot is
        // compared. The ASSERT on size guards the substr.
        std::string before = ShownText(frame);
        for (const std::string& read : c.reads) {
            // Each read is its own call, so the split-sequence cases test the state the decoder
            // carries between calls.
            frame->ProcessServerData(read.data(), static_cast<int>(read.size()));
        }
        std::string after = ShownText(frame);
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(after.substr(before.size()), c.shown);
        EXPECT_EQ(AreaName(frame), c.area);
        EXPECT_EQ(frame->logged_in, c.logged_in);
        EXPECT_EQ(frame->input_line->hidden, c.hidden);
        EXPECT_EQ(ReadVitals(frame), c.vitals);
    }
}

// A batch that writes no text clears text_written, and a batch with text sets it to 1.
TEST_F(StreamDecoderTest, RepaintMarkClearedForBatchWithoutText) {
    frame->BeginClientMessage();
    frame->output_view->text_written = 1;
    const std::string tag = ";sareaname;Quiet;eareaname;";
    frame->ProcessServerData(tag.data(), static_cast<int>(tag.size()));
    EXPECT_EQ(frame->output_view->text_written, 0);

    frame->ProcessServerData("x", 1);
    EXPECT_EQ(frame->output_view->text_written, 1);
}

// A client message between two reads throws away the partial tag. "def" is then plain text after a
// line break, and the area name stays unchanged.
TEST_F(StreamDecoderTest, ClientMessageLosesHalfReadTag) {
    frame->BeginClientMessage();
    frame->automap->SetAreaName(kAreaBefore);
    const std::string first = ";sareaname;abc";
    frame->ProcessServerData(first.data(), static_cast<int>(first.size()));

    std::string before = ShownText(frame);
    frame->BeginClientMessage();
    const std::string rest = "def;eareaname;g";
    frame->ProcessServerData(rest.data(), static_cast<int>(rest.size()));

    EXPECT_EQ(ShownText(frame).substr(before.size()), "\ndefg");
    EXPECT_EQ(AreaName(frame), kAreaBefore);
}

// parser_state and tag_count are set to values the decoder would not reach on its own. The half
// tag has no stored name, so nothing is dispatched and the decoder ends in state 1.
TEST_F(StreamDecoderTest, StrayCountInPublicFieldsCannotOverrunBuffers) {
    frame->BeginClientMessage();
    frame->automap->SetAreaName(kAreaBefore);
    frame->parser_state = 23;
    frame->tag_count = 99999;
    const std::string rest = "xy;e;";
    frame->ProcessServerData(rest.data(), static_cast<int>(rest.size()));
    EXPECT_EQ(AreaName(frame), kAreaBefore);  // the half tag had no name: nothing known
    EXPECT_EQ(frame->parser_state, 1);
}

}  // namespace
