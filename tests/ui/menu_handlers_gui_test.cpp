// The menu bar as built and the File, Preferences and Automap handlers with their keyboard paths.
#include <wx/menu.h>

#include "automap/automap_window.h"
#include "tests/support/loopback_server.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/button_panel.h"
#include "ui/disconnect_warning_dialog.h"
#include "ui/font_choice.h"
#include "ui/input_line.h"
#include "ui/logoff_warning_dialog.h"

namespace {

using MenuHandlersTest = MainFrameTest;

// One menu row: id 0 is a separator.
struct Item {
    // The command id the handler is bound to; for a separator the label and check fields are not
    // compared.
    int id;
    const char* label;
    // Whether the item is a check item, compared with IsCheckable.
    bool check;
};

struct MenuSpec {
    const char* title;
    std::vector<Item> items;
};

// The full expected menu bar from left to right. The ids skip 24, and ID_PLAYER_GUIDES is checked
// separately to have no item on the bar.
const MenuSpec kMenus[] = {
    {"&File",
     {{1, "&Connect", false},
      {2, "&Disconnect", false},
      {0, nullptr, false},
      {3, "&Save Logfile", false},
      {0, nullptr, false},
      {4, "E&xit", false}}},
    {"&Preferences",
     {{5, "&Clear Scrollback", false},
      {0, nullptr, false},
      {6, "Stat&us Bar", true},
      {7, "&Button Bar", true},
      {8, "&Tooltips", true},
      {9, "Select &Last Command", true},
      {0, nullptr, false},
      {10, "&Bigger Font", false},
      {11, "&Smaller Font", false},
      {12, "Change &Font", false}}},
    {"&Automap",
     {{13, "&Automap", true},
      {0, nullptr, false},
      {14, "Big Map", false},
      {15, "Medium Map", false},
      {16, "Small Map", false},
      {0, nullptr, false},
      {17, "Increase Map Size", false},
      {18, "Decrease Map Size", false}}},
    {"Online &Info",
     {{22, "Quarrow &Web Site", false},
      {23, "Player Forums", false},
      {25, "&Help Search", false},
      {0, nullptr, false},
      {26, "&Maps", false},
      {27, "&Shops and Stores", false},
      {28, "Skills and S&pells", false},
      {29, "&Quests", false},
      {30, "&Areas", false},
      {0, nullptr, false},
      {31, "Game &Rules", false},
      {32, "All &Commands", false},
      {33, "S&ocials", false},
      {34, "&F.A.Q.", false},
      {0, nullptr, false},
      {35, "Recent &Changes", false}}},
    {"&Help",
     {{19, "&Keyboard Shortcuts", false},
      {20, "&Basic Commands", false},
      {21, "&More Commands", false},
      {0, nullptr, false},
      {36, "&About", false}}},
    {"&Vote",
     {{37, "Mud Connector", false},
      {38, "Top Mud Sites", false},
      {39, "Online Games Inn", false},
      {40, "Mudlists", false}}},
};

// Menu count, labels with their mnemonics, ids, checkability and empty help strings are compared
// position by position, so inserting, reordering or relabelling an item must be mirrored in
// kMenus.
TEST_F(MenuHandlersTest, MenuBarHasEveryMenuAndItemInOrder) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar, frame->menu_bar);
    ASSERT_EQ(bar->GetMenuCount(), std::size(kMenus));
    for (size_t m = 0; m < std::size(kMenus); ++m) {
        const MenuSpec& spec = kMenus[m];
        SCOPED_TRACE(spec.title);
        EXPECT_EQ(bar->GetMenuLabel(m), spec.title);
        wxMenu* menu = bar->GetMenu(m);
        ASSERT_EQ(menu->GetMenuItemCount(), spec.items.size());
        for (size_t i = 0; i < spec.items.size(); ++i) {
            const Item& want = spec.items[i];
            wxMenuItem* item = menu->FindItemByPosition(i);
            SCOPED_TRACE(i);
            if (want.id == 0) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), want.id);
            EXPECT_EQ(item->GetItemLabel(), want.label);
            EXPECT_EQ(item->IsCheckable(), want.check);
            EXPECT_EQ(item->GetHelp(), "");
        }
    }
    EXPECT_EQ(bar->FindItem(ID_PLAYER_GUIDES), nullptr);
}

