// What a key press is to the input line's shortcut tables. The toolkit reports AltGr as Ctrl+Alt
// and names a key by the character the active layout gives it; the tables mean the Ctrl key
// itself, and a key as a Latin layout names it, so that AltGr types its characters and the
// shortcuts stay on their keys under any layout. With AltGr and Ctrl both held the key stands
// for the character AltGr gives it: that is how such a keyboard reaches Ctrl with a backslash.
#pragma once

class wxKeyEvent;

class ShortcutKey {
public:
    // Read from the toolkit's own key event when event was made from it; an event made by the
    // program or a test is taken as it stands.
    explicit ShortcutKey(const wxKeyEvent& event);

    // The modifier keys held. AltGr is neither Ctrl nor Alt.
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
    // The key-down code the tables match: the toolkit's own; with AltGr and Ctrl held, the code
    // of the character AltGr gives the key (Shift aside); or, for a key that the active layout
    // gives a letter of another script (a Cyrillic letter), the code of the key's character in a
    // Latin layout (letters upper case, as the toolkit reports them).
    int code = 0;
    // True when code comes from a Latin layout. The toolkit makes no character event for Ctrl
    // with such a key.
    bool from_latin_layout = false;
    // The character the press types at the level held (AltGr's letter with AltGr), or 0 when
    // the key gives none or the event was not made from the toolkit's own.
    unsigned character = 0;
};

// The character the US layout gives the key with this key code (X numbering, as the display
// server and GTK report it), unshifted; 0 for a key without one.
int us_layout_character(int hardware_keycode);
