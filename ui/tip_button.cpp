// A push button that remembers its tooltip text, so the tooltip can be switched off and on again
// without the server having to send it anew.
#include "ui/tip_button.h"

TipButton::TipButton(wxWindow* parent, wxWindowID id) { Create(parent, id); }

bool TipButton::Create(wxWindow* parent, wxWindowID id) {
    if (!wxButton::Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "button")) {
        return false;
    }
#ifdef __WXGTK3__
    // The theme pads text buttons by 16 pixels a side, which leaves a 30-pixel compass button
    // no room at all for its caption.
    GTKApplyCssStyle("* { padding: 0; min-width: 0; min-height: 0; }");
#endif
    return true;
}

void TipButton::ShowTip() {
    // An empty text would still attach a tooltip object; a button without text shows none.
    if (tip.empty()) {
        UnsetToolTip();
    } else {
        SetToolTip(tip);
    }
}

void TipButton::HideTip() { UnsetToolTip(); }

void TipButton::SetTip(const char* text) {
    tip = text != nullptr ? wxString::From8BitData(text) : wxString();
    if (tips_enabled) {
        ShowTip();
    } else {
        HideTip();
    }
}

void TipButton::ClearTip() {
    tip.clear();
    HideTip();
}

void TipButton::SetTipsEnabled(bool enabled) {
    tips_enabled = enabled;
    if (enabled) {
        ShowTip();
    } else {
        HideTip();
    }
}
