// Shown when a logged-in player asks to exit: offers to log the character off first.
#pragma once
#include <wx/dialog.h>

class LogoffWarningDialog : public wxDialog {
public:
    LogoffWarningDialog(wxWindow* parent, wxWindowID id, const wxString& title);
    ~LogoffWarningDialog() override = default;

    void OnLogoff(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
