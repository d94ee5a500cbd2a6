// A push button that remembers its tooltip text and can switch the tooltip off.
#pragma once
#include <wx/button.h>

class TipButton : public wxButton {
public:
    TipButton() = default;
    TipButton(wxWindow* parent, wxWindowID id);
    bool Create(wxWindow* parent, wxWindowID id);
    ~TipButton() override = default;

    void ShowTip();
    void HideTip();
    void SetTip(const char* text);
    void ClearTip();
    void SetTipsEnabled(bool enabled);

    wxString tip;
    bool tips_enabled = true;
};
