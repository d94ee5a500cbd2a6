// Change Font through the menu, with the font dialog's answer handed in: what a usable choice
// changes, and that an answer without a usable font changes nothing, on screen or in the settings.
#include <glib.h>
#include <pango/pango.h>
#include <wx/fontutil.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/profile.h"
#include "core/settings.h"
#include "tests/support/toolkit_messages.h"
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
    const wxString font = output_font->GetNativeFontInfoDesc();
    const int size = output_font->GetPointSize();
    const int shared_size = shared_font_size;
    const wxString profile_font = current_profile->font;
    const int profile_size = current_profile->font_size;
    const std::string rows = InkedRowsOnScreen(Text());
    ASSERT_NE(rows.find('#'), std::string::npos);

    answer = GetParam().answer();
    const size_t messages = ToolkitMessageCount();
    SendMenu(ID_CHANGE_FONT);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(output_font->GetNativeFontInfoDesc(), font);
    EXPECT_EQ(output_font->GetPointSize(), size);
    EXPECT_EQ(shared_font_size, shared_size);
    EXPECT_EQ(current_profile->font, profile_font);
    EXPECT_EQ(current_profile->font_size, profile_size);
    RunToolkitFor(100);
    EXPECT_EQ(InkedRowsOnScreen(Text()), rows) << "the output text on screen";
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

}  // namespace
