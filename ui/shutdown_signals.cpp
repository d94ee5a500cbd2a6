// SIGTERM and SIGHUP as the main window's close that cannot be vetoed. The toolkit's raw handler
// only records the signal and wakes its event loop; everything here runs on that loop.
#include "ui/shutdown_signals.h"

#include <gtk/gtk.h>
#include <signal.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/dialog.h>

#include <algorithm>

ShutdownSignals* ShutdownSignals::active_ = nullptr;

namespace {

const int kShutdownSignals[] = {SIGTERM, SIGHUP};

void SetKernelAction(void (*action)(int)) {
    struct sigaction sa = {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    for (int signal : kShutdownSignals) sigaction(signal, &sa, nullptr);
}

// Answering a dialog may let go of it; it stays valid until the walk over the list is done.
void HoldWindow(gpointer window, gpointer /*unused*/) { g_object_ref(window); }

wxAssertHandler_t previous_assert_handler = nullptr;

// The toolkit's handler writes a byte to its wake-up pipe unless one is waiting there already.
// Two signals caught at once on two threads (the kernel hands a signal to another thread while
// the main one has one pending) can both write, and reading two bytes trips an assertion. Both
// signals are still recorded and handled; but in a GUI the assertion opens a dialog that nobody
// at a desktop that is logging off answers, and the close would wait behind it.
void FilterAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    if (file.EndsWith("wakeuppipe.cpp") && cond == "size == 1") return;
    previous_assert_handler(file, line, func, cond, msg);
}

}  // namespace

ShutdownSignals::ShutdownSignals() {
    active_ = this;
    Register();
    for (int signal : kShutdownSignals) {
        wxTheApp->SetSignalHandler(signal, &ShutdownSignals::OnSignal);
    }
    // With asserts off nothing is to be let through.
    if (wxTheAssertHandler != nullptr) previous_assert_handler = wxSetAssertHandler(FilterAssert);
}

ShutdownSignals::~ShutdownSignals() {
    // Not through the toolkit: asked for the default action, it keeps its own handler installed.
    SetKernelAction(SIG_DFL);
    if (previous_assert_handler != nullptr) {
        wxSetAssertHandler(previous_assert_handler);
        previous_assert_handler = nullptr;
    }
    active_ = nullptr;
}

void ShutdownSignals::SetWindow(wxTopLevelWindow* window) {
    window_ = window;
    if (closing_ && open_dialogs_.empty()) CloseWindow();
}

void ShutdownSignals::OnSignal(int /*signal*/) {
    if (active_ == nullptr || active_->closing_) return;
    active_->closing_ = true;
    // Any further signal is dropped by the kernel: the close is under way, and the toolkit's own
    // handler must not run while the application object is being torn down.
    SetKernelAction(SIG_IGN);
    if (active_->open_dialogs_.empty()) {
        active_->CloseWindow();
    } else {
        active_->CancelOpenDialogs();
    }
}

int ShutdownSignals::Enter(wxDialog* dialog) {
    // Once the close has begun no new dialog waits for an answer the user will not give.
    if (closing_) return wxID_CANCEL;
    open_dialogs_.push_back(dialog);
    return wxID_NONE;
}

void ShutdownSignals::Exit(wxDialog* dialog) {
    open_dialogs_.erase(std::remove(open_dialogs_.begin(), open_dialogs_.end(), dialog),
                        open_dialogs_.end());
    if (closing_ && open_dialogs_.empty()) {
        // The dialog's caller still has to return; the window goes after it has.
        wxTheApp->CallAfter([] {
            if (active_ != nullptr) active_->CloseWindow();
        });
    }
}

void ShutdownSignals::CancelOpenDialogs() {
    // Innermost first, each answered as its Cancel button would.
    for (auto it = open_dialogs_.rbegin(); it != open_dialogs_.rend(); ++it) {
        if ((*it)->IsModal()) (*it)->EndModal(wxID_CANCEL);
    }
    // GTK's own questions inside them (the file chooser's "replace the file?") run a loop of
    // their own that the toolkit knows nothing of; only an answer ends it, and until it ends,
    // neither does the dialog that asked. Ours were hidden above, so only such questions are left.
    GList* windows = gtk_window_list_toplevels();
    g_list_foreach(windows, HoldWindow, nullptr);
    for (GList* node = windows; node != nullptr; node = node->next) {
        GtkWidget* window = GTK_WIDGET(node->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window) &&
            gtk_window_get_modal(GTK_WINDOW(window))) {
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
        }
    }
    g_list_free_full(windows, g_object_unref);
}

void ShutdownSignals::CloseWindow() {
    wxTopLevelWindow* window = window_.get();
    // A window already on its way out (the quit countdown got there first) has saved.
    if (window == nullptr || window->IsBeingDeleted() ||
        wxTheApp->IsScheduledForDestruction(window)) {
        return;
    }
    window->Close(true);
    // The window is deleted, and the program ends, at the loop's next idle time; a wake-up by a
    // signal alone does not bring one.
    wxWakeUpIdle();
}
