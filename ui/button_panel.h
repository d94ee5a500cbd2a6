// The column of 11 direction buttons and 12 server-programmed user buttons.
#pragma once
#include <wx/window.h>
#include "ui/command_button.h"

// Together these make the 23 buttons of kPanelButtonCount, which the layout fills in this order.
constexpr int kDirectionButtons = 11;
constexpr int kUserButtons = 12;

class ButtonPanel : public wxWindow {
public:
    ButtonPanel(wxWindow* parent, wxWindowID id);
    ~ButtonPanel() override;

    void InitDirectionButtons();
    void EnableDirections();
    void DisableDirections();
    void SetExits(int mask);
    void ResetUserButtons();
    void ClearUserButtons();
    void ShowOfflineButtons();
    void SetUserButtonFromTag(const char* name, const char* body);
    void SetToolTipsEnabled(bool enabled);
    int GetPanelWidth() const;
    void LayoutButtons();

    // Indices follow kDirections; user_buttons[k] is button b(k+1).
    CommandButton direction_buttons[kDirectionButtons];
    CommandButton user_buttons[kUserButtons];
    // Nonzero picks the wide arrangement and a panel width of 190; zero picks the narrow one at
    // 90.
    int wide = 0;

private:
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    wxDECLARE_EVENT_TABLE();
};
