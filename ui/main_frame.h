// The client's one top-level window and the hub of the program: it owns every other window, the
// menu bar and the 20 ms timer, and carries the server-stream decoder state and the logged-in flag.
// Its members are defined in the folder of the work they do (core/ for the connection, decoder,
// tags and commands; output/ for saving logs; ui/ for construction, layout, menus and links).
#pragma once
#include <wx/frame.h>
#include <wx/timer.h>
#include "ui/vitals_bar.h"

class OutputView;
class InputLine;
class AutomapWindow;
class ButtonPanel;
class LogoffWarningDialog;
class DisconnectWarningDialog;
class wxMenuBar;
class wxMenu;

// Menu ids 1..44 and the timer id.
enum MenuId {
    ID_CONNECT = 1,
    ID_DISCONNECT = 2,
    ID_SAVE_LOGFILE = 3,
    ID_EXIT = 4,
    ID_CLEAR_SCROLLBACK = 5,
    ID_STATUS_BAR = 6,
    ID_BUTTON_BAR = 7,
    ID_TOOLTIPS = 8,
    ID_SELECT_LAST_COMMAND = 9,
    ID_BIGGER_FONT = 10,
    ID_SMALLER_FONT = 11,
    ID_CHANGE_FONT = 12,
    ID_AUTOMAP = 13,
    ID_BIG_MAP = 14,
    ID_MEDIUM_MAP = 15,
    ID_SMALL_MAP = 16,
    ID_INCREASE_MAP_SIZE = 17,
    ID_DECREASE_MAP_SIZE = 18,
    ID_KEYBOARD_SHORTCUTS = 19,
    ID_BASIC_COMMANDS = 20,
    ID_MORE_COMMANDS = 21,
    ID_WEB_SITE = 22,
    ID_PLAYER_FORUMS = 23,
    ID_PLAYER_GUIDES = 24,
    ID_HELP_SEARCH = 25,
    ID_MAPS = 26,
    ID_SHOPS = 27,
    ID_SPELLS = 28,
    ID_QUESTS = 29,
    ID_AREAS = 30,
    ID_RULES = 31,
    ID_COMMANDS = 32,
    ID_SOCIALS = 33,
    ID_FAQ = 34,
    ID_CHANGES = 35,
    ID_ABOUT = 36,
    ID_VOTE_SITE_0 = 37,
    ID_VOTE_SITE_7 = 44,
    ID_TIMER = 45,
};

constexpr int kTickMilliseconds = 20;
constexpr int kTagNameSize = 65;
constexpr int kTagBodySize = 15001;
constexpr int kInputLineLimit = 4999;

class MainFrame : public wxFrame {
public:
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrame() override;

    // Connection lifecycle and the tick (core/connection_lifecycle.cpp)
    void OnTimer(wxTimerEvent& event);
    void PollNetwork();
    void Connect();
    void Disconnect(const char* reason);
    void RequestQuit();
    void BeginClientMessage();
    void Print(const char* text);
    void SendBreak();
    void SendSuspend();
    void ShowHistory();
    void ShowTypedText();
    void HideTypedText();
    void StopFollowing();
    void FollowEnd();
    void ScrollUp(int n);
    void ScrollDown(int n);
    void PageUp();
    void PageDown();

    // Server stream (core/stream_decoder.cpp), tags (core/server_tags.cpp),
    // commands (core/client_commands.cpp)
    void ProcessServerData(const char* bytes, int count);
    void OnServerTag(const char* name, const char* body, int length);
    void OnHpTag(const char* body);
    void ProcessCommand(const char* line);

    // Logs (output/save_logfile.cpp)
    void OnSaveLogfile(wxCommandEvent& event);

    // Construction, layout, focus, fonts and close (ui/main_frame.cpp)
    void ApplyInitialAppearance();
    void ApplyFontToAll();
    void SetButtonTooltips(bool on);
    void OnSetFocus(wxFocusEvent& event);
    void FocusInputLine();
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void LayoutChildren();

