// The content shared by the two logoff warnings: a centred message over a Logoff / second choice /
// Cancel button row.
#pragma once
#include <wx/string.h>

class wxDialog;

// The dialog style both warnings are created with: a caption with a close box, not resizable.
long warning_dialog_style();

// Fills dialog with the message and the buttons wxID_OK "&Logoff", wxID_NO second_label and
// wxID_CANCEL "&Cancel", and fixes the dialog at the size they need. Logoff is the default.
void build_warning_dialog(wxDialog* dialog, const wxString& message, const wxString& second_label);

// Shows the dialog, modeless, with the keyboard on its Logoff button: Enter pressed as soon as it
// shows logs off, never the quit or disconnect the dialog warns against.
void show_warning_dialog(wxDialog* dialog);
