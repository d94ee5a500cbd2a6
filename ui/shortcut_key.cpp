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

GdkKeymap* KeymapOf(const GdkEventKey& key) {
    GdkDisplay* display =
        key.window != nullptr ? gdk_window_get_display(key.window) : gdk_display_get_default();
    return display != nullptr ? gdk_keymap_get_for_display(display) : nullptr;
}

// The key symbol the key gives with AltGr alone in the event's group: what it types with AltGr,
// Shift and Ctrl aside. The event's own when the keymap does not say.
guint AltGrKeyvalOf(const GdkEventKey& key) {
    GdkKeymap* keymap = KeymapOf(key);
    guint keyval = 0;
    if (keymap == nullptr ||
        !gdk_keymap_translate_keyboard_state(keymap, key.hardware_keycode, GDK_MOD5_MASK, key.group,
                                             &keyval, nullptr, nullptr, nullptr)) {
        return key.keyval;
    }
    return keyval;
}

// The code the tables know a key by when it gives this key symbol: letters upper case, as the
// toolkit reports them, and Latin-1 as it stands; beyond Latin-1 no code (the toolkit's codes
// from 300 up name keys, not characters). -1 for a key symbol that is no character (a keypad,
// function, editing or dead key), which keeps the toolkit's code.
int CodeOfCharacterKey(guint keyval) {
    if (keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_Equal) return -1;
    const gunichar character = gdk_keyval_to_unicode(keyval);
    if (character < 0x20 || character == 0x7f) return -1;
    if (character >= 'a' && character <= 'z') return static_cast<int>(character - 'a' + 'A');
    return character <= 0xff ? static_cast<int>(character) : WXK_NONE;
}

// The unshifted character of the key in the keyboard's first group that gives it an ASCII one,
// else in the US layout; 0 when neither does.
int LatinCharacterOf(const GdkEventKey& key) {
    GdkKeymap* keymap = KeymapOf(key);
    GdkKeymapKey* entries = nullptr;
    guint* keyvals = nullptr;
    gint count = 0;
    int character = 0;
    int group = INT_MAX;
    if (keymap != nullptr && gdk_keymap_get_entries_for_keycode(keymap, key.hardware_keycode,
                                                                &entries, &keyvals, &count)) {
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
    character = gdk_keyval_to_unicode(key.keyval);
    // The toolkit adds Ctrl and Alt whenever AltGr (GTK's Mod5) is held; only the keys
    // themselves count here. The press of Ctrl or Alt itself does not carry its own flag yet.
    if ((key.state & GDK_MOD5_MASK) != 0) {
        ctrl = ctrl && ((key.state & GDK_CONTROL_MASK) != 0 || IsCtrlKey(key.keyval));
        alt = alt && ((key.state & GDK_MOD1_MASK) != 0 || IsAltKey(key.keyval));
        // The toolkit names the key by its plain character (the + key for the backslash a
        // Swedish keyboard gives it with AltGr); Ctrl with AltGr means Ctrl with AltGr's
        // character.
        if (ctrl) {
            const int altgr_code = CodeOfCharacterKey(AltGrKeyvalOf(key));
            if (altgr_code >= 0) code = altgr_code;
        }
    }
    if (IsOfAnotherScript(gdk_keyval_to_unicode(key.keyval))) {
        const int latin = LatinCharacterOf(key);
        if (latin != 0) {
            code = latin >= 'a' && latin <= 'z' ? latin - 'a' + 'A' : latin;
            from_latin_layout = true;
        }
    }
}
