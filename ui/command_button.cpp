// A button the server labels and programs: a click runs its command through the command
// dispatcher as if typed, and its colours show whether it is active and lit.
#include "ui/command_button.h"

#include "core/string_utils.h"
#include "ui/main_frame.h"

namespace {

struct ButtonColours {
    const char* background;
    const char* foreground;
};

constexpr ButtonColours kActiveLit = {"#808080", "#ffff00"};
constexpr ButtonColours kActiveUnlit = {"#303030", "#a0a000"};
constexpr ButtonColours kInactive = {"#202020", "#606060"};

constexpr const char* kUnusedCaption = "UNUSED";

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CommandButton, TipButton)
    EVT_BUTTON(wxID_ANY, CommandButton::OnClick)
wxEND_EVENT_TABLE()
// clang-format on

CommandButton::CommandButton(wxWindow* parent) { Create(parent); }

bool CommandButton::Create(wxWindow* parent) {
    if (!TipButton::Create(parent, wxID_ANY)) return false;
    label[0] = '\0';
    command[0] = '\0';
    active = false;
    lit = true;
    UpdateColours();
    SetLabel(kUnusedCaption);
    return true;
}

void CommandButton::Set(const char* label_text, const char* command_text, bool active_flag) {
    copy_bounded(label, label_text, kButtonTextSize);
    SetLabel(wxString::From8BitData(label));
    // Newlines stay: a command may hold several lines for the server.
    copy_bounded(command, command_text, kButtonTextSize);
    ClearTip();
    active = active_flag;
    lit = false;
    UpdateColours();
}

void CommandButton::MakeUnused() {
    Set(kUnusedCaption, nullptr, false);
    SetTip(nullptr);
}

void CommandButton::Activate() {
    active = true;
    UpdateColours();
}

void CommandButton::Deactivate() {
    active = false;
    UpdateColours();
}

void CommandButton::SetLit(int flag) {
    lit = flag != 0;
    UpdateColours();
}

void CommandButton::UpdateColours() {
    const ButtonColours& colours = !active ? kInactive : (lit ? kActiveLit : kActiveUnlit);
    SetBackgroundColour(wxColour(colours.background));
    SetForegroundColour(wxColour(colours.foreground));
}

void CommandButton::OnClick(wxCommandEvent& WXUNUSED(event)) {
    if (active) {
        // The dispatcher may reprogram this very button (connect resets the user buttons), so
        // it gets a copy rather than the buffer it could overwrite.
        char line[kButtonTextSize];
        copy_bounded(line, command, kButtonTextSize);
        main_frame->ProcessCommand(line);
    }
    main_frame->FocusInputLine();
}
