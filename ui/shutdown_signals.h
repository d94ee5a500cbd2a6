// The desktop ends a program with a signal: SIGTERM when the user logs off or the machine shuts
// down, SIGHUP when the terminal it was started from goes away. Both become the main window's
// close that cannot be vetoed, so the settings are saved on the way out.
#pragma once
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

class ShutdownSignals : public wxModalDialogHook {
public:
    // Catches both signals with the toolkit's handler, which only takes note; the reaction runs
    // later on the event loop. Needs the application object. One instance at a time.
    ShutdownSignals();
    // Gives both signals their default action back.
    ~ShutdownSignals() override;

    // The window a signal closes. A signal that came before there was one closes it now.
    void SetWindow(wxTopLevelWindow* window);

protected:
    // Modal dialogs run an event loop of their own inside the handler that opened them; the
    // window is closed only once the last of them has returned to its caller.
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    static void OnSignal(int signal);
    void CancelOpenDialogs();
    void CloseWindow();

    static ShutdownSignals* active_;
    bool closing_ = false;
    wxWeakRef<wxTopLevelWindow> window_;
    std::vector<wxDialog*> open_dialogs_;
};