    // Menu handlers and keyboard actions (ui/menu_handlers.cpp)
    void OnConnect(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClearScrollback(wxCommandEvent& event);
    void OnToggleStatusBar(wxCommandEvent& event);
    void OnToggleButtonBar(wxCommandEvent& event);
    void OnToggleTooltips(wxCommandEvent& event);
    void OnToggleSelectLastCommand(wxCommandEvent& event);
    void OnBiggerFont(wxCommandEvent& event);
    void OnSmallerFont(wxCommandEvent& event);
    void OnChangeFont(wxCommandEvent& event);
    void OnToggleAutomap(wxCommandEvent& event);
    void OnBigMap(wxCommandEvent& event);
    void OnMediumMap(wxCommandEvent& event);
    void OnSmallMap(wxCommandEvent& event);
    void OnIncreaseMapSize(wxCommandEvent& event);
    void OnDecreaseMapSize(wxCommandEvent& event);
    void UpdateMapMenuItems();
    void RequestExit();
    void ShowDisconnectWarning();
    void HideWarnings();
    void ToggleStatusBar();
    void ToggleButtonBar();
    void ToggleAutomap();
    void IncreaseFontSize();
    void DecreaseFontSize();
    void IncreaseMapSize();
    void DecreaseMapSize();
    void ShrinkInput();
    void GrowInput();

    // Web links, help texts and vote menu (ui/web_links.cpp)
    bool OpenUrl(const char* text);
    void QueueUrl(const char* text);
    void OnWebSite(wxCommandEvent& event);
    void OnPlayerForums(wxCommandEvent& event);
    void OnPlayerGuides(wxCommandEvent& event);
    void OnHelpSearch(wxCommandEvent& event);
    void OnMaps(wxCommandEvent& event);
    void OnShops(wxCommandEvent& event);
    void OnSpells(wxCommandEvent& event);
    void OnQuests(wxCommandEvent& event);
    void OnAreas(wxCommandEvent& event);
    void OnRules(wxCommandEvent& event);
    void OnCommands(wxCommandEvent& event);
    void OnSocials(wxCommandEvent& event);
    void OnFaq(wxCommandEvent& event);
    void OnChanges(wxCommandEvent& event);
    void OnKeyboardShortcuts(wxCommandEvent& event);
    void OnBasicCommands(wxCommandEvent& event);
    void OnMoreCommands(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    wxMenu* CreateVoteMenu();
    void OpenVoteSite(int index);
    void OnVoteSite0(wxCommandEvent& event);
    void OnVoteSite1(wxCommandEvent& event);
    void OnVoteSite2(wxCommandEvent& event);
    void OnVoteSite3(wxCommandEvent& event);
    void OnVoteSite4(wxCommandEvent& event);
    void OnVoteSite5(wxCommandEvent& event);
    void OnVoteSite6(wxCommandEvent& event);
    void OnVoteSite7(wxCommandEvent& event);

    // Fields.
    int parser_state = 1;
    unsigned char telnet_command = 0;
    char tag_name[kTagNameSize] = {};
    char end_tag_name[kTagNameSize] = {};
    int tag_count = 0;
    char tag_body[kTagBodySize] = {};
    OutputView* output_view = nullptr;
    InputLine* input_line = nullptr;
    wxTimer timer;
    VitalsBar vitals_bar;
    AutomapWindow* automap = nullptr;
    ButtonPanel* button_panel = nullptr;
    LogoffWarningDialog* logoff_dialog = nullptr;
    DisconnectWarningDialog* disconnect_dialog = nullptr;
    int logged_in = 0;
    int last_client_width = -1;
    int last_client_height = -1;
    wxMenuBar* menu_bar = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};

extern MainFrame* main_frame;
extern int frame_ready;
// Run state: 0 running, 5 when a quit is requested, counted down by each tick.
extern int quit_countdown;
extern int network_started;
// The event the keyboard paths hand to menu handlers: no type, id 0.
extern wxCommandEvent menu_command_event;