TEST_F(MenuHandlersTest, CheckMarksAndMapItemsFollowTheProfileAtStart) {
    // Check marks are set when the frame is built, so each case writes the profile first and then
    // makes a new frame. The two cases flip every switch, which catches a mark that ignores its
    // setting.
    struct Case {
        const char* name;
        int button_display, button_tooltips, hp_display, automap_display, cmd_pushthrough;
    };
    const Case cases[] = {
        {"defaults", 1, 0, 1, 1, 0},
        {"inverted", 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current_profile->button_display = c.button_display;
        current_profile->button_tooltips = c.button_tooltips;
        current_profile->hp_display = c.hp_display;
        current_profile->automap_display = c.automap_display;
        current_profile->cmd_pushthrough = c.cmd_pushthrough;
        frame = CreateTestFrame();
        wxMenuBar* bar = frame->menu_bar;
        EXPECT_EQ(bar->IsChecked(ID_BUTTON_BAR), c.button_display != 0);
        EXPECT_EQ(bar->IsChecked(ID_TOOLTIPS), c.button_tooltips != 0);
        EXPECT_EQ(bar->IsChecked(ID_STATUS_BAR), c.hp_display != 0);
        EXPECT_EQ(bar->IsChecked(ID_AUTOMAP), c.automap_display != 0);
        EXPECT_EQ(bar->IsChecked(ID_SELECT_LAST_COMMAND), c.cmd_pushthrough != 0);
        // Relies on the map size ids running consecutively from ID_BIG_MAP to
        // ID_DECREASE_MAP_SIZE, as kMenus shows (14 to 18); all of them are enabled only while the
        // automap is on.
        for (int id = ID_BIG_MAP; id <= ID_DECREASE_MAP_SIZE; ++id) {
            EXPECT_EQ(bar->IsEnabled(id), c.automap_display != 0) << "id " << id;
        }
        EXPECT_EQ(frame->logged_in, 0);
        EXPECT_FALSE(frame->automap->IsShown()) << "no map before login";
    }
}

TEST_F(MenuHandlersTest, EachToggleTwiceReturnsToTheStart) {
    struct Case {
        const char* name;
        int id;
        // The profile field the item flips, as a pointer to member; keyboard is the frame method a
        // shortcut calls, or null where the test has none.
        int Profile::*flag;
        void (MainFrame::*keyboard)();
    };
    const Case cases[] = {
        {"status_bar", ID_STATUS_BAR, &Profile::hp_display, &MainFrame::ToggleStatusBar},
        {"button_bar", ID_BUTTON_BAR, &Profile::button_display, &MainFrame::ToggleButtonBar},
        {"tooltips", ID_TOOLTIPS, &Profile::button_tooltips, nullptr},
        {"select_last", ID_SELECT_LAST_COMMAND, &Profile::cmd_pushthrough, nullptr},
        {"automap", ID_AUTOMAP, &Profile::automap_display, &MainFrame::ToggleAutomap},
    };
    // Logged in with a map narrower than the panel, so each of the three layout toggles moves the
    // output view.
    frame->logged_in = 1;
    // Cell size 7 makes the map 127 wide against a 190 wide panel. The right column is therefore
    // 190 with both shown, 127 with buttons off and 90 with the map off, and the status bar
    // changes the output height by 29.
    frame->automap->SetCellSize(7);
    frame->LayoutChildren();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = current_profile->*c.flag;
        const wxRect output_start = frame->output_view->GetRect();
        for (int round = 1; round <= 2; ++round) {
            SendMenu(c.id);
            const int now = current_profile->*c.flag;
            // Round one flips the flag and round two puts it back; the check mark must follow each
            // time.
            EXPECT_EQ(now, round == 1 ? start ^ 1 : start);
            EXPECT_EQ(frame->menu_bar->IsChecked(c.id), now != 0);
            if (c.id == ID_AUTOMAP) {
                EXPECT_EQ(frame->menu_bar->IsEnabled(ID_BIG_MAP), now != 0);
            }
            if (c.id == ID_STATUS_BAR || c.id == ID_BUTTON_BAR || c.id == ID_AUTOMAP) {
                // The output view must differ after the first toggle and match again after the
                // second.
                EXPECT_EQ(frame->output_view->GetRect() == output_start, round == 2);
            }
        }
        if (c.keyboard) {
            // Through a local: gcc 12's vptr sanitizer misreads `member->*pmf` and aborts.
            MainFrame* const target = frame;
            (target->*c.keyboard)();
            EXPECT_EQ(current_profile->*c.flag, start ^ 1) << "keyboard path flips too";
            EXPECT_EQ(frame->menu_bar->IsChecked(c.id), (start ^ 1) != 0);
            (target->*c.keyboard)();
            // After two keyboard toggles the flag and the layout must be back where they started.
            EXPECT_EQ(frame->output_view->GetRect(), output_start);
        }
    }
}

