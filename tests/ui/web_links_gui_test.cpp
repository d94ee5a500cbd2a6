// Web pages, queued links, the help and version texts and the Vote menu.
#include <wx/menu.h>

#include "automap/automap_window.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/web_links.h"

namespace {

using WebLinksTest = MainFrameTest;

const std::string kRule = "\n-----------------------------------------------------";

TEST_F(WebLinksTest, PageItemsOpenTheirAddressAndSaySo) {
    struct Page {
        int id;
        const char* suffix;
        const char* message;
    };
    const Page pages[] = {
        {ID_WEB_SITE, "/?dc", "\nOpening the main Quarrow web page in your browser..."},
        {ID_PLAYER_FORUMS, "/forum", "\nOpening the Quarrow Player Forums in your browser..."},
        {ID_HELP_SEARCH, ":8080/help", "\nOpening the help page search engine in your browser..."},
        {ID_MAPS, "/maps?dc", "\nOpening the Quarrow Maps page in your web browser..."},
        {ID_SHOPS, ":8080/shops",
         "\nOpening the Quarrow Stores and Shops page in your web browser..."},
        {ID_SPELLS, ":8080/spells",
         "\nOpening the Quarrow Spells and Skills page in your web browser..."},
        {ID_QUESTS, ":8080/quests", "\nOpening the Quarrow Quest list in your web browser..."},
        {ID_AREAS, ":8080/areas", "\nOpening the Quarrow Area list in your web browser..."},
        {ID_RULES, ":8080/rules", "\nOpening the Quarrow Rules in your web browser..."},
        {ID_COMMANDS, ":8080/commands",
         "\nOpening the Quarrow Command list in your web browser..."},
        {ID_SOCIALS, ":8080/socials", "\nOpening the Quarrow Social list in your web browser..."},
        {ID_FAQ, ":8080/faq", "\nOpening the Quarrow FAQ in your web browser..."},
        {ID_CHANGES, ":8080/changes", "\nOpening the Quarrow Changelog in your web browser..."},
    };
    // Reads and discards whatever the fixture has printed so far, so the first item's comparison
    // sees only its own output.
    NewOutput();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.id);
        // Cleared every round so the size check counts only the call made by this item.
        opened.clear();
        SendMenu(page.id);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], std::string("http://") + web_host + page.suffix);
        EXPECT_EQ(NewOutput(), std::string("\n\n") + page.message + "\n");
    }
    // The guides page has no menu item, so its id reaches no handler.
    opened.clear();
    // Both the browser list and the printed output must stay untouched.
    SendMenu(ID_PLAYER_GUIDES);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(NewOutput(), "");
}

TEST_F(WebLinksTest, OpenUrlAddsAWebSchemeOnlyWhereThereIsNone) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"http_unchanged", "http://example.org/a?b=c", "http://example.org/a?b=c"},
        {"https_any_case", "HTTPS://Example.org/", "HTTPS://Example.org/"},
        {"ftp_unchanged", "ftp://files.example.org/x", "ftp://files.example.org/x"},
        {"host_and_path", "www.example.org/page", "http://www.example.org/page"},
        {"scheme_inside_query_unchanged", "www.example.org/?u=http://x",
         "www.example.org/?u=http://x"},
        {"bare_host", "example.org", "http://example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // OpenUrl reports success for every case here.
        EXPECT_TRUE(frame->OpenUrl(c.text));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.expected);
    }
}

// QueueUrl only stores the address in pending_url and sets its flag; the timer tick opens it and
// clears the flag.
TEST_F(WebLinksTest, QueuedLinkOpensAtTheNextTickCutTo1023) {
    const std::string long_url = "http://example.org/" + std::string(1500 - 19, 'a');
    ASSERT_EQ(long_url.size(), 1500u);
    frame->QueueUrl(long_url.c_str());
    EXPECT_EQ(pending_url.flag, 1);
    EXPECT_EQ(std::string(pending_url.text).size(), 1023u);
    EXPECT_TRUE(opened.empty()) << "nothing opens before the tick";
    // Builds a tick for the frame's own timer and calls OnTimer directly, so no real timer has to
    // run.
    wxTimerEvent tick(frame->timer);
    frame->OnTimer(tick);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], long_url.substr(0, 1023));
    EXPECT_EQ(pending_url.flag, 0);

    // Two clicks between ticks: only the later address opens.
    opened.clear();
    // The second QueueUrl replaces the first before any tick. The second OnTimer then finds the
    // flag at zero and opens nothing, so only one address is opened.
    frame->QueueUrl("http://first.example.org/");
    frame->QueueUrl("http://second.example.org/");
    frame->OnTimer(tick);
    frame->OnTimer(tick);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://second.example.org/");
}

// Builds the expected keyboard text: a newline, the rule, the key lines, the function-key line
// only when logged in, the history line, the rule again and a closing newline.
std::string KeyboardList(bool logged_in) {
    std::string text = "\n" + kRule +
                       "\nKeyboard controls you can use with this client:"
                       "\n"
                       "\nPgUp/PgDn : lock and scroll the screen (any other key to unlock)"
                       "\nEscape    : erase current line"
                       "\nControl A : toggle automap window"
                       "\nControl B : toggle buttons"
                       "\nControl D : (break) erase current line and stop all aliases"
                       "\nControl \\ : (abort) erase current line and stop all aliases"
                       "\nControl K : erase/kill current line"
                       "\nControl P : toggle hitpoint display bar"
                       "\nControl S : freeze screen scrolling"
                       "\nControl Z : freeze screen scrolling"
                       "\nControl Q : unfreeze screen scrolling"
                       "\nControl - : decrease font size"
                       "\nControl + : increase font size"
                       "\nControl [ : decrease automap size"
                       "\nControl ] : increase automap size"
                       "\nControl { : decrease input window size"
                       "\nControl } : increase input window size";
    if (logged_in) {
        text += "\nF1-F12    : trigger aliases 'f01' through 'f12'";
    }
    return text + "\nUp/Down   : look through previous commands" + kRule + "\n";
}

