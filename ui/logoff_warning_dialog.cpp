// The warning shown when a logged-in player asks to exit: log the character off, quit anyway, or
// cancel.
#include "ui/logoff_warning_dialog.h"

#include "core/connection.h"
#include "ui/main_frame.h"
#include "ui/warning_dialog_layout.h"

namespace {

const char* const kMessage =
    "You are currently connected to the game.\n"
    "\n"
    "If possible, you should 'recall' and 'quit'\n"
    "to log off your character before quitting.\n"
    "Otherwise, your character may be stranded in\n"
    "the game world without you controlling it.\n"
    "\n"
    "To try to log off the game, click the 'Logoff' button.\n"
    "If you really want to quit anyway, click 'Quit'.";

// Sent as if typed, for the game server; offline the quit lines would be the client's own quit.
const char* const kLogoffLines[] = {"", "recall", "quit -f", "recall", "quit -f"};

}  // namespace

LogoffWarningDialog::LogoffWarningDialog(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, warning_dialog_style(),
               "dialog") {
    build_warning_dialog(this, kMessage, "&Quit");
}

void LogoffWarningDialog::OnLogoff(wxCommandEvent&) {
    // Once the connection is gone there is no character to log off, and the lines would end the
    // program, scrollback and all.
    if (server_socket != -1) {
        for (const char* line : kLogoffLines) main_frame->ProcessCommand(line);
    }
    Show(false);
}

void LogoffWarningDialog::OnQuit(wxCommandEvent&) {
    main_frame->RequestQuit();
    Show(false);
}

// An event table is not a statement clang-format understands.
// clang-format off
wxBEGIN_EVENT_TABLE(LogoffWarningDialog, wxDialog)
    EVT_BUTTON(wxID_NO, LogoffWarningDialog::OnQuit)
    EVT_BUTTON(wxID_OK, LogoffWarningDialog::OnLogoff)
wxEND_EVENT_TABLE()
