// The main window: its construction, menus and event table, the placement of its children,
// fonts, focus and closing.
#include "ui/main_frame.h"

#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>

#include "automap/automap_window.h"
#include "core/profile.h"
#include "core/settings.h"
#include "output/output_view.h"
#include "ui/app_icon.h"
#include "ui/button_panel.h"
#include "ui/child_placement.h"
#include "ui/disconnect_warning_dialog.h"
#include "ui/frame_layout.h"
#include "ui/input_line.h"
#include "ui/logoff_warning_dialog.h"

MainFrame* main_frame = nullptr;
int frame_ready = 0;

namespace {

// One row of a menu: a separator when the label is null.
struct MenuEntry {
    int id;
    const char* label;
    wxItemKind kind;
};

constexpr MenuEntry kSeparator = {0, nullptr, wxITEM_SEPARATOR};

const MenuEntry kFileMenu[] = {
    {ID_CONNECT, "&Connect", wxITEM_NORMAL},
    {ID_DISCONNECT, "&Disconnect", wxITEM_NORMAL},
    kSeparator,
    {ID_SAVE_LOGFILE, "&Save Logfile", wxITEM_NORMAL},
    kSeparator,
    {ID_EXIT, "E&xit", wxITEM_NORMAL},
};

const MenuEntry kPreferencesMenu[] = {
    {ID_CLEAR_SCROLLBACK, "&Clear Scrollback", wxITEM_NORMAL},
    kSeparator,
    {ID_STATUS_BAR, "Stat&us Bar", wxITEM_CHECK},
    {ID_BUTTON_BAR, "&Button Bar", wxITEM_CHECK},
    {ID_TOOLTIPS, "&Tooltips", wxITEM_CHECK},
    {ID_SELECT_LAST_COMMAND, "Select &Last Command", wxITEM_CHECK},
    kSeparator,
    {ID_BIGGER_FONT, "&Bigger Font", wxITEM_NORMAL},
    {ID_SMALLER_FONT, "&Smaller Font", wxITEM_NORMAL},
    {ID_CHANGE_FONT, "Change &Font", wxITEM_NORMAL},
};

const MenuEntry kAutomapMenu[] = {
    {ID_AUTOMAP, "&Automap", wxITEM_CHECK},
    kSeparator,
    {ID_BIG_MAP, "Big Map", wxITEM_NORMAL},
    {ID_MEDIUM_MAP, "Medium Map", wxITEM_NORMAL},
    {ID_SMALL_MAP, "Small Map", wxITEM_NORMAL},
    kSeparator,
    {ID_INCREASE_MAP_SIZE, "Increase Map Size", wxITEM_NORMAL},
    {ID_DECREASE_MAP_SIZE, "Decrease Map Size", wxITEM_NORMAL},
};

const MenuEntry kOnlineInfoMenu[] = {
    {ID_WEB_SITE, "Quarrow &Web Site", wxITEM_NORMAL},
    {ID_PLAYER_FORUMS, "Player Forums", wxITEM_NORMAL},
    {ID_HELP_SEARCH, "&Help Search", wxITEM_NORMAL},
    kSeparator,
    {ID_MAPS, "&Maps", wxITEM_NORMAL},
    {ID_SHOPS, "&Shops and Stores", wxITEM_NORMAL},
    {ID_SPELLS, "Skills and S&pells", wxITEM_NORMAL},
    {ID_QUESTS, "&Quests", wxITEM_NORMAL},
    {ID_AREAS, "&Areas", wxITEM_NORMAL},
    kSeparator,
    {ID_RULES, "Game &Rules", wxITEM_NORMAL},
    {ID_COMMANDS, "All &Commands", wxITEM_NORMAL},
    {ID_SOCIALS, "S&ocials", wxITEM_NORMAL},
    {ID_FAQ, "&F.A.Q.", wxITEM_NORMAL},
    kSeparator,
    {ID_CHANGES, "Recent &Changes", wxITEM_NORMAL},
};

const MenuEntry kHelpMenu[] = {
    {ID_KEYBOARD_SHORTCUTS, "&Keyboard Shortcuts", wxITEM_NORMAL},
    {ID_BASIC_COMMANDS, "&Basic Commands", wxITEM_NORMAL},
    {ID_MORE_COMMANDS, "&More Commands", wxITEM_NORMAL},
    kSeparator,
    {ID_ABOUT, "&About", wxITEM_NORMAL},
};

template <size_t N>
wxMenu* BuildMenu(const MenuEntry (&entries)[N]) {
    auto* menu = new wxMenu;
    for (const MenuEntry& entry : entries) {
        if (!entry.label) {
            menu->AppendSeparator();
        } else {
            menu->Append(entry.id, entry.label, "", entry.kind);
        }
    }
    return menu;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(ID_CONNECT, MainFrame::OnConnect)
    EVT_MENU(ID_DISCONNECT, MainFrame::OnDisconnect)
    EVT_MENU(ID_SAVE_LOGFILE, MainFrame::OnSaveLogfile)
    EVT_MENU(ID_EXIT, MainFrame::OnExit)
    EVT_MENU(ID_CLEAR_SCROLLBACK, MainFrame::OnClearScrollback)
    EVT_MENU(ID_STATUS_BAR, MainFrame::OnToggleStatusBar)
    EVT_MENU(ID_BUTTON_BAR, MainFrame::OnToggleButtonBar)
    EVT_MENU(ID_TOOLTIPS, MainFrame::OnToggleTooltips)
    EVT_MENU(ID_SELECT_LAST_COMMAND, MainFrame::OnToggleSelectLastCommand)
    EVT_MENU(ID_BIGGER_FONT, MainFrame::OnBiggerFont)
    EVT_MENU(ID_SMALLER_FONT, MainFrame::OnSmallerFont)
    EVT_MENU(ID_CHANGE_FONT, MainFrame::OnChangeFont)
    EVT_MENU(ID_AUTOMAP, MainFrame::OnToggleAutomap)
    EVT_MENU(ID_BIG_MAP, MainFrame::OnBigMap)
    EVT_MENU(ID_MEDIUM_MAP, MainFrame::OnMediumMap)
    EVT_MENU(ID_SMALL_MAP, MainFrame::OnSmallMap)
    EVT_MENU(ID_INCREASE_MAP_SIZE, MainFrame::OnIncreaseMapSize)
    EVT_MENU(ID_DECREASE_MAP_SIZE, MainFrame::OnDecreaseMapSize)
    EVT_MENU(ID_KEYBOARD_SHORTCUTS, MainFrame::OnKeyboardShortcuts)
    EVT_MENU(ID_BASIC_COMMANDS, MainFrame::OnBasicCommands)
    EVT_MENU(ID_MORE_COMMANDS, MainFrame::OnMoreCommands)
    EVT_MENU(ID_WEB_SITE, MainFrame::OnWebSite)
    EVT_MENU(ID_PLAYER_FORUMS, MainFrame::OnPlayerForums)
    // No menu item carries ID_PLAYER_GUIDES, so that id is left unbound.
    EVT_MENU(ID_HELP_SEARCH, MainFrame::OnHelpSearch)
    EVT_MENU(ID_MAPS, MainFrame::OnMaps)
    EVT_MENU(ID_SHOPS, MainFrame::OnShops)
    EVT_MENU(ID_SPELLS, MainFrame::OnSpells)
    EVT_MENU(ID_QUESTS, MainFrame::OnQuests)
    EVT_MENU(ID_AREAS, MainFrame::OnAreas)
    EVT_MENU(ID_RULES, MainFrame::OnRules)
    EVT_MENU(ID_COMMANDS, MainFrame::OnCommands)
    EVT_MENU(ID_SOCIALS, MainFrame::OnSocials)
    EVT_MENU(ID_FAQ, MainFrame::OnFaq)
    EVT_MENU(ID_CHANGES, MainFrame::OnChanges)
    EVT_MENU(ID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(ID_VOTE_SITE_0 + 0, MainFrame::OnVoteSite0)
    EVT_MENU(ID_VOTE_SITE_0 + 1, MainFrame::OnVoteSite1)
    EVT_MENU(ID_VOTE_SITE_0 + 2, MainFrame::OnVoteSite2)
    EVT_MENU(ID_VOTE_SITE_0 + 3, MainFrame::OnVoteSite3)
    EVT_MENU(ID_VOTE_SITE_0 + 4, MainFrame::OnVoteSite4)
    EVT_MENU(ID_VOTE_SITE_0 + 5, MainFrame::OnVoteSite5)
    EVT_MENU(ID_VOTE_SITE_0 + 6, MainFrame::OnVoteSite6)
    EVT_MENU(ID_VOTE_SITE_7, MainFrame::OnVoteSite7)
    EVT_TIMER(ID_TIMER, MainFrame::OnTimer)
    EVT_SIZE(MainFrame::OnSize)
    EVT_SET_FOCUS(MainFrame::OnSetFocus)
    EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size) {
    wxFrame::Create(nullptr, -1, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame");
    timer.SetOwner(this, ID_TIMER);
    vitals_bar.Create(this, wxID_ANY);
    // Every child below may reach the frame through this pointer while it is being built.
    main_frame = this;

    input_line = new InputLine(this, -1, "");
    output_view = new OutputView(this, -1);
    menu_bar = new wxMenuBar;
    automap = new AutomapWindow(this, -1);
    button_panel = new ButtonPanel(this, -1);
    disconnect_dialog = new DisconnectWarningDialog(this, -1, "Disconnect Warning");
    logoff_dialog = new LogoffWarningDialog(this, -1, "Logoff Warning");

    last_client_width = -1;
    last_client_height = -1;
    logged_in = 0;

    menu_bar->Append(BuildMenu(kFileMenu), "&File");
    menu_bar->Append(BuildMenu(kPreferencesMenu), "&Preferences");
    menu_bar->Append(BuildMenu(kAutomapMenu), "&Automap");
    menu_bar->Append(BuildMenu(kOnlineInfoMenu), "Online &Info");
    menu_bar->Append(BuildMenu(kHelpMenu), "&Help");
    if (wxMenu* vote_menu = CreateVoteMenu()) {
        menu_bar->Append(vote_menu, "&Vote");
    }
    SetMenuBar(menu_bar);

    menu_bar->Check(ID_BUTTON_BAR, current_profile->button_display != 0);
    menu_bar->Check(ID_TOOLTIPS, current_profile->button_tooltips != 0);
    menu_bar->Check(ID_STATUS_BAR, current_profile->hp_display != 0);
    menu_bar->Check(ID_AUTOMAP, current_profile->automap_display != 0);
    menu_bar->Check(ID_SELECT_LAST_COMMAND, current_profile->cmd_pushthrough != 0);

    frame_ready = 1;
    ApplyInitialAppearance();

    wxIconBundle icons;
    icons.AddIcon(wxIcon(app_icon_xpm));
    SetIcons(icons);

    timer.Start(kTickMilliseconds, wxTIMER_CONTINUOUS);
}

// Members go in reverse order of declaration: the embedded vitals bar first (it leaves the
// frame's child list, so the base will not delete it), then the timer, then the base with the
// heap children, the dialogs and the menu bar.
MainFrame::~MainFrame() = default;

void MainFrame::ApplyInitialAppearance() {
    SetBackgroundColour(*wxBLACK);
    input_line->ApplyStyle(*output_font);
    FocusInputLine();
    output_view->InitAppearance(output_font);
    vitals_bar.SetBackgroundColour(*wxBLACK);
    vitals_bar.SetForegroundColour(*wxWHITE);
    automap->SetBackgroundColour(*wxBLACK);
    automap->SetForegroundColour(*wxWHITE);
    button_panel->InitDirectionButtons();
    SetButtonTooltips(current_profile->button_tooltips != 0);
    UpdateMapMenuItems();
    LayoutChildren();
    Refresh(true);
}

void MainFrame::ApplyFontToAll() {
    // The input line and gauge heights do not follow the font, so nothing moves here.
    output_view->ApplyFont(output_font);
    input_line->ApplyFont(*output_font);
    vitals_bar.Redraw();
    automap->Redraw();
    current_profile->SetFont(*output_font);
}

void MainFrame::SetButtonTooltips(bool on) { button_panel->SetToolTipsEnabled(on); }

void MainFrame::OnSetFocus(wxFocusEvent&) { FocusInputLine(); }

void MainFrame::FocusInputLine() {
    // Only the player moves the keyboard from one program to another. The toolkit's focus call
    // activates the window first, which would take the keyboard from whatever program the player
    // is typing into whenever a server event relays the window out; while the window is not
    // active, the input line is only made the window's own focus, where the keys go when the
    // player comes back.
    if (IsActive()) {
        input_line->SetFocus();
    } else {
        input_line->FocusWithinItsWindow();
    }
}

void MainFrame::OnSize(wxSizeEvent&) {
    // Not passed on: the frame's default handling would stretch one child over the client area.
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    if (width == last_client_width && height == last_client_height) {
        return;
    }
    last_client_width = width;
    last_client_height = height;
    LayoutChildren();
}

void MainFrame::OnClose(wxCloseEvent& event) {
    if (quit_countdown != 1 && event.CanVeto()) {
        event.Veto();
        RequestExit();
        return;
    }
    // The desktop is going away (or the countdown is done): keep the settings, send nothing.
    save_settings();
    Destroy();
    // Deletion waits for the next idle time; no tick may run on the dying frame meanwhile, to send
    // what is queued or to count a running quit down to a second save.
    timer.Stop();
}

void MainFrame::LayoutChildren() {
    if (!frame_ready) {
        return;
    }
    FrameLayoutInput in;
    GetClientSize(&in.width, &in.height);
    in.logged_in = logged_in;
    in.automap_display = current_profile->automap_display;
    in.button_display = current_profile->button_display;
    in.hp_display = current_profile->hp_display;
    in.input_height = current_profile->input_height;
    in.map_width = automap->view_width;

    if (in.button_display) {
        button_panel->wide = automap_shown(in.logged_in, in.automap_display) ? 1 : 0;
        in.panel_width = button_panel->GetPanelWidth();
    }
    const FrameLayout layout = compute_frame_layout(in);

    // A child whose place comes out with no width or height is hidden until the room returns.
    auto place = [](wxWindow* window, const LayoutRect& r, bool wanted) {
        return place_child(window, r.x, r.y, r.width, r.height, wanted);
    };
    place(button_panel, layout.button_panel, layout.panel_shown);
    place(automap, layout.automap, layout.map_shown);
    if (layout.map_shown) {
        automap->Redraw();
    }

    // The keyboard belongs to the input line, shown or not. GTK takes the focus from a window
    // it hides but lets a hidden one hold it when asked: while the window is too small for the
    // field, what the player types (lines, history keys, shortcuts such as a smaller map that
    // makes room again) still reaches it, and it shows that text when it returns. A relayout
    // comes with server events too, so this never activates the window.
    const bool input_was_shown = input_line->IsShown();
    input_line->FitScrollBarTo(layout.input_line.height);
    const bool input_shown = place(input_line, layout.input_line, true);
    if (input_shown != input_was_shown) {
        FocusInputLine();
    }
    if (place(&vitals_bar, layout.vitals_bar, layout.vitals_shown)) {
        vitals_bar.Redraw();
    }
    place(output_view, layout.output_view, true);

    output_view->LayoutChildren();
    // Every relayout shows the newest output line again.
    output_view->FollowEnd();
}
