// The command entry field: history, hidden typing while the server has echo off, and every
// keyboard shortcut of the client.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <wx/textctrl.h>

class wxFont;

constexpr int kHistorySlots = 100;

class InputLine : public wxTextCtrl {
public:
    InputLine(wxWindow* parent, wxWindowID id, const wxString& initial_text);
    ~InputLine() override;

    void SubmitLine();
    void AddToHistory(const std::string& text);
    void HistoryOlder();
    void HistoryNewer();
    void ListHistory();
    void StashHistory();
    void RestoreHistory();
    int SendFunctionKeyAlias(const wxKeyEvent& event);
    int IsSelectionEmpty();
    void ClearLine();
    void HideTypedText();
    void ShowTypedText();
    void ApplyStyle(const wxFont& font);
    void ApplyFont(const wxFont& font);

    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    // A slot is empty when its pointer is null.
    std::array<std::unique_ptr<std::string>, kHistorySlots> stash;
    std::array<std::unique_ptr<std::string>, kHistorySlots> history;
    int history_pos = 1;
    int hidden = 0;
    int key_held = 0;
    int last_key_ctrl = -1;
    int last_key_code = -1;

private:
    wxDECLARE_EVENT_TABLE();
};
