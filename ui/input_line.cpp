// The command entry field: typed lines go to the command dispatcher, a two-bank history steps
// with Up and Down, typed text turns invisible while the server has echo off, and every keyboard
// shortcut of the client is bound here because this field always holds the focus.
#include "ui/input_line.h"

#include <wx/font.h>

#include <cstdio>

#include "core/bounded_text.h"
#include "core/profile.h"
#include "core/settings.h"
#include "output/output_view.h"
#include "ui/child_placement.h"
#include "ui/main_frame.h"
#include "ui/selection_offer.h"
#include "ui/shortcut_key.h"

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

constexpr long kInputStyle = wxTE_MULTILINE | wxTE_RICH | wxTE_PROCESS_ENTER | wxTE_NOHIDESEL;

// The newest recorded command lives here; slots 0 and 1 are the blank line and the edit copy.
constexpr int kNewestSlot = 2;
constexpr int kOldestSlot = kHistorySlots - 1;
// "//history" shows the commands in slots 2 to 20.
constexpr int kListedSlot = 20;

// Key-down codes as the toolkit reports them for the main keyboard, whatever the Shift state.
constexpr int kKeyC = 'C';
constexpr int kKeyPlus = '+';
constexpr int kKeyMinus = '-';
constexpr int kKeyOpenBracket = '[';
constexpr int kKeyCloseBracket = ']';

// Character codes: Ctrl with a letter arrives as 1 to 26.
constexpr int kCtrlA = 1;
constexpr int kCtrlB = 2;
constexpr int kCtrlD = 4;
constexpr int kCtrlK = 11;
constexpr int kEnter = 13;
constexpr int kCtrlP = 16;
constexpr int kCtrlQ = 17;
constexpr int kCtrlS = 19;
constexpr int kCtrlV = 22;
constexpr int kCtrlZ = 26;
constexpr int kCtrlBackslash = 28;

// With NumLock off the toolkit reports the keypad's arrow and page keys in the character event
// with the main keys' codes; only their key-down codes tell them apart. The keypad keys have no
// binding of their own.
bool CameFromKeypad(int char_code, int key_down_code) {
    switch (char_code) {
        case WXK_UP:
            return key_down_code == WXK_NUMPAD_UP;
        case WXK_DOWN:
            return key_down_code == WXK_NUMPAD_DOWN;
        case WXK_PAGEUP:
            return key_down_code == WXK_NUMPAD_PAGEUP;
        case WXK_PAGEDOWN:
            return key_down_code == WXK_NUMPAD_PAGEDOWN;
        default:
            return false;
    }
}

const wxColour& TypedTextColour() {
    static const wxColour white("#ffffff");
    return white;
}

// The field is a text view inside a scrolled window; the view holds the text, the focus and the
// selection.
GtkWidget* TextViewOf(const wxTextCtrl* field) {
    return gtk_bin_get_child(GTK_BIN(field->GetHandle()));
}

GtkTextBuffer* BufferOf(const wxTextCtrl* field) {
    return gtk_text_view_get_buffer(GTK_TEXT_VIEW(TextViewOf(field)));
}

// Over the colours the toolkit gives a field's selection.
GtkCssProvider* HiddenSelectionStyle() {
    static GtkCssProvider* const style = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            provider, "selection, *:selected { color: #000000; background: #000000; }", -1,
            nullptr);
        return provider;
    }();
    return style;
}

void TextOrSelectionMoved(GtkTextBuffer*, gpointer line) {
    static_cast<InputLine*>(line)->OnTextOrSelectionMoved();
}

void MarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark*, gpointer line) {
    TextOrSelectionMoved(buffer, line);
}

// The input method shows a dead key or a compose sequence waiting for its next key as preedit
// text; an empty text when none waits.
void PreeditChanged(GtkTextView*, gchar* preedit, gpointer line) {
    static_cast<InputLine*>(line)->composing = preedit != nullptr && preedit[0] != '\0';
}

