#include "tests/support/keyboard_layout.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/gui_test_support.h"

// Last: the X headers define macros (None, Bool, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

GdkKeymap* Keymap() { return gdk_keymap_get_for_display(gdk_display_get_default()); }

// What a shell command printed, or "" when it failed.
std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    return pclose(pipe) == 0 ? text : std::string();
}

// The "layout:" line of setxkbmap -query, or "us".
std::string CurrentLayouts() {
    const std::string query = Output("setxkbmap -query 2>/dev/null");
    const std::string key = "layout:";
    const size_t at = query.find(key);
    if (at == std::string::npos) return "us";
    size_t from = query.find_first_not_of(" \t", at + key.size());
    size_t to = query.find('\n', from);
    return query.substr(from, to - from);
}

void CountChange(GdkKeymap*, gpointer changes) { ++*static_cast<int*>(changes); }

// Runs setxkbmap and waits until GTK reports the keymap changed.
bool Switch(const std::string& layouts) {
    int changes = 0;
    const gulong handler =
        g_signal_connect(Keymap(), "keys-changed", G_CALLBACK(CountChange), &changes);
    const bool ran = std::system(("setxkbmap -layout '" + layouts + "'").c_str()) == 0;
    const bool seen = ran && WaitFor("the new keymap in the toolkit", [&] { return changes > 0; });
    g_signal_handler_disconnect(Keymap(), handler);
    return seen;
}

// The lowest level at which a key of the active group gives keysym, with that key's code; -1 when
// none does.
int LowestLevelGiving(unsigned keysym, int* keycode) {
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    int level = -1;
    if (gdk_keymap_get_entries_for_keyval(Keymap(), keysym, &keys, &count)) {
        for (gint i = 0; i < count; ++i) {
            if (keys[i].group == 0 && (level < 0 || keys[i].level < level)) {
                level = keys[i].level;
                *keycode = static_cast<int>(keys[i].keycode);
            }
        }
        g_free(keys);
    }
    return level;
}

}  // namespace

KeyboardLayout::KeyboardLayout(const std::string& layouts) : before_(CurrentLayouts()) {
    switched_ = Switch(layouts);
    EXPECT_TRUE(switched_) << "setxkbmap -layout " << layouts;
}

KeyboardLayout::~KeyboardLayout() {
    if (switched_) {
        EXPECT_TRUE(Switch(before_)) << "setxkbmap -layout " << before_;
    }
}

void PressKeyCodes(const std::vector<int>& keycodes) {
    Display* display = XDisplay();
    for (int keycode : keycodes) XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    for (auto it = std::rbegin(keycodes); it != std::rend(keycodes); ++it) {
        XTestFakeKeyEvent(display, *it, False, CurrentTime);
    }
    XFlush(display);
}

void HandlePressedKeys() {
    // The server's answer comes after the events it made for the keys already pressed, so once
    // it is in they all wait in the program's queue; the toolkit handles each in full (input
    // method, key and character handlers) as it takes it from there.
    XSync(XDisplay(), False);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    wxTheApp->ProcessPendingEvents();
}

int KeyCodeGiving(unsigned keysym) {
    int keycode = 0;
    LowestLevelGiving(keysym, &keycode);
    return keycode;
}

int TypeWithActiveLayout(unsigned keysym) {
    int keycode = 0;
    const int level = LowestLevelGiving(keysym, &keycode);
    const int shift = KeyCodeGiving(GDK_KEY_Shift_L);
    const int altgr = KeyCodeGiving(GDK_KEY_ISO_Level3_Shift);
    switch (level) {
        case 0:
            PressKeyCodes({keycode});
            break;
        case 1:
            PressKeyCodes({shift, keycode});
            break;
        case 2:
            PressKeyCodes({altgr, keycode});
            break;
        case 3:
            PressKeyCodes({altgr, shift, keycode});
            break;
        default:
            return -1;
    }
    return level;
}
