// A keyboard layout on the test's display, switched as a player's desktop switches it
// (setxkbmap), and keys pressed through the display server by their place on the keyboard, with
// the modifier keys a player of that layout holds for a character (Shift, AltGr).
#pragma once
#include <string>
#include <vector>

class KeyboardLayout {
public:
    // Switches the display to the layouts (setxkbmap's list, e.g. "de" or "ru,us"; the first is
    // active) and waits until the toolkit has the new keymap. A test failure when it cannot.
    explicit KeyboardLayout(const std::string& layouts);
    // Puts the layout back that the display had before.
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    bool switched() const { return switched_; }

private:
    std::string before_;
    bool switched_ = false;
};

// Keys named by their key codes (X numbering): each is pressed in turn and they are released in
// the reverse order, as a player holds modifiers and presses a key.
void PressKeyCodes(const std::vector<int>& keycodes);

// Waits until the display server has delivered every key pressed so far and the toolkit has
// handled each: what they type is in the field that had the keyboard, what they send is queued.
void HandlePressedKeys();

// The key code of the key that gives keysym (an X key symbol such as 'c' or 0xfe03 for AltGr) in
// the active layout, or 0.
int KeyCodeGiving(unsigned keysym);

// Presses what a player of the active layout presses to type the character with this key symbol:
// its key, with Shift, AltGr or both for the key's second, third and fourth character. Returns
// the level used (0 to 3), or -1 when the layout has no key for it.
int TypeWithActiveLayout(unsigned keysym);
