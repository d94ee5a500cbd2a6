// The warning shown when a logged-in player asks to disconnect: log the character off, disconnect
// anyway, or cancel.
#include "ui/disconnect_warning_dialog.h"

#include "core/connection.h"
#include "ui/main_frame.h"
#include "ui/warning_dialog_layout.h"

namespace {

const char* const kMessage =
    "You are currently connected to the game.\n"
    "\n"
    "If possible, you should 'recall' and 'quit'\n"
    "to log off your character instead of disconnecting.\n"
    "Otherwise, your character may be stranded in\n"
    "the game world without you controlling it.\n"
    "\n"
    "To try to log off the game, click the 'Logoff' button.\n"
    "If you really just want to disconnect, click 'Disconnect'.";

// Sent as if typed, for the game server; offline the quit lines would be the client's own quit.
const char* const kLogoffLines[] = {"", "recall", "quit", "recall", "quit"};

}  // namespace

DisconnectWarningDialog::DisconnectWarningDialog(wxWindow* parent, wxWindowID id,
                                                 const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, warning_dialog_style(),
               "dialog") {
    build_warning_dialog(this, kMessage, "&Disconnect");
}

void DisconnectWarningDialog::OnLogoff(wxCommandEvent&) {
    // Once the connection is gone there is no character to log off, and the lines would end the
    // program, scrollback and all.
    if (server_socket != -1) {
        for (const char* line : kLogoffLines) main_frame->ProcessCommand(line);
    }
    Show(false);
}

void DisconnectWarningDialog::OnDisconnect(wxCommandEvent&) {
    main_frame->ProcessCommand("//disconnect");
    Show(false);
}

// An event table is not a statement clang-format understands.
// clang-format off
wxBEGIN_EVENT_TABLE(DisconnectWarningDialog, wxDialog)
    EVT_BUTTON(wxID_NO, DisconnectWarningDialog::OnDisconnect)
    EVT_BUTTON(wxID_OK, DisconnectWarningDialog::OnLogoff)
wxEND_EVENT_TABLE()
