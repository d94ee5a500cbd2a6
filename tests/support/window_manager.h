// A window manager on the test's display, as every player's desktop has one: it decides which
// top-level window is active, decorates and places windows, and passes activation requests on.
// Tests that depend on activation, focus between programs or dialogs run with and without one.
#pragma once
#include <sys/types.h>

class wxTopLevelWindow;
typedef struct _GtkWindow GtkWindow;

class WindowManager {
public:
    // Starts openbox on the display and waits until it manages the screen; a test failure when it
    // cannot be started.
    WindowManager();
    // Stops it and waits until the screen is unmanaged again.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return pid_ > 0; }

    // The one toolkit critical a frame with a menu bar logs when a window manager first shows it
    // (a bare toolkit frame logs it too): tests under a window manager set this one text aside.
    static const char* const kMenuBarCritical;

private:
    pid_t pid_ = -1;
};

// True while a window manager manages the display.
bool WindowManagerRunning();

// What the player does to bring a window to the front and type into it: with a window manager,
// the request a task bar or Alt-Tab sends it; without one, the X keyboard focus given to the
// window. Waits until the toolkit reports the window active.
bool ActivateLikeThePlayer(wxTopLevelWindow* window);
// The same request without the wait, for a window whose activation wxWidgets does not track (the
// GTK font dialog): the caller waits for what shows it.
void RequestActivationLikeThePlayer(wxTopLevelWindow* window);
// The same for a bare GTK window.
void RequestActivationLikeThePlayer(GtkWindow* window);

// True when the display's keyboard focus is in this top-level window (on it or one of its X
// windows): where the display server sends the keys typed now.
bool DisplayFocusIsIn(wxTopLevelWindow* window);