bool IsAsciiLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(InputLine, wxTextCtrl)
    EVT_CHAR(InputLine::OnChar)
    EVT_KEY_DOWN(InputLine::OnKeyDown)
    EVT_KEY_UP(InputLine::OnKeyUp)
    EVT_TEXT_COPY(wxID_ANY, InputLine::OnCopyOrCut)
    EVT_TEXT_CUT(wxID_ANY, InputLine::OnCopyOrCut)
wxEND_EVENT_TABLE()
// clang-format on

InputLine::InputLine(wxWindow* parent, wxWindowID id, const wxString& initial_text)
    : wxTextCtrl(parent, id, initial_text, wxPoint(0, 0), wxDefaultSize, kInputStyle,
                 wxDefaultValidator, "text") {
    history[0] = std::make_unique<std::string>();
    history[1] = std::make_unique<std::string>();
    // Offline, Up then Enter reconnects.
    history[kNewestSlot] = std::make_unique<std::string>("connect");

    // The field is a text view in a scrolled window whose vertical scroll bar comes and goes with
    // the text. GTK reports an error for every keystroke when that bar is squeezed below the
    // least height it draws one in, which the field's lowest heights do. Measured now, while the
    // bar is allowed.
    least_height_with_scroll_bar = least_height(this);

    selection_offer = std::make_unique<SelectionOffer>(this);
    // Ahead of the buffer's own handlers, which offer a new selection to other programs.
    g_signal_connect(BufferOf(this), "mark-set", G_CALLBACK(MarkSet), this);
    g_signal_connect(BufferOf(this), "changed", G_CALLBACK(TextOrSelectionMoved), this);
    g_signal_connect(TextViewOf(this), "preedit-changed", G_CALLBACK(PreeditChanged), this);
}

// The banks are unique_ptrs: both release their strings before the control goes.
InputLine::~InputLine() {
    g_signal_handlers_disconnect_by_data(BufferOf(this), this);
    g_signal_handlers_disconnect_by_data(TextViewOf(this), this);
    selection_offer.reset();
}

std::string InputLine::FieldText() const {
    // Byte by byte rather than To8BitData: that conversion gives nothing at all for a text with
    // one character beyond Latin-1 (a pasted typographic quote), and the whole line would be lost.
    const wxString value = GetValue();
    std::string bytes;
    bytes.reserve(value.length());
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it) {
        const wxUniChar c = *it;
        bytes.push_back(c.GetValue() <= 0xff ? static_cast<char>(c.GetValue()) : '?');
    }
    return bytes;
}

void InputLine::RecolourText(const wxColour& colour) {
    // Text put in by SetValue or a font change carries its own colour, which a new foreground
    // colour does not reach.
    const long end = GetLastPosition();
    if (end > 0) SetStyle(0, end, wxTextAttr(colour));
}

void InputLine::ShowSlot(int slot) {
    SetValue(wxString::From8BitData(history[slot]->data(), history[slot]->size()));
    SetInsertionPointEnd();
}

bool InputLine::HasSelection() const {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    return from != to;
}

bool InputLine::IsOutputFrozen() const {
    return main_frame != nullptr && main_frame->output_view != nullptr &&
           main_frame->output_view->follow == 0;
}

void InputLine::SubmitLine() {
    const std::string text = FieldText();
    // The dispatcher takes a terminated line, so a NUL in the field ends it there as well.
    char line[kInputLineLimit + 1];
    const size_t kept = text.size() < static_cast<size_t>(kInputLineLimit)
                            ? text.size()
                            : static_cast<size_t>(kInputLineLimit);
    text.copy(line, kept);
    line[kept] = '\0';

    if (main_frame->logged_in == 1 && current_profile != nullptr &&
        current_profile->cmd_pushthrough != 0 && hidden == 0) {
        // The line stays, selected: typing replaces it and Enter sends it again. Kept from
        // other programs, whose next selection would otherwise drop it and leave the caret in
        // front of it.
        selection_offer->Offer(false);
        SelectAll();
        line_kept = text.empty() ? 0 : 1;
        UpdateSelectionOffer();
    } else {
        SetValue("");
    }
    // The history keeps the whole text even when the dispatcher gets only its start.
    if (line[0] != '\0') AddToHistory(text);
    main_frame->ProcessCommand(line);
}

