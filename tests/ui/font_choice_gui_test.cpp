// Change Font through the menu: with the font dialog's answer handed in, what a usable choice
// changes and that an answer without a usable font changes nothing, on screen or in the settings;
// and with the real dialog, keys typed into it through the display.
#include <glib.h>
#include <gtk/gtk.h>
#include <pango/pango.h>
#include <wx/dialog.h>
#include <wx/fontutil.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "core/profile.h"
#include "core/settings.h"
#include "tests/support/toolkit_messages.h"
#include "tests/support/window_manager.h"
#include "tests/ui/desktop_fixture.h"
#include "tests/ui/on_screen_frame_fixture.h"
#include "ui/font_choice.h"
#include "ui/main_frame.h"

namespace {

// Fonts without a description make Pango complain while they are built, exactly as they do when
// the dialog builds one. Those complaints belong to making the case, not to the handler under
// test, so they are kept out of the watched log.
wxFont BuiltQuietly(const std::function<wxFont()>& build) {
    const guint handler = g_log_set_handler(
        "Pango", G_LOG_LEVEL_CRITICAL, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
        nullptr);
    wxFont font = build();
    g_log_remove_handler("Pango", handler);
    return font;
}

// What the font dialog builds when its search matched nothing: a font from no description,
// which the toolkit turns into a proportional one at size 0.
wxFont AsTheDialogBuildsIt() {
    return BuiltQuietly([] { return wxFont(wxNativeFontInfo()); });
}

// A font that holds no description at all.
wxFont WithoutDescription() {
    return BuiltQuietly([] {
        wxFont font(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        font.SetNativeFontInfo(wxNativeFontInfo());
        return font;
    });
}

// A description that names a size but no family.
wxFont WithoutFamily() {
    wxNativeFontInfo info;
    info.description = pango_font_description_from_string("12");
    wxFont font;
    font.SetNativeFontInfo(info);
    return font;
}

wxFont Monospace(int size) { return wxFont(wxFontInfo(size).FaceName("Monospace")); }

// What Change Font leaves as it was when it takes no font: the shared font and size, the
// profile's font and size, and the rows the display shows.
struct FontState {
    wxString font;
    int size;
    int shared_size;
    wxString profile_font;
    int profile_size;
    std::string rows;
};

FontState FontStateNow(OutputText& text) {
    return {output_font->GetNativeFontInfoDesc(),
            output_font->GetPointSize(),
            shared_font_size,
            current_profile->font,
            current_profile->font_size,
            InkedRowsOnScreen(text)};
}

void ExpectUnchanged(const FontState& before, OutputText& text) {
    EXPECT_EQ(output_font->GetNativeFontInfoDesc(), before.font);
    EXPECT_EQ(output_font->GetPointSize(), before.size);
    EXPECT_EQ(shared_font_size, before.shared_size);
    EXPECT_EQ(current_profile->font, before.profile_font);
    EXPECT_EQ(current_profile->font_size, before.profile_size);
    RunToolkitFor(100);
    EXPECT_EQ(InkedRowsOnScreen(text), before.rows) << "the output text on screen";
}

class ChangeFontTest : public OnScreenFrameTest {
protected:
    void SetUp() override {
        OnScreenFrameTest::SetUp();
        if (HasFatalFailure()) return;
        previous_asker_ = set_font_asker([this](wxWindow* parent, const wxFont& initial) {
            ++asked;
            EXPECT_EQ(parent, frame);
            EXPECT_EQ(initial.GetNativeFontInfoDesc(), output_font->GetNativeFontInfoDesc());
            return answer;
        });
        Receive("Welcome to the game.\r\nA narrow road leads north.\r\n");
        ASSERT_TRUE(RowsOnScreenMatchTheText()) << InkedRowsOnScreen(Text());
    }

    void TearDown() override {
        set_font_asker(previous_asker_);
        OnScreenFrameTest::TearDown();
    }

    std::optional<wxFont> answer;
    int asked = 0;

private:
    FontAsker previous_asker_;
};

// Each answer on a fresh frame, so that one taken by mistake cannot hide the next.
struct UnusableAnswer {
    const char* name;
    std::function<std::optional<wxFont>()> answer;
};

void PrintTo(const UnusableAnswer& a, std::ostream* out) { *out << a.name; }

const UnusableAnswer kUnusableAnswers[] = {
    {"Cancelled", [] { return std::nullopt; }},
    {"BuiltFromNoDescription", AsTheDialogBuildsIt},
    {"HoldingNoDescription", WithoutDescription},
    {"DescriptionWithoutFamily", WithoutFamily},
    {"KnownFamilyAtSize0", [] { return Monospace(0); }},
    {"KnownFamilyAtSize1", [] { return Monospace(1); }},
    {"KnownFamilyAtSize151", [] { return Monospace(151); }},
    {"InvalidFont", [] { return wxFont(); }},
};

class UnusableFontAnswerTest : public ChangeFontTest,
                               public testing::WithParamInterface<UnusableAnswer> {};

TEST_P(UnusableFontAnswerTest, ChangesNothing) {
    const FontState before = FontStateNow(Text());
    ASSERT_NE(before.rows.find('#'), std::string::npos);

    answer = GetParam().answer();
    const size_t messages = ToolkitMessageCount();
    SendMenu(ID_CHANGE_FONT);
    EXPECT_EQ(asked, 1);
    ExpectUnchanged(before, Text());
    EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's messages";
}

INSTANTIATE_TEST_SUITE_P(Answers, UnusableFontAnswerTest, testing::ValuesIn(kUnusableAnswers),
                         [](const testing::TestParamInfo<UnusableAnswer>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ChangeFontTest, AUsableChoiceIsTakenAndStored) {
    const struct {
        const char* name;
        wxFont chosen;
    } cases[] = {
        {"another size", Monospace(14)},
        {"smallest size the store keeps", Monospace(kMinStoredFontSize)},
        {"largest size the store keeps", Monospace(kMaxStoredFontSize)},
        {"another face, italic and underlined",
         wxFont(wxFontInfo(12).FaceName("Serif").Italic().Underlined())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.chosen;
        const size_t messages = ToolkitMessageCount();
        SendMenu(ID_CHANGE_FONT);
        const int size = c.chosen.GetPointSize();
        EXPECT_EQ(output_font->GetFaceName(), c.chosen.GetFaceName());
        EXPECT_EQ(output_font->GetStyle(), c.chosen.GetStyle());
        EXPECT_EQ(output_font->GetUnderlined(), c.chosen.GetUnderlined());
        EXPECT_EQ(output_font->GetPointSize(), size);
        EXPECT_EQ(shared_font_size, size);
        EXPECT_EQ(current_profile->font, output_font->GetNativeFontInfoDesc());
        EXPECT_EQ(current_profile->font_size, size);
        EXPECT_TRUE(RowsOnScreenMatchTheText()) << InkedRowsOnScreen(Text());
        EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's messages";
    }
}

// ShowModal holds the test until the dialog is answered, so the player's part runs from a timer
// that fires inside the dialog's own loop. A dialog the steps leave open is cancelled, so that a
// failure shows instead of a hang.
class InNextModalDialog : public wxModalDialogHook {
public:
    explicit InNextModalDialog(std::function<void(wxDialog*)> steps) : steps_(std::move(steps)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Run(); });
        Register();
    }

    bool ran() const { return ran_; }
    // What ShowModal returned.
    int answer() const { return answer_; }

protected:
    int Enter(wxDialog* dialog) override {
        if (dialog_ == nullptr) {
            dialog_ = dialog;
            timer_.StartOnce(1);
        }
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override {
        if (dialog == dialog_) answer_ = dialog->GetReturnCode();
    }

private:
    void Run() {
        steps_(dialog_);
        ran_ = true;
        if (dialog_->IsModal()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog_->EndModal(wxID_CANCEL);
        }
    }

    std::function<void(wxDialog*)> steps_;
    wxTimer timer_;
    wxDialog* dialog_ = nullptr;
    bool ran_ = false;
    int answer_ = wxID_NONE;
};

// Whether pred comes true within ms while the toolkit runs; unlike WaitFor, not a failure when
// it does not.
bool ComesTrueWithin(int ms, const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        RunToolkitFor(5);
    }
    return true;
}

GtkWidget* Native(wxDialog* dialog) { return static_cast<GtkWidget*>(dialog->GetHandle()); }

// The family of the font the chooser holds now; "" when it holds none.
std::string FamilyInTheChooser(wxDialog* dialog) {
    PangoFontDescription* desc = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(Native(dialog)));
    if (desc == nullptr) return "";
    const char* family = pango_font_description_get_family(desc);
    std::string name = family != nullptr ? family : "";
    pango_font_description_free(desc);
    return name;
}

bool DialogOpen(wxDialog* dialog) { return dialog->IsModal(); }

// The real font dialog over a frame that shows some text, on a bare display and under a window
// manager; the player types into it through the display.
class FontDialogTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        Receive("Welcome to the game.\r\nA narrow road leads north.\r\n");
        ASSERT_TRUE(RowsOnScreenMatchTheText()) << InkedRowsOnScreen(Text());
    }

    OutputText& Text() { return frame->output_view->output_text; }

    bool RowsOnScreenMatchTheText() {
        return WaitFor(
            "the text's rows on screen",
            [this] { return InkedRowsOnScreen(Text()) == InkedRowsInText(Text()); }, 2000);
    }

    // The dialog on screen and active, the keyboard in its search field and a font chosen.
    bool ReadyForKeys(wxDialog* dialog) {
        GtkWidget* native = Native(dialog);
        if (!WaitFor("the font dialog on screen",
                     [native] { return gtk_widget_get_mapped(native); })) {
            return false;
        }
        RequestActivationLikeThePlayer(dialog);
        return WaitFor("the keyboard in the font dialog's search field", [dialog, native] {
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(native));
            return gtk_window_is_active(GTK_WINDOW(native)) && focus != nullptr &&
                   GTK_IS_SEARCH_ENTRY(focus) && !FamilyInTheChooser(dialog).empty();
        });
    }
};

