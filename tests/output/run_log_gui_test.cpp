// The styled-run log of the output view and the log files written from it: how runs are cut,
// the HTML and plain-text formats, the save messages, and Clear Scrollback.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <wx/font.h>
#include <wx/frame.h>
#include "core/settings.h"
#include "output/colour_table.h"
#include "output/output_view.h"
#include "output/save_logfile.h"
#include "output/styled_run.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"

namespace {

// Every HTML log ends with this, even one with no runs.
const char kFooter[] = "\n</tt></pre></body>\n</html>\n";
// Marks where the saved file's title holds the time of the save; the data file has this in its
// place.
const char kTimePlaceholder[] = "@CTIME@";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string DataPath(const char* name) {
    std::string here = __FILE__;
    // The expected header is kept next to this source file, under data/.
    return here.substr(0, here.find_last_of('/')) + "/data/" + name;
}

std::string TempPath(const std::string& name) { return UseTemporaryHome() + "/" + name; }

// Checks the fixed header (the title's time stamp aside) and returns what follows it.
std::string BodyAfterHeader(const std::string& html) {
    const std::string expected = ReadFile(DataPath("html_log_header.html"));
    const size_t mark = expected.find(kTimePlaceholder);
    EXPECT_NE(mark, std::string::npos) << "header template missing its time placeholder";
    if (mark == std::string::npos) {
        return "";
    }
    const std::string before = expected.substr(0, mark);
    const std::string after = expected.substr(mark + strlen(kTimePlaceholder));
    // Length of a ctime-style stamp without its newline, for example "Mon Jan  2 15:04:05 2006".
    constexpr size_t kStampLength = 24;
    EXPECT_EQ(html.substr(0, before.size()), before);
    const std::string stamp = html.substr(before.size(), kStampLength);
    EXPECT_TRUE(std::regex_match(
        stamp, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
                          "[0-9]{4}")))
        << stamp;
    const size_t rest = before.size() + kStampLength;
    EXPECT_EQ(html.substr(rest, after.size()), after);
    // Returns an empty string when nothing follows the header, which tells a bare header apart
    // from one followed by a footer.
    return html.size() > rest + after.size() ? html.substr(rest + after.size()) : "";
}

// The exact text save_log_to_path returns on success; the tests compare it character for
// character.
std::string SavedMessage(const char* kind, const std::string& path) {
    return std::string("\n\n") + kind + " log saved to file '" + path + "'.\n\n";
}

std::string NotSavedMessage(const char* what, const std::string& path) {
    return std::string("\n\nError - unable to ") + what + " file '" + path +
           "'.\nLogfile was not saved!\n\n";
}

// A run as the log sees it: its text and the CSS class that colour_class_name gives for its colour
// code and attributes.
struct LoggedRun {
    std::string text;
    std::string css_class;
    bool operator==(const LoggedRun& other) const {
        return text == other.text && css_class == other.css_class;
    }
};

std::ostream& operator<<(std::ostream& out, const LoggedRun& run) {
    return out << "{\"" << run.text << "\", " << run.css_class << "}";
}

class RunLog : public testing::Test {
protected:
    void SetUp() override {
        if (!output_font) {
            output_font = new wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                     wxFONTWEIGHT_NORMAL);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "log");
        view = new OutputView(frame, wxID_ANY);
    }
    void TearDown() override { delete frame; }

    void Write(const std::string& block) {
        view->WriteAnsiText(block.data(), static_cast<int>(block.size()));
    }

    std::vector<LoggedRun> Runs() {
        // Text written since the last style change waits in pending_text; flushing turns it into a
        // run so the final run is included.
        view->FlushRun();
        std::vector<LoggedRun> runs;
        for (const StyledRun* run = view->runs; run; run = run->next) {
            runs.push_back({run->text, colour_class_name(run->code, run->attributes)});
        }
        return runs;
    }

    wxFrame* frame = nullptr;
    OutputView* view = nullptr;
};

struct RunCase {
    const char* name;
    std::vector<std::string> blocks;
    std::vector<LoggedRun> expected;
};

