// The command entry field: history, hidden typing while the server has echo off, and every
// keyboard shortcut of the client.
#pragma once
#include <wx/textctrl.h>

#include <array>
#include <memory>
#include <string>

class SelectionOffer;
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
    // Shows the field's own vertical scroll bar only where a field this high leaves it room to be
    // drawn in; a lower field scrolls to the caret without one.
    void FitScrollBarTo(int height);
    // Makes the field the focus of its top-level window without activating that window: it gets
    // the keys once the player activates the window.
    void FocusWithinItsWindow();

    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    // Copy and cut, from the keys, the field's context menu or the program.
    void OnCopyOrCut(wxClipboardTextEvent& event);
    // The field's text or selection changed.
    void OnTextOrSelectionMoved();

    // A slot is empty when its pointer is null.
    std::array<std::unique_ptr<std::string>, kHistorySlots> stash;
    std::array<std::unique_ptr<std::string>, kHistorySlots> history;
    int history_pos = 1;
    int hidden = 0;
    int key_held = 0;
    int last_key_ctrl = -1;
    int last_key_code = -1;
    // The least height GTK gives the field with its vertical scroll bar, measured at creation.
    int least_height_with_scroll_bar = 0;
    // 1 while the sent line stays in the field selected, until the player changes the text or
    // the selection.
    int line_kept = 0;
    // True while the input method holds a dead key or compose sequence waiting for its next key.
    bool composing = false;
    // Whether the field's selection reaches other programs: not while typing is hidden, nor
    // while the kept line waits to be replaced or sent again.
    std::unique_ptr<SelectionOffer> selection_offer;

private:
    // The field's text as bytes.
    std::string FieldText() const;
    // Gives the text already in the field this colour.
    void RecolourText(const wxColour& colour);
    // Stores the field's text as the edit copy (slot 1) when the player steps away from it.
    void KeepEditCopy();
    // True when a selection of at least one character exists.
    bool HasSelection() const;
    // Puts a stored slot into the field with the caret after its last character.
    void ShowSlot(int slot);
    // True while the output view is scrolled back (not following the newest line).
    bool IsOutputFrozen() const;
    void UpdateSelectionOffer();
    // Runs the character table for Ctrl with a key that the active layout gives no Latin
    // character; true when it consumed the press.
    bool TypeCtrlCharacter(const wxKeyEvent& key_down, int latin_code);
    // Hidden text stays unreadable when selected: the selection is drawn black on black.
    void HideSelectionColours(bool hide);

    wxDECLARE_EVENT_TABLE();
};