TEST_P(FontDialogTest, EnterOnASearchThatFindsNoFontCancels) {
    const FontState before = FontStateNow(Text());
    ASSERT_NE(before.rows.find('#'), std::string::npos);

    bool closed_by_enter = false;
    InNextModalDialog player([&](wxDialog* dialog) {
        if (!ReadyForKeys(dialog)) return;
        // The chooser filters its list 150 ms after the last key, and its Select button answers
        // 250 ms after Enter: typed in one go, the answer comes once the list is empty. Should a
        // loaded machine filter before Enter is read, Enter finds nothing to confirm and the
        // dialog stays; the search is then cleared (Escape) and typed again.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            sim.Text("zzqqxx");
            sim.Char(WXK_RETURN);
            if (ComesTrueWithin(2000, [dialog] { return !DialogOpen(dialog); })) {
                closed_by_enter = true;
                return;
            }
            sim.Char(WXK_ESCAPE);
            if (!WaitFor("the search cleared",
                         [dialog] { return !FamilyInTheChooser(dialog).empty(); })) {
                return;
            }
        }
    });
    const size_t messages = ToolkitMessageCount();
    SendMenu(ID_CHANGE_FONT);

    EXPECT_TRUE(player.ran());
    EXPECT_TRUE(closed_by_enter) << "the dialog closes on Enter";
    EXPECT_EQ(player.answer(), wxID_CANCEL);
    ExpectUnchanged(before, Text());
    EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's messages";
}

