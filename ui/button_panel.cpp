// The column of direction buttons and server-programmed user buttons at the right of the main
// window. The server drives it through tags; offline, b1 and b12 become Connect and Quit.
#include "ui/button_panel.h"

#include <wx/tooltip.h>

#include "core/string_utils.h"
#include "ui/button_layout.h"
#include "ui/main_frame.h"

namespace {

struct DirectionButton {
    const char* caption;
    const char* command;
    int exit_bit;  // 0: not an exit, always lit
};

// In panel order, entries 0 to 8 fill the compass grid row by row (column i % 3, row i / 3), then
// come Up and Dn, matching direction_buttons and the layout's cells.
constexpr DirectionButton kDirections[kDirectionButtons] = {
    {"NW", "nwest", 0x80}, {"N", "north", 0x1}, {"NE", "neast", 0x2},  {"W", "west", 0x40},
    {"?", "exits", 0},     {"E", "east", 0x4},  {"SW", "swest", 0x20}, {"S", "south", 0x10},
    {"SE", "seast", 0x8},  {"Up", "up", 0x100}, {"Dn", "down", 0x200},
};

// The centre "?" button has no exit bit, and SetExits skips it.
constexpr int kExitsButton = 4;
constexpr int kWidePanelWidth = 190;
constexpr int kNarrowPanelWidth = 90;

constexpr const char* kConnectTip =
    "You are currently not connected to the game\nserver.  To connect, press this button or\n"
    "type 'connect' into the command window.";
constexpr const char* kQuitTip =
    "You are currently not connected to the game\nserver.  To exit this program, you can press "
    "this\nbutton or type 'quit' into the command window.";

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ButtonPanel, wxWindow)
    EVT_SIZE(ButtonPanel::OnSize)
    EVT_SET_FOCUS(ButtonPanel::OnSetFocus)
wxEND_EVENT_TABLE()
// clang-format on

ButtonPanel::ButtonPanel(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel") {
    for (CommandButton& button : direction_buttons) button.Create(this);
    for (CommandButton& button : user_buttons) button.Create(this);
    wide = 0;
    SetBackgroundColour(*wxBLACK);
}

// The buttons are members: they go in reverse order of creation, before the window base.
ButtonPanel::~ButtonPanel() = default;

// Set leaves every button inactive and unlit. Only "?" is lit here, so it shows bright whenever
// the directions are enabled. All of them start disabled until EnableDirections.
void ButtonPanel::InitDirectionButtons() {
    for (int i = 0; i < kDirectionButtons; ++i) {
        direction_buttons[i].Set(kDirections[i].caption, kDirections[i].command, false);
        if (i == kExitsButton) direction_buttons[i].SetLit(1);
    }
    DisableDirections();
}

void ButtonPanel::EnableDirections() {
    for (CommandButton& button : direction_buttons) button.Activate();
}

void ButtonPanel::DisableDirections() {
    for (CommandButton& button : direction_buttons) button.Deactivate();
}

// Lights each direction whose bit is in the mask and dims the rest. For example, 0x11 lights N
// (0x1) and S (0x10). Bits above 0x200 are ignored.
void ButtonPanel::SetExits(int mask) {
    for (int i = 0; i < kDirectionButtons; ++i) {
        if (i == kExitsButton) continue;
        direction_buttons[i].SetLit(mask & kDirections[i].exit_bit);
    }
}

void ButtonPanel::ResetUserButtons() {
    for (CommandButton& button : user_buttons) button.Set("UNUSED", nullptr, false);
    for (CommandButton& button : user_buttons) button.SetTip(nullptr);
}

void ButtonPanel::ClearUserButtons() {
    for (CommandButton& button : user_buttons) button.MakeUnused();
}

// Only b1 and b12 change. Set clears the lit flag, so each button is lit after it.
void ButtonPanel::ShowOfflineButtons() {
    CommandButton& connect = user_buttons[0];
    connect.Set("Connect", "connect", true);
    connect.SetLit(1);
    connect.SetTip(kConnectTip);
    CommandButton& quit = user_buttons[kUserButtons - 1];
    quit.Set("Quit", "quit", true);
    quit.SetLit(1);
    quit.SetTip(kQuitTip);
}

// The name is one leading character, then the button number 1 to 12, then an optional 't' that
// marks a tooltip; any other number is ignored. For example, "b3" with the body "Look\nlook" makes
// user_buttons[2] an active, lit Look button.
void ButtonPanel::SetUserButtonFromTag(const char* name, const char* body) {
    if (name == nullptr || name[0] == '\0') return;
    const char* rest = name + 1;
    const int number = parse_int_clamped(rest);
    if (number < 1 || number > kUserButtons) return;
    while (*rest >= '0' && *rest <= '9') ++rest;
    CommandButton& button = user_buttons[number - 1];
    if (*rest == 't') {
        button.SetTip(body);
        return;
    }

    // The body is the label, a newline, then the command (which may hold further newlines).
    if (body == nullptr) body = "";
    const char* newline = body;
    while (*newline != '\0' && *newline != '\n') ++newline;
    // A body with no newline, or with nothing after it, leaves command empty, and the button is
    // cleared below.
    const char* command = *newline == '\n' ? newline + 1 : newline;
    if (*command != '\0') {
        // Only the label's own characters: the button cuts it to its size anyway.
        char label[kButtonTextSize];
        const long label_length = newline - body;
        // For the label "Look" the length is 4 and copy_size is 5; a label of 32 characters or
        // more is capped at kButtonTextSize, which is 33.
        const int copy_size = label_length < kButtonTextSize - 1
                                  ? static_cast<int>(label_length) + 1
                                  : kButtonTextSize;
        copy_bounded(label, body, copy_size);
        button.Set(label, command, true);
        button.SetLit(1);
    } else {
        button.Set(nullptr, nullptr, false);
        button.SetLit(0);
    }
}

// The toolkit's global tooltip switch and each button's own flag both follow the setting.
void ButtonPanel::SetToolTipsEnabled(bool enabled) {
    wxToolTip::Enable(enabled);
    for (CommandButton& button : direction_buttons) button.SetTipsEnabled(enabled);
    for (CommandButton& button : user_buttons) button.SetTipsEnabled(enabled);
}

int ButtonPanel::GetPanelWidth() const { return wide ? kWidePanelWidth : kNarrowPanelWidth; }

void ButtonPanel::LayoutButtons() {
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    ButtonCell cells[kPanelButtonCount];
    layout_button_cells(wide != 0, width, height, cells);
    // Cells 0 to 10 go to the direction buttons and cells 11 to 22 to user_buttons, in the same
    // order.
    for (int i = 0; i < kPanelButtonCount; ++i) {
        CommandButton& button =
            i < kDirectionButtons ? direction_buttons[i] : user_buttons[i - kDirectionButtons];
        button.SetSize(cells[i].x, cells[i].y, cells[i].width, cells[i].height, wxSIZE_AUTO);
    }
}

// Every resize lays the buttons out again, since in the wide arrangement the cell size follows the
// client size.
void ButtonPanel::OnSize(wxSizeEvent& WXUNUSED(event)) { LayoutButtons(); }

// The panel never keeps focus: it passes focus to the main frame's input line.
void ButtonPanel::OnSetFocus(wxFocusEvent& WXUNUSED(event)) { main_frame->FocusInputLine(); }