TEST_F(WebLinksTest, KeyboardListShowsFunctionKeysOnlyWhenLoggedIn) {
    // Written as ints because frame->logged_in holds an int; the expected text takes it as a bool.
    for (int logged_in : {0, 1}) {
        SCOPED_TRACE(logged_in);
        frame->logged_in = logged_in;
        NewOutput();
        SendMenu(ID_KEYBOARD_SHORTCUTS);
        EXPECT_EQ(NewOutput(), KeyboardList(logged_in != 0));
    }
}

// Each help item has three outcomes. Without a connection it prints the offline notice. Connected
// but not logged in, it prints the before-login notice. Logged in, it prints nothing and queues a
// command for the server.
TEST_F(WebLinksTest, HelpRequestsGoToTheServerOnlyAfterLogin) {
    const std::string offline = "\n" + kRule +
                                "\nYou must be connected to the server to view the in-game help."
                                "\n(The on-line help is the same, you could try there instead.)" +
                                kRule + "\n";
    const std::string before_login =
        "\n" + kRule +
        "\nSorry, but in-game help isn't available until after you have logged in."
        "\n(The on-line help is the same, you could try there instead.)" +
        kRule + "\n";
    struct Case {
        const char* name;
        bool connected;
        int logged_in;
        int id;
        std::string printed;
        const char* sent;
    };
    // For example, more_logged_in prints nothing and queues "help me\n" for the server.
    const Case cases[] = {
        {"basic_offline", false, 0, ID_BASIC_COMMANDS, offline, ""},
        {"basic_before_login", true, 0, ID_BASIC_COMMANDS, before_login, ""},
        {"basic_logged_in", true, 1, ID_BASIC_COMMANDS, "", "help\n"},
        {"more_offline", false, 0, ID_MORE_COMMANDS, offline, ""},
        {"more_before_login", true, 0, ID_MORE_COMMANDS, before_login, ""},
        {"more_logged_in", true, 1, ID_MORE_COMMANDS, "", "help me\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected) {
            FakeConnection();
        }
        frame->logged_in = c.logged_in;
        NewOutput();
        SendMenu(c.id);
        EXPECT_EQ(NewOutput(), c.printed);
        EXPECT_EQ(Queued(), c.sent);
        // The connection is dropped and the network buffers are emptied after every case. This way
        // the next case starts unconnected with an empty queue, and an offline case cannot see
        // data left by the case before it.
        DropFakeConnection();
        net_buffers_clear();
    }
}

// The version block is printed in every state. Only after login is "version\n" queued for the
// server; otherwise the block is followed by the line saying the server version cannot be
// retrieved.
TEST_F(WebLinksTest, AboutPrintsTheVersionAndAsksTheServerOnlyAfterLogin) {
    const std::string block =
        "\n\n" + kRule + "\nQuarrow MUD Client Version 0.978a\n" + kRule + "\n";
    struct Case {
        const char* name;
        bool connected;
        int logged_in;
        std::string printed;
        const char* sent;
    };
    const Case cases[] = {
        {"offline", false, 0, block + "\nUnable to retrieve server version.", ""},
        {"before_login", true, 0, block + "\nUnable to retrieve server version.", ""},
        {"logged_in", true, 1, block, "version\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected) {
            FakeConnection();
        }
        frame->logged_in = c.logged_in;
        NewOutput();
        SendMenu(ID_ABOUT);
        EXPECT_EQ(NewOutput(), c.printed);
        EXPECT_EQ(Queued(), c.sent);
        DropFakeConnection();
        net_buffers_clear();
    }
}

// Of the six menus, Vote must be last and Help just before it. Vote holds four items, and each
// item at position row carries ID_VOTE_SITE_0 + row and opens vote_sites[row].url.
TEST_F(WebLinksTest, VoteMenuFollowsHelpAndOpensEachSite) {
    wxMenuBar* bar = frame->menu_bar;
    const int count = static_cast<int>(bar->GetMenuCount());
    ASSERT_EQ(count, 6);
    EXPECT_EQ(bar->GetMenuLabel(count - 2), "&Help");
    EXPECT_EQ(bar->GetMenuLabel(count - 1), "&Vote");
    wxMenu* vote = bar->GetMenu(count - 1);
    ASSERT_EQ(vote->GetMenuItemCount(), 4u);
    // Runs up to kVoteSiteRows rather than 4, so ids beyond the menu's four items are sent too and
    // must open nothing.
    for (int row = 0; row < kVoteSiteRows; ++row) {
        SCOPED_TRACE(row);
        opened.clear();
        SendMenu(ID_VOTE_SITE_0 + row);
        if (row < 4) {
            ASSERT_NE(vote_sites[row].url, nullptr);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], vote_sites[row].url);
            EXPECT_EQ(vote->FindItemByPosition(row)->GetId(), ID_VOTE_SITE_0 + row);
        } else {
            EXPECT_TRUE(opened.empty()) << "an empty row opens nothing";
        }
    }
    // Covers everything printed since the fixture's last read, so no vote row may print a message.
    EXPECT_EQ(NewOutput(), "") << "vote sites print nothing";
}

}  // namespace