TEST_P(FontDialogTest, AFontPickedAfterASearchIsTaken) {
    // Neither search finds the font the dialog starts with, so each picks a new one.
    const struct {
        const char* name;
        const char* search;
        bool back_to_the_search_field;
    } cases[] = {
        {"Enter in the font list", "Serif", false},
        // Enter there presses the Select button, the way the search that found nothing did.
        {"Enter in the search field", "Sans", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString face_before = output_font->GetFaceName();
        std::string picked;
        bool closed_by_enter = false;
        InNextModalDialog player([&](wxDialog* dialog) {
            if (!ReadyForKeys(dialog)) return;
            sim.Text(c.search);
            // The font shown at first leaves the list once it is filtered.
            if (!WaitFor("the list filtered",
                         [dialog] { return FamilyInTheChooser(dialog).empty(); })) {
                return;
            }
            sim.Char(WXK_DOWN);  // into the list, onto its first font
            if (!WaitFor("a font of the search picked",
                         [dialog] { return !FamilyInTheChooser(dialog).empty(); })) {
                return;
            }
            picked = FamilyInTheChooser(dialog);
            if (c.back_to_the_search_field) {
                sim.Char(WXK_TAB, wxMOD_SHIFT);
                if (!WaitFor("the keyboard back in the search field", [dialog] {
                        return GTK_IS_SEARCH_ENTRY(
                            gtk_window_get_focus(GTK_WINDOW(Native(dialog))));
                    })) {
                    return;
                }
            }
            sim.Char(WXK_RETURN);
            closed_by_enter =
                WaitFor("the dialog closed", [dialog] { return !DialogOpen(dialog); });
        });
        const size_t messages = ToolkitMessageCount();
        SendMenu(ID_CHANGE_FONT);

        EXPECT_TRUE(player.ran());
        EXPECT_TRUE(closed_by_enter) << "the dialog closes on Enter";
        EXPECT_EQ(player.answer(), wxID_OK);
        EXPECT_NE(picked, face_before.ToStdString());
        EXPECT_NE(picked.find(c.search), std::string::npos) << picked;
        EXPECT_EQ(output_font->GetFaceName().ToStdString(), picked);
        EXPECT_EQ(output_font->GetPointSize(), 10) << "the size the dialog started with";
        EXPECT_EQ(shared_font_size, 10);
        EXPECT_EQ(current_profile->font, output_font->GetNativeFontInfoDesc());
        EXPECT_EQ(current_profile->font_size, 10);
        EXPECT_TRUE(RowsOnScreenMatchTheText()) << InkedRowsOnScreen(Text());
        EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's messages";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, FontDialogTest, testing::Bool(), DesktopName);

}  // namespace