void InputLine::AddToHistory(const std::string& text) {
    // Passwords typed while the server has echo off must not be recallable.
    if (hidden == 1) return;
    if (!history[kNewestSlot] || *history[kNewestSlot] != text) {
        history[kOldestSlot].reset();
        for (int i = kOldestSlot - 1; i >= kNewestSlot; --i) history[i + 1] = std::move(history[i]);
        history[kNewestSlot] = std::make_unique<std::string>(text);
    }
    history_pos = 1;
    if (history[1]) history[1]->clear();
}

void InputLine::KeepEditCopy() {
    // Typing hidden by the server is a password: it stays in the field alone, where stepping
    // away from it drops it. Kept as the edit copy it would come back, shown, once echo is on.
    *history[1] = hidden == 1 ? std::string() : FieldText();
}

void InputLine::HistoryOlder() {
    const int p = history_pos;
    if (p >= kOldestSlot || !history[p] || !history[p + 1]) return;
    if (p == 1) KeepEditCopy();
    history_pos = p + 1;
    ShowSlot(history_pos);
}

void InputLine::HistoryNewer() {
    const int p = history_pos;
    if (p <= 0) {
        SetValue("");
        return;
    }
    if (!history[p]) return;
    if (p == 1) KeepEditCopy();
    history_pos = p - 1;
    if (history[history_pos]) ShowSlot(history_pos);
}

void InputLine::ListHistory() {
    main_frame->BeginClientMessage();
    main_frame->Print("\nRecent Command History:");
    for (int s = kListedSlot; s >= kNewestSlot; --s) {
        if (!history[s]) continue;
        char number[16];
        std::snprintf(number, sizeof number, "\n%2d - ", s - 1);
        main_frame->Print(number);
        main_frame->Print(history[s]->c_str());
    }
    main_frame->Print("\n");
    main_frame->output_view->RefreshText();
}

void InputLine::StashHistory() {
    for (int s = kNewestSlot; s <= kOldestSlot; ++s) stash[s] = std::move(history[s]);
}

void InputLine::RestoreHistory() {
    for (int s = kNewestSlot; s <= kOldestSlot; ++s) history[s] = std::move(stash[s]);
}

int InputLine::SendFunctionKeyAlias(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code < WXK_F1 || code > WXK_F12) return 0;
    BoundedText alias;
    // Only the first held modifier in this order names the alias.
    const ShortcutKey key(event);
    if (key.ctrl || key.meta) {
        alias.Append("c");
    } else if (key.alt) {
        alias.Append("a");
    } else if (key.shift) {
        alias.Append("s");
    }
    char name[16];
    std::snprintf(name, sizeof name, "f%02d", code - WXK_F1 + 1);
    alias.Append(name);
    main_frame->ProcessCommand(alias.data);
    return 1;
}

int InputLine::IsSelectionEmpty() { return GetStringSelection().empty() ? 1 : 0; }

void InputLine::ClearLine() { SetValue(""); }

void InputLine::HideTypedText() {
    SetBackgroundColour(*wxBLACK);
    SetForegroundColour(*wxBLACK);
    RecolourText(*wxBLACK);
    hidden = 1;
    // A password leaves the field only as the line sent to the server: no other program gets
    // it through the selection, and selecting it does not show it.
    UpdateSelectionOffer();
    HideSelectionColours(true);
}

void InputLine::ShowTypedText() {
    SetBackgroundColour(*wxBLACK);
    SetForegroundColour(TypedTextColour());
    RecolourText(TypedTextColour());
    hidden = 0;
    HideSelectionColours(false);
    UpdateSelectionOffer();
}

void InputLine::UpdateSelectionOffer() { selection_offer->Offer(hidden == 0 && line_kept == 0); }

