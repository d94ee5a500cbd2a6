#include "tests/support/window_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/toplevel.h>

#include "tests/support/gui_test_support.h"
#include "tests/support/on_screen.h"
#include "tests/support/toolkit_messages.h"

// Last: the X headers define macros (None, Bool, Status) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

::Window XWindowOf(GtkWidget* top) { return gdk_x11_window_get_xid(gtk_widget_get_window(top)); }

::Window XWindowOf(wxTopLevelWindow* top) {
    return XWindowOf(static_cast<GtkWidget*>(top->GetHandle()));
}

void RequestActivation(::Window target) {
    Display* display = XDisplay();
    if (WindowManagerRunning()) {
        // Source 2: a pager or task list, acting for the player; the window manager obeys it.
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = target;
        message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2;
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else {
        XSetInputFocus(display, target, RevertToParent, CurrentTime);
    }
    XFlush(display);
}

// The window a window manager names on the root window as its own while it runs (the EWMH
// check), or 0.
::Window SupportingWindow() {
    Display* display = XDisplay();
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &left, &data) == Success &&
        data != nullptr && count == 1 && format == 32) {
        found = *reinterpret_cast<::Window*>(data);
    }
    if (data != nullptr) XFree(data);
    // A window manager that has ended may leave the property behind, naming a window that is
    // gone.
    if (found != 0) {
        GdkDisplay* gdk = gdk_display_get_default();
        gdk_x11_display_error_trap_push(gdk);
        XWindowAttributes attributes;
        const Status exists = XGetWindowAttributes(display, found, &attributes);
        if (gdk_x11_display_error_trap_pop(gdk) != 0 || exists == 0) found = 0;
    }
    return found;
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace

const char* const WindowManager::kMenuBarCritical =
    "gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed";

WindowManager::WindowManager() {
    if (SupportingWindow() != 0) {
        ADD_FAILURE() << "a window manager already runs on this display";
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "cannot start the window manager";
        return;
    }
    pid_ = pid;
    SetAsideCritical(kMenuBarCritical);
    if (!WaitFor(
            "the window manager managing the screen",
            [pid] { return SupportingWindow() != 0 || !Alive(pid); }, 10000) ||
        SupportingWindow() == 0) {
        ADD_FAILURE() << "openbox did not start (is the package installed?)";
    }
    // Windows already on screen are taken over, framed and placed anew.
    RunToolkitFor(200);
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const pid_t pid = pid_;
    if (!WaitFor(
            "the window manager gone", [pid] { return !Alive(pid); }, 5000)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // The windows it framed are handed back to the screen.
    RunToolkitFor(100);
    SetAsideCritical("");
}

bool WindowManagerRunning() { return SupportingWindow() != 0; }

void RequestActivationLikeThePlayer(wxTopLevelWindow* window) {
    RequestActivation(XWindowOf(window));
}

void RequestActivationLikeThePlayer(GtkWindow* window) {
    RequestActivation(XWindowOf(GTK_WIDGET(window)));
}

bool ActivateLikeThePlayer(wxTopLevelWindow* window) {
    RequestActivationLikeThePlayer(window);
    return WaitFor("the window active", [window] { return window->IsActive(); });
}

bool DisplayFocusIsIn(wxTopLevelWindow* window) {
    Display* display = XDisplay();
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const ::Window target = XWindowOf(window);
    const ::Window root = DefaultRootWindow(display);
    // Up from the focus window: the toolkit may give the focus to a window inside its own.
    while (focus != 0 && focus != PointerRoot && focus != root) {
        if (focus == target) return true;
        ::Window its_root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &its_root, &parent, &children, &count)) return false;
        if (children != nullptr) XFree(children);
        focus = parent;
    }
    return false;
}