TEST_F(MenuHandlersTest, FontSizeStepsStopAtTheFloor) {
    struct Case {
        const char* name;
        int start;
        bool bigger;
        int expected_size;
        bool font_changes;
    };
    // Smaller steps down by 1 to a floor of 3. A size already below the floor, as from a stored 2,
    // is raised to 3 in shared_font_size, but the font stays at 2 and the profile is not written.
    // Bigger from 150 gives 151, so no cap is hit there.
    const Case cases[] = {
        {"smaller_from_4", 4, false, 3, true},
        {"smaller_at_3", 3, false, 3, false},
        {"smaller_below_floor_from_store", 2, false, 3, false},
        {"bigger_from_150", 150, true, 151, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_font_size = c.start;
        output_font->SetPointSize(c.start);
        current_profile->font_size = -1;  // marks "not stored since"
        SendMenu(c.bigger ? ID_BIGGER_FONT : ID_SMALLER_FONT);
        EXPECT_EQ(shared_font_size, c.expected_size);
        EXPECT_EQ(output_font->GetPointSize(), c.font_changes ? c.expected_size : c.start);
        // The profile records the size only when the font itself changed; otherwise the -1 mark
        // stays.
        EXPECT_EQ(current_profile->font_size, c.font_changes ? c.expected_size : -1);
    }
}

// A font step must leave the geometry unchanged; only the rects of the output view and the input
// line are compared.
TEST_F(MenuHandlersTest, FontChangeMovesNoChild) {
    const wxRect output = frame->output_view->GetRect();
    const wxRect input = frame->input_line->GetRect();
    frame->IncreaseFontSize();
    EXPECT_EQ(frame->output_view->GetRect(), output);
    EXPECT_EQ(frame->input_line->GetRect(), input);
}

// take_chosen_font copies the point size, face, style, underline and weight from chosen into
// target and returns the new size; the family is not asserted.
TEST(ChosenFontTest, TakesFaceStyleUnderlineWeightAndSizeButNotFamily) {
    wxFont target(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    wxFont chosen(17, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, "Serif");
    EXPECT_EQ(take_chosen_font(&target, chosen), 17);
    EXPECT_EQ(target.GetPointSize(), 17);
    EXPECT_EQ(target.GetFaceName(), chosen.GetFaceName());
    EXPECT_EQ(target.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(target.GetUnderlined());
    EXPECT_EQ(target.GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(MenuHandlersTest, InputHeightStepsHaveAFloorOnly) {
    struct Case {
        const char* name;
        int start;
        bool grow;
        int expected;
    };
    // The cases imply steps of 12: 60 shrinks to 48 and 800 grows to 812, while 30 stops at the
    // floor of 24 instead of going to 18. Growing to 812 hits no upper limit.
    const Case cases[] = {
        {"shrink_30", 30, false, 24},
        {"shrink_at_24", 24, false, 24},
        {"shrink_60", 60, false, 48},
        {"grow_800", 800, true, 812},
    };
    // A 1000 high client area leaves room for an 812 pixel input line, so the line's real height
    // can match the profile.
    frame->SetClientSize(900, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current_profile->input_height = c.start;
        c.grow ? frame->GrowInput() : frame->ShrinkInput();
        EXPECT_EQ(current_profile->input_height, c.expected);
        // Checking the input line as well as the profile shows that each step also relays out.
        EXPECT_EQ(frame->input_line->GetSize().GetHeight(), c.expected);
    }
}

TEST_F(MenuHandlersTest, MapSizeStepsWorkWhileTheMapIsOff) {
    current_profile->automap_display = 0;
    // With the automap off, the size items are disabled, but menu events sent straight to the
    // frame still run their handlers.
    frame->UpdateMapMenuItems();
    EXPECT_FALSE(frame->menu_bar->IsEnabled(ID_SMALL_MAP));
    SendMenu(ID_SMALL_MAP);  // the handler itself does not check the switch
    EXPECT_EQ(frame->automap->cell_size, 7);
    // Decrease goes from 7 to 5 and stops there; increase goes back to 7, and the profile's
    // automap_size follows each step.
    frame->DecreaseMapSize();
    EXPECT_EQ(frame->automap->cell_size, 5);
    EXPECT_EQ(current_profile->automap_size, 5);
    frame->DecreaseMapSize();
    EXPECT_EQ(frame->automap->cell_size, 5);
    frame->IncreaseMapSize();
    EXPECT_EQ(frame->automap->cell_size, 7);
    EXPECT_EQ(current_profile->automap_size, 7);

    current_profile->automap_display = 1;
    frame->logged_in = 1;
    const struct {
        int id;
        int cell;
    } sizes[] = {{ID_BIG_MAP, 15}, {ID_MEDIUM_MAP, 11}, {ID_SMALL_MAP, 7}};
    for (const auto& s : sizes) {
        SendMenu(s.id);
        EXPECT_EQ(frame->automap->cell_size, s.cell);
        // Logged in with the map on, each preset relays out at once: cell 15 gives 271 by 291, 11
        // gives 199 by 219 and 7 gives 127 by 147.
        EXPECT_EQ(frame->automap->GetSize(), wxSize(18 * s.cell + 1, 18 * s.cell + 21))
            << "relaid out with the new map size";
    }
}

TEST_F(MenuHandlersTest, ConnectDisconnectAndExitPerState) {
    // Offline: Disconnect only explains; Exit quits without a dialog.
    NewOutput();
    SendMenu(ID_DISCONNECT);
    EXPECT_EQ(NewOutput(), "\n\nYou are not connected to the server.\n");
    SendMenu(ID_EXIT);
    EXPECT_EQ(quit_countdown, 5);
    EXPECT_FALSE(frame->logoff_dialog->IsShown());
    quit_countdown = 0;

    // Connected, not logged in: Connect explains, Exit quits at once and sends nothing,
    // Disconnect disconnects at once.
    FakeConnection();
    SendMenu(ID_CONNECT);
    EXPECT_EQ(NewOutput(), "\n\nYou are already connected to the server.\n");
    SendMenu(ID_EXIT);
    EXPECT_EQ(quit_countdown, 5);
    EXPECT_FALSE(frame->logoff_dialog->IsShown());
    EXPECT_EQ(Queued(), "");
    quit_countdown = 0;
    // Not logged in, Disconnect closes the socket at once and shows no warning dialog.
    SendMenu(ID_DISCONNECT);
    EXPECT_EQ(server_socket, -1);
    EXPECT_NE(NewOutput().find("Disconnecting."), std::string::npos);
    EXPECT_FALSE(frame->disconnect_dialog->IsShown());

    // Logged in: Disconnect only shows the warning; Exit asks the server and shows the other one.
    FakeConnection();
    frame->logged_in = 1;
    // The socket is kept to show that the warning alone leaves the connection open.
    const int socket = server_socket;
    SendMenu(ID_DISCONNECT);
    EXPECT_TRUE(frame->disconnect_dialog->IsShown());
    EXPECT_EQ(server_socket, socket);
    SendMenu(ID_EXIT);
    EXPECT_TRUE(frame->logoff_dialog->IsShown());
    EXPECT_EQ(Queued(), "quit -check\n");
    EXPECT_EQ(quit_countdown, 0) << "the program keeps running";
    frame->disconnect_dialog->Hide();
    frame->logoff_dialog->Hide();
}

TEST_F(MenuHandlersTest, ConnectWhileOfflineTriesTheServer) {
    // Host and port are saved and restored afterwards, so later tests see the usual server.
    // RefusedPort gives a loopback port where the attempt fails, so the server socket stays -1.
    const char* const host = server_host;
    const int port = server_port;
    server_host = "127.0.0.1";
    server_port = LoopbackServer::RefusedPort();
    NewOutput();
    SendMenu(ID_CONNECT);
    EXPECT_EQ(server_socket, -1);
    const std::string said = NewOutput();
    EXPECT_NE(said.find("Connecting...\n"), std::string::npos);
    EXPECT_NE(said.find("Unable to connect to server."), std::string::npos);
    server_host = host;
    server_port = port;
}

TEST_F(MenuHandlersTest, ClearScrollbackLeavesOnlyItsMessage) {
    frame->Print("old text\n");
    SendMenu(ID_CLEAR_SCROLLBACK);
    // Clearing removes "old text" and everything printed before it; only the message with its
    // surrounding newlines remains.
    EXPECT_EQ(Output(), "\n\n\nScrollback cleared.\n\n");
}

}  // namespace