void InputLine::HideSelectionColours(bool hide) {
    GtkStyleContext* context = gtk_widget_get_style_context(TextViewOf(this));
    GtkStyleProvider* style = GTK_STYLE_PROVIDER(HiddenSelectionStyle());
    gtk_style_context_remove_provider(context, style);
    if (hide) {
        gtk_style_context_add_provider(context, style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
}

void InputLine::OnCopyOrCut(wxClipboardTextEvent& event) {
    // Not passed on while typing is hidden: the toolkit then leaves the clipboard alone.
    if (hidden == 1) return;
    event.Skip();
}

void InputLine::OnTextOrSelectionMoved() {
    if (line_kept == 0) return;
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    if (from == 0 && to == GetLastPosition() && to > 0) return;
    // The player typed over the kept line or moved in it: from now on the field's selection is
    // the player's own, offered to other programs as usual.
    line_kept = 0;
    UpdateSelectionOffer();
}

void InputLine::ApplyStyle(const wxFont& font) {
    // Hidden text must stay invisible through a font change.
    const wxColour text_colour = hidden == 1 ? *wxBLACK : TypedTextColour();
    const wxTextAttr style(text_colour, *wxBLACK, font);
    SetBackgroundColour(*wxBLACK);
    SetForegroundColour(text_colour);
    SetDefaultStyle(style);
    SetFont(font);
    // Setting the font resets colours on some toolkits: apply them again.
    SetBackgroundColour(*wxBLACK);
    SetForegroundColour(text_colour);
    SetDefaultStyle(style);
}

void InputLine::ApplyFont(const wxFont& font) { ApplyStyle(font); }

void InputLine::FitScrollBarTo(int height) {
    // Without room the bar is left out but the text still scrolls (GTK's "external" policy): the
    // view keeps the caret's row in sight, and the field keeps the size it is given instead of
    // asking for the height of all its text.
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(GetHandle());
    const GtkPolicyType wanted =
        height >= least_height_with_scroll_bar ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL;
    GtkPolicyType horizontal = GTK_POLICY_AUTOMATIC;
    GtkPolicyType vertical = GTK_POLICY_AUTOMATIC;
    gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
    if (vertical != wanted) gtk_scrolled_window_set_policy(scrolled, horizontal, wanted);
}

void InputLine::FocusWithinItsWindow() {
    // Grabbing the focus in a window that is not active only records it as that window's focus.
    gtk_widget_grab_focus(TextViewOf(this));
}

void InputLine::OnKeyDown(wxKeyEvent& event) {
    const int was_held = key_held;
    const int was_ctrl = last_key_ctrl;
    const int was_code = last_key_code;
    const ShortcutKey key(event);
    const int code = key.code;
    const bool ctrl = key.ctrl;
    key_held = 1;
    last_key_ctrl = ctrl ? 1 : 0;
    last_key_code = code;

    switch (code) {
        // With a selection the keys reach the field, which collapses the selection to its
        // start or end; only a bare caret at the edge has nowhere to go. A dead key or compose
        // sequence waiting for its next key belongs to the input method, which these keys
        // cancel or complete as in any field.
        case WXK_BACK:
        case WXK_LEFT:
            if (GetInsertionPoint() == 0 && !HasSelection() && !composing) return;
            break;
        case WXK_RIGHT:
            if (GetInsertionPoint() == GetLastPosition() && !HasSelection() && !composing) return;
            break;
        case kKeyC:
            if (!ctrl) break;
            // Auto-repeat of a held Ctrl-C must not send a stream of breaks.
            if (was_held == 1 && was_ctrl == 1 && was_code == kKeyC) return;
            if (IsSelectionEmpty()) {
                ClearLine();
                main_frame->SendBreak();
            } else {
                const long caret = GetInsertionPoint();
                Copy();
                SetSelection(0, 0);
                SetInsertionPoint(caret);
            }
            return;
        case kKeyPlus:
        case WXK_NUMPAD_ADD:
            if (!ctrl) break;
            main_frame->IncreaseFontSize();
            return;
        case kKeyMinus:
        case WXK_NUMPAD_SUBTRACT:
            if (!ctrl) break;
            main_frame->DecreaseFontSize();
            return;
        case kKeyOpenBracket:
            if (!ctrl) break;
            if (key.shift) {
                main_frame->ShrinkInput();
            } else {
                main_frame->DecreaseMapSize();
            }
            return;
        case kKeyCloseBracket:
            if (!ctrl) break;
            if (key.shift) {
                main_frame->GrowInput();
            } else {
                main_frame->IncreaseMapSize();
            }
            return;
        default:
            if (ctrl && key.from_latin_layout && TypeCtrlCharacter(event, code)) return;
            break;
    }
    // Unbound keys reach the control's own handling and produce their character events.
    event.Skip();
}

bool InputLine::TypeCtrlCharacter(const wxKeyEvent& key_down, int latin_code) {
    // The toolkit makes no character event for Ctrl with a letter of another script, so the
    // character table is asked here, with the code Ctrl and the key's Latin character make.
    wxKeyEvent typed(key_down);
    typed.SetEventType(wxEVT_CHAR);
    typed.m_keyCode =
        latin_code >= 'A' && latin_code <= 'Z' ? latin_code - 'A' + kCtrlA : latin_code;
    typed.m_uniChar = static_cast<wxChar>(typed.m_keyCode);
    typed.Skip(false);
    OnChar(typed);
    return !typed.GetSkipped();
}

void InputLine::OnChar(wxKeyEvent& event) {
    int code = event.GetKeyCode();
    if (CameFromKeypad(code, last_key_code)) code = last_key_code;
    const ShortcutKey key(event);
    const bool ctrl = key.ctrl;
    // The toolkit takes AltGr for Ctrl and so turns a letter typed with AltGr into a Ctrl-letter
    // code: without the Ctrl key itself it is the letter, typed as any field types it.
    if (code >= kCtrlA && code <= kCtrlZ && !ctrl && IsAsciiLetter(key.character)) {
        code = static_cast<int>(key.character);
    }

    switch (code) {
        case kCtrlA:
            main_frame->ToggleAutomap();
            return;
        case kCtrlB:
            main_frame->ToggleButtonBar();
            return;
        case kCtrlD:
            ClearLine();
            main_frame->SendBreak();
            if (IsOutputFrozen()) main_frame->FollowEnd();
            event.Skip();
            return;
        case kCtrlK:
            ClearLine();
            return;
        case kEnter:
        case WXK_NUMPAD_ENTER:
            if (IsOutputFrozen()) main_frame->FollowEnd();
            SubmitLine();
            return;
        case kCtrlP:
            main_frame->ToggleStatusBar();
            return;
        case kCtrlQ:
            main_frame->FollowEnd();
            return;
        case kCtrlS:
        case kCtrlZ:
            main_frame->StopFollowing();
            return;
        case kCtrlV:
            Paste();
            return;
        case WXK_ESCAPE:
            if (IsOutputFrozen()) {
                main_frame->FollowEnd();
            } else {
                ClearLine();
                main_frame->output_view->output_text.ResetSelection();
            }
            return;
        case kCtrlBackslash:
        case '\\':
            if (!ctrl) break;
            ClearLine();
            main_frame->SendSuspend();
            return;
        case '+':
        case '=':
        case WXK_ADD:
        case WXK_NUMPAD_ADD:
            if (!ctrl) break;
            main_frame->IncreaseFontSize();
            return;
        case '-':
        case '_':
        case WXK_SUBTRACT:
        case WXK_NUMPAD_SUBTRACT:
            if (!ctrl) break;
            main_frame->DecreaseFontSize();
            return;
        case '[':
            if (!ctrl) break;
            main_frame->DecreaseMapSize();
            return;
        case ']':
            if (!ctrl) break;
            main_frame->IncreaseMapSize();
            return;
        case '{':
            if (!ctrl) break;
            main_frame->ShrinkInput();
            return;
        case '}':
            if (!ctrl) break;
            main_frame->GrowInput();
            return;
        case WXK_UP:
            HistoryOlder();
            return;
        case WXK_DOWN:
            HistoryNewer();
            return;
        case WXK_PAGEUP:
            main_frame->StopFollowing();
            main_frame->PageUp();
            return;
        case WXK_PAGEDOWN:
            main_frame->PageDown();
            return;
        default:
            if (SendFunctionKeyAlias(event)) return;
            break;
    }
    // Any other key unfreezes the output and is typed as usual.
    if (IsOutputFrozen()) main_frame->FollowEnd();
    event.Skip();
}

// Not passed on: nothing below needs the key-up.
void InputLine::OnKeyUp(wxKeyEvent& WXUNUSED(event)) { key_held = 0; }
