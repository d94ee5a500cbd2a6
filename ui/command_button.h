// A button with a label, a command it runs through the command dispatcher, and state colours.
#pragma once
#include "ui/tip_button.h"

constexpr int kButtonTextSize = 33;

class CommandButton : public TipButton {
public:
    CommandButton() = default;
    explicit CommandButton(wxWindow* parent);
    bool Create(wxWindow* parent);
    ~CommandButton() override = default;

    void Set(const char* label_text, const char* command_text, bool active_flag);
    void MakeUnused();
    void Activate();
    void Deactivate();
    void SetLit(int flag);
    void UpdateColours();
    void OnClick(wxCommandEvent& event);

    char label[kButtonTextSize] = {};
    char command[kButtonTextSize] = {};
    bool active = false;
    bool lit = true;

private:
    wxDECLARE_EVENT_TABLE();
};
