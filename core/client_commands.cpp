// The one dispatcher for typed lines, button commands and menu actions: the `//` commands work in
// any state, a few words mean something only while offline, and anything else goes to the server.
#include "core/connection.h"
#include "core/string_utils.h"
#include "output/output_view.h"
#include "ui/main_frame.h"

// The keyboard and command paths call menu handlers with this, so both share one implementation.
wxCommandEvent menu_command_event;

namespace {

constexpr int kQuitCountdownStart = 5;

struct Keyword {
    const char* word;
    int minimum;  // shortest accepted abbreviation
};

// Tested in this order; the first match wins.
constexpr Keyword kHelp = {"//help", 3};
constexpr Keyword kEcho = {"//echo", 3};
constexpr Keyword kBreak = {"//break", 3};
constexpr Keyword kHistory = {"//history", 3};
constexpr Keyword kQuitCommand = {"//quit", 6};
constexpr Keyword kExitCommand = {"//exit", 6};
constexpr Keyword kDisconnect = {"//disconnect", 6};

constexpr Keyword kOfflineConnect[] = {{"connect", 0}, {"restart", 2}, {"start", 2}, {"login", 4}};
constexpr Keyword kOfflineQuit[] = {{"quit", 3}, {"exit", 2}};

bool Matches(const char* line, const Keyword& keyword) {
    return word_abbrev_match(line, keyword.word, keyword.minimum) != 0;
}

}  // namespace

void MainFrame::ProcessCommand(const char* line) {
    if (line == nullptr) return;

    if (Matches(line, kHelp)) {
        OnKeyboardShortcuts(menu_command_event);
    } else if (Matches(line, kEcho)) {
        // Not a client message: follow mode, colours and the decoder are left alone.
        Print("\n");
        const char* rest = next_word(line);
        if (rest != nullptr) Print(rest);
        output_view->RefreshText();
    } else if (Matches(line, kBreak)) {
        SendBreak();
    } else if (Matches(line, kHistory)) {
        ShowHistory();
    } else if (Matches(line, kQuitCommand) || Matches(line, kExitCommand)) {
        quit_countdown = kQuitCountdownStart;
    } else if (Matches(line, kDisconnect)) {
        Disconnect("Disconnecting.");
    } else if (server_socket != -1) {
        send_line(line);
    } else {
        for (const Keyword& keyword : kOfflineConnect) {
            if (Matches(line, keyword)) {
                Connect();
                return;
            }
        }
        for (const Keyword& keyword : kOfflineQuit) {
            if (Matches(line, keyword)) {
                quit_countdown = kQuitCountdownStart;
                return;
            }
        }
    }
}
