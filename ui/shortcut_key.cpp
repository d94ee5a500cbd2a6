// The modifier keys and the Latin name of a key press, read from GTK's key event.
#include "ui/shortcut_key.h"

#include <wx/event.h>

#include <climits>
#include <memory>

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

// The main block of a US keyboard, unshifted, from key code 10 (the 1 key) to 61 (the slash key);
// a blank where a key gives no character (Backspace, Tab, Return, Ctrl, Shift).
constexpr char kUsMainKeys[] = "1234567890-=  qwertyuiop[]  asdfghjkl;'` \\zxcvbnm,./";
constexpr int kFirstUsKeycode = 10;

// The character of an X key symbol of the ASCII range, or 0.
int AsciiOf(guint keyval) { return keyval > 0x20 && keyval < 0x7f ? static_cast<int>(keyval) : 0; }

struct GdkEventDeleter {
    void operator()(GdkEvent* event) const { gdk_event_free(event); }
};
using OwnedGdkEvent = std::unique_ptr<GdkEvent, GdkEventDeleter>;

// GTK's key event that the toolkit is turning into event, or null when event did not come from
// one (the toolkit keeps the key symbol and the key code of its source in the raw fields).
OwnedGdkEvent SourceOf(const wxKeyEvent& event) {
    OwnedGdkEvent current(gtk_get_current_event());
    if (!current) return nullptr;
    if (current->type != GDK_KEY_PRESS && current->type != GDK_KEY_RELEASE) return nullptr;
    if (current->key.keyval != event.GetRawKeyCode() ||
        current->key.hardware_keycode != event.GetRawKeyFlags()) {
        return nullptr;
    }
    return current;
}

// A character of a script other than Latin (Cyrillic, Greek, Hebrew...). Latin letters beyond
// Latin-1 (a Czech or Croatian key) keep their key's own name, as do keys without a character.
bool IsOfAnotherScript(gunichar character) {
    if (character <= 0xff) return false;
    const GUnicodeScript script = g_unichar_get_script(character);
    return script != G_UNICODE_SCRIPT_LATIN && script != G_UNICODE_SCRIPT_COMMON &&
           script != G_UNICODE_SCRIPT_INHERITED;
}

bool IsCtrlKey(guint keyval) { return keyval == GDK_KEY_Control_L || keyval == GDK_KEY_Control_R; }
bool IsAltKey(guint keyval) { return keyval == GDK_KEY_Alt_L || keyval == GDK_KEY_Alt_R; }

// The unshifted character of the key in the keyboard's first group that gives it an ASCII one,
// else in the US layout; 0 when neither does.
int LatinCharacterOf(const GdkEventKey& key) {
    GdkDisplay* display =
        key.window != nullptr ? gdk_window_get_display(key.window) : gdk_display_get_default();
    GdkKeymapKey* entries = nullptr;
    guint* keyvals = nullptr;
    gint count = 0;
    int character = 0;
    int group = INT_MAX;
    if (display != nullptr &&
        gdk_keymap_get_entries_for_keycode(gdk_keymap_get_for_display(display),
                                           key.hardware_keycode, &entries, &keyvals, &count)) {
        for (gint i = 0; i < count; ++i) {
            const int ascii = AsciiOf(keyvals[i]);
            if (ascii != 0 && entries[i].level == 0 && entries[i].group < group) {
                character = ascii;
                group = entries[i].group;
            }
        }
        g_free(entries);
        g_free(keyvals);
    }
    return character != 0 ? character : us_layout_character(key.hardware_keycode);
}

}  // namespace

int us_layout_character(int hardware_keycode) {
    const int index = hardware_keycode - kFirstUsKeycode;
    if (index < 0 || index >= static_cast<int>(sizeof kUsMainKeys) - 1) return 0;
    const char c = kUsMainKeys[index];
    return c == ' ' ? 0 : c;
}

ShortcutKey::ShortcutKey(const wxKeyEvent& event)
    : ctrl(event.ControlDown()),
      alt(event.AltDown()),
      shift(event.ShiftDown()),
      meta(event.MetaDown()),
      code(event.GetKeyCode()) {
    const OwnedGdkEvent source = SourceOf(event);
    if (!source) return;
    const GdkEventKey& key = source->key;
    // The toolkit adds Ctrl and Alt whenever AltGr (GTK's Mod5) is held; only the keys
    // themselves count here. The press of Ctrl or Alt itself does not carry its own flag yet.
    if ((key.state & GDK_MOD5_MASK) != 0) {
        ctrl = ctrl && ((key.state & GDK_CONTROL_MASK) != 0 || IsCtrlKey(key.keyval));
        alt = alt && ((key.state & GDK_MOD1_MASK) != 0 || IsAltKey(key.keyval));
    }
    if (IsOfAnotherScript(gdk_keyval_to_unicode(key.keyval))) {
        const int latin = LatinCharacterOf(key);
        if (latin != 0) {
            code = latin >= 'a' && latin <= 'z' ? latin - 'a' + 'A' : latin;
            from_latin_layout = true;
        }
    }
}
