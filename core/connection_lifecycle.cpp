// The client's heartbeat and the life of its one connection: the 20 ms tick, connect and
// disconnect, and the small frame operations the rest of the program uses to speak in the output.
#include "automap/automap_window.h"
#include "core/connection.h"
#include "output/output_view.h"
#include "output/pending_url.h"
#include "ui/button_panel.h"
#include "ui/input_line.h"
#include "ui/main_frame.h"

int quit_countdown = 0;
int network_started = 0;

namespace {

// A quit takes effect when the countdown reaches 1, four ticks after it was requested, so that
// lines typed just before still leave on the ticks in between.
constexpr int kQuitCountdownStart = 5;

// Where each tick takes received bytes into. Static so the tick allocates nothing.
char take_buffer[kNetQueueSize];

const char kUnableToConnect[] = "Unable to connect to server.";

// Telnet's interrupt and suspend characters, sent as lines of their own.
constexpr char kBreakByte = 3;
constexpr char kSuspendByte = 26;

void SendControlLine(char byte) {
    net_buffers_clear();
    const char line[2] = {byte, '\0'};
    send_line(line);
}

}  // namespace

void MainFrame::OnTimer(wxTimerEvent& /*event*/) {
    if (!frame_ready) return;
    PollNetwork();
    automap->AnimateStep();
    if (pending_url.flag) {
        pending_url.flag = 0;
        pending_url.text[kPendingUrlSize - 1] = '\0';
        OpenUrl(pending_url.text);
    }
}

void MainFrame::PollNetwork() {
    if (!network_started) {
        // Once per process, whatever the outcome: a failed first attempt waits for the player.
        winsock_start();
        Connect();
        network_started = 1;
    }
    if (server_socket != -1) {
        const char* message = net_poll(server_socket);
        if (message != nullptr) {
            // Bytes that came in on this tick stay queued for the next connection.
            Disconnect(message);
        } else {
            int taken;
            while ((taken = recv_buffer_take(take_buffer, kNetQueueSize)) > 0) {
                ProcessServerData(take_buffer, taken);
            }
        }
    }
    if (quit_countdown > 0) {
        --quit_countdown;
        if (quit_countdown == 1) {
            // At 1 the close saves and destroys the frame. The countdown stays there, so that a
            // close arriving before the frame is deleted goes through as well.
            Close(true);
        }
    }
}

void MainFrame::Connect() {
    input_line->StashHistory();
    button_panel->ResetUserButtons();
    BeginClientMessage();
    Print("\n");
    Print("Connecting...\n");
    server_socket = net_connect(server_host, server_port);
    if (server_socket == -1) Disconnect(kUnableToConnect);
    output_view->RefreshText();
}

void MainFrame::Disconnect(const char* reason) {
    net_close(server_socket);
    server_socket = -1;
    logged_in = 0;
    HideWarnings();
    vitals_bar.ResetValues();
    vitals_bar.Redraw();
    input_line->RestoreHistory();
    BeginClientMessage();
    Print("\n");
    Print(reason);
    Print("\n");
    Print("\n");
    Print("To open another session, type 'connect'.\n");
    Print("To exit this program, type 'exit' or 'quit'.\n");
    Print("\n");
    output_view->RefreshText();
    button_panel->DisableDirections();
    button_panel->ResetUserButtons();
    button_panel->ShowOfflineButtons();
    automap->ClearMap();
    LayoutChildren();
}

void MainFrame::RequestQuit() { quit_countdown = kQuitCountdownStart; }

void MainFrame::BeginClientMessage() {
    output_view->FollowEnd();
    output_view->ResetAnsiState();
    Print("\n");
    // A tag half read when the client speaks is lost: its rest shows as text.
    parser_state = 1;
    tag_name[0] = '\0';
    end_tag_name[0] = '\0';
}

void MainFrame::Print(const char* text) {
    if (text == nullptr) return;
    output_view->AddText(text);
}

void MainFrame::SendBreak() {
    SendControlLine(kBreakByte);
    BeginClientMessage();
    // The fresh line is a message of its own: show it now, not with the next server text.
    output_view->RefreshText();
}

void MainFrame::SendSuspend() {
    SendControlLine(kSuspendByte);
    BeginClientMessage();
    // The fresh line is a message of its own: show it now, not with the next server text.
    output_view->RefreshText();
}

void MainFrame::ShowHistory() { input_line->ListHistory(); }

void MainFrame::ShowTypedText() { input_line->ShowTypedText(); }

void MainFrame::HideTypedText() { input_line->HideTypedText(); }

void MainFrame::StopFollowing() { output_view->StopFollowing(); }

void MainFrame::FollowEnd() { output_view->FollowEnd(); }

void MainFrame::ScrollUp(int n) {
    output_view->StopFollowing();
    output_view->ScrollLinesUp(n);
}

void MainFrame::ScrollDown(int n) {
    output_view->StopFollowing();
    output_view->ScrollLinesDown(n);
}

void MainFrame::PageUp() {
    output_view->StopFollowing();
    output_view->PageUp();
}

void MainFrame::PageDown() {
    output_view->StopFollowing();
    output_view->PageDown();
}
