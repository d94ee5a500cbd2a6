// Shown when a logged-in player asks to disconnect: offers to log the character off first.
#pragma once
#include <wx/dialog.h>

class DisconnectWarningDialog : public wxDialog {
public:
    DisconnectWarningDialog(wxWindow* parent, wxWindowID id, const wxString& title);
    ~DisconnectWarningDialog() override = default;

    void OnLogoff(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