TEST_F(RunLog, RunsAreCutWhereTheStyleChanges) {
    // 31, 32 and 33 pick red, green and yellow. Bold 1 gives the "b" classes and dim 2 the "d"
    // classes, while reverse 7 and blink 5 keep the plain class. A run is cut only when visible
    // text follows a real style change, so repeating a style, or changing it and changing back
    // before any text, adds no run.
    const RunCase cases[] = {
        {"same_style_merges", {"\x1b[31ma", "\x1b[31mb", "\x1b[1mc"}, {{"ab", "red"}, {"c", "bred"}}},
        {"merges_across_lines_and_chunks",
         {"one\n", "two\n", std::string(300, 'x')},
         {{"one\ntwo\n" + std::string(300, 'x'), "white"}}},
        {"style_changes_without_text_leave_no_run",
         {"\x1b[31m\x1b[32m\x1b[33mx"},
         {{"x", "yellow"}}},
        {"change_and_change_back_leaves_one_run", {"a\x1b[31m\x1b[37mb"}, {{"ab", "white"}}},
        {"colour_change_alone_cuts", {"\x1b[31mr\x1b[32mg"}, {{"r", "red"}, {"g", "green"}}},
        {"colour_change_while_bright_cuts",
         {"\x1b[1m\x1b[34mb", "\x1b[36mc"},
         {{"b", "bblue"}, {"c", "bcyan"}}},
        {"colour_change_while_reversed_cuts",
         {"\x1b[7m\x1b[35mp\x1b[33my"},
         {{"p", "purple"}, {"y", "yellow"}}},
        {"newline_alone_is_text", {"\x1b[32m\n", "\x1b[2m\n"}, {{"\n", "green"}, {"\n", "dgreen"}}},
        {"reverse_and_blink_use_the_plain_class",
         {"n\x1b[7mr\x1b[5mb"},
         {{"n", "white"}, {"r", "white"}, {"b", "white"}}},
        {"nothing_shown", {"\x1b[31m", "\r"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const auto& block : c.blocks) {
            Write(block);
        }
        EXPECT_EQ(Runs(), c.expected);
        // After the flush no text is left waiting outside the runs.
        EXPECT_TRUE(view->pending_text.empty());
    }
}

TEST_F(RunLog, HtmlAndPlainTextFormats) {
    // The bold and red set at the end of the first write carry over, so the second write starts in
    // "bred". In the HTML, <, > and & are escaped but quotes, the byte 0xE9 and the tab pass
    // through. The plain-text file keeps only the characters.
    Write("\x1b[31ma<b>&\"q\"\n\x1b[33mgold\x1b[31m\x1b[1m");
    Write("c\xe9\t\x1b[7mrev\x1b[2mdim\n");
    const std::string html_path = TempPath("formats.html");
    const std::string text_path = TempPath("formats.txt");
    // Filter 0 writes HTML and filter 1 writes plain text.
    ASSERT_EQ(save_log_to_path(*view, html_path, 0), SavedMessage("HTML", html_path));
    ASSERT_EQ(save_log_to_path(*view, text_path, 1), SavedMessage("Plain text", text_path));

    EXPECT_EQ(BodyAfterHeader(ReadFile(html_path)),
              std::string("<span class=\"red\">a&lt;b&gt;&amp;\"q\"\n</span>"
                          "<span class=\"yellow\">gold</span>"
                          "<span class=\"bred\">c\xe9\t</span>"
                          "<span class=\"red\">rev</span>"
                          "<span class=\"dred\">dim\n</span>") +
                  kFooter);
    EXPECT_EQ(ReadFile(text_path), "a<b>&\"q\"\ngoldc\xe9\trevdim\n");
}

TEST_F(RunLog, EmptyLogIsHeaderAndFooter) {
    const std::string path = TempPath("empty.html");
    ASSERT_EQ(save_log_to_path(*view, path, 0), SavedMessage("HTML", path));
    EXPECT_EQ(BodyAfterHeader(ReadFile(path)), kFooter);
}

TEST_F(RunLog, FormatFollowsTheFilterNotTheName) {
    struct FilterCase {
        const char* name;
        const char* file;
        int filter;
        bool html;
    };
    // Any filter other than 0 gives plain text, and the file's extension is never consulted.
    const FilterCase cases[] = {
        {"html_filter_txt_name", "a.txt", 0, true},
        {"plain_filter_html_name", "b.html", 1, false},
        {"unknown_filter_is_plain", "c.html", 7, false},
    };
    Write("\x1b[36mcyan & co\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.file);
        EXPECT_EQ(save_log_to_path(*view, path, c.filter),
                  SavedMessage(c.html ? "HTML" : "Plain text", path));
        const std::string content = ReadFile(path);
        if (c.html) {
            EXPECT_EQ(BodyAfterHeader(content),
                      std::string("<span class=\"cyan\">cyan &amp; co\n</span>") + kFooter);
        } else {
            EXPECT_EQ(content, "cyan & co\n");
        }
    }
}

TEST_F(RunLog, SavingTwiceAddsTheFirstSavesMessage) {
    Write("\x1b[33mgold\n");
    const std::string path = TempPath("twice.txt");
    const std::string message = save_log_to_path(*view, path, 1);
    const std::string first = ReadFile(path);
    // The printed message becomes part of the log, so the second save writes the first file's
    // content plus that message. Saving to the same path returns the same message.
    view->AddText(message.c_str());  // what the menu handler prints
    EXPECT_EQ(save_log_to_path(*view, path, 1), message);
    EXPECT_EQ(ReadFile(path), first + message);
    // The message is shown in the current colour; the first save ended the run before it.
    EXPECT_EQ(Runs(), (std::vector<LoggedRun>{{"gold\n", "yellow"}, {message, "yellow"}}));
}

TEST_F(RunLog, OpenFailureLeavesTheLogAlone) {
    Write("\x1b[32mkept");
    const std::string path = TempPath("no-such-folder/log.html");
    // When the file cannot be opened, the waiting text stays pending and no run is made, unlike a
    // successful save, which ends the current run.
    EXPECT_EQ(save_log_to_path(*view, path, 0), NotSavedMessage("open", path));
    EXPECT_EQ(view->runs, nullptr);
    EXPECT_EQ(view->pending_text, "kept");
}

TEST_F(RunLog, WriteFailureIsNotReportedAsSaved) {
    // /dev/full opens but fails every write for lack of space. The probe skips the test on systems
    // without it.
    FILE* probe = fopen("/dev/full", "wb");
    if (!probe) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    fclose(probe);
    struct FailureCase {
        const char* name;
        int filter;
        size_t length;  // small logs fail only when the close flushes, large ones while writing
    };
    const FailureCase cases[] = {
        {"small_html", 0, 10},
        {"large_html", 0, 200000},
        {"small_plain", 1, 10},
        {"large_plain", 1, 200000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // 35 maps to the "purple" class.
        Write("\x1b[35m" + std::string(c.length, 'p'));
        EXPECT_EQ(save_log_to_path(*view, "/dev/full", c.filter),
                  NotSavedMessage("write", "/dev/full"));
        // Nothing of the log is lost: another try may still succeed.
        EXPECT_EQ(Runs(), (std::vector<LoggedRun>{{std::string(c.length, 'p'), "purple"}}));
    }
}

TEST_F(RunLog, ClearScrollbackStartsAgainInNormalWhite) {
    // After the start-up appearance the text area shows pure white although normal white is
    // the applied pair; a clear must force normal white all the same.
    view->InitAppearance(output_font);
    // Before the clear, the text area's colour is pure white rather than the #A0A0A0 of normal
    // white.
    EXPECT_EQ(view->output_text.foreground.GetAsString(wxC2S_HTML_SYNTAX), "#FFFFFF");
    Write("\x1b[1m\x1b[31mred\nmore");
    view->ClearScrollback();
    Write("x");
    // After the clear, new text is a single segment and a single run on row 0, drawn in #A0A0A0 on
    // black. The style and pending colour fields all hold that same value with no attributes,
    // whatever was bright or red before.
    EXPECT_EQ(Runs(), (std::vector<LoggedRun>{{"x", "white"}}));
    ASSERT_NE(view->output_text.segments, nullptr);
    EXPECT_EQ(view->output_text.segments->next, nullptr);
    EXPECT_STREQ(view->output_text.segments->text, "x");
    EXPECT_EQ(view->output_text.segments->Foreground().GetAsString(wxC2S_HTML_SYNTAX), "#A0A0A0");
    EXPECT_EQ(view->output_text.segments->Background().GetAsString(wxC2S_HTML_SYNTAX), "#000000");
    EXPECT_EQ(view->output_text.current_row, 0);
    EXPECT_EQ(view->style_rgb, 0xa0a0a0);
    EXPECT_EQ(view->pending_rgb, 0xa0a0a0);
    EXPECT_EQ(view->pending_code, 0x37);
    EXPECT_EQ(view->pending_attributes, 0);
}

TEST_F(RunLog, ClearScrollbackEndsAPendingEscape) {
    Write("\x1b[3");
    view->ClearScrollback();
    // The half-written escape is dropped by the clear, so the following bytes are shown as plain
    // text in white.
    Write("1mX");
    EXPECT_EQ(Runs(), (std::vector<LoggedRun>{{"1mX", "white"}}));
}

}  // namespace
