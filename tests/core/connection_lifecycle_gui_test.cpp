// The timer tick and the life of a connection against a real listener on the loopback interface:
// the automatic first connect, the identification line, lost connections, the quit countdown,
// break and suspend, and the queued web link.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/client_id.h"
#include "core/connection.h"
#include "core/string_utils.h"
#include "output/output_view.h"
#include "output/pending_url.h"
#include "output/text_row.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/loopback_server.h"
#include "ui/button_panel.h"
#include "ui/main_frame.h"
#include "ui/url_opener.h"

namespace {

// Read by length so control bytes and the identification line compare exactly.
std::string Queued() { return std::string(send_queue.bytes, send_queue.length); }

// Exactly 32 characters, copied into client_id in SetUp so the identification line below is fully
// known.
const char kTestClientId[] = "TESTID0123456789abcdef0123456789";
const std::string kIdentification = std::string("_qClient ") + kTestClientId + " 0.978a\n";
const char kHints[] =
    "\n\nTo open another session, type 'connect'.\nTo exit this program, type 'exit' or "
    "'quit'.\n\n";

class ConnectionLifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listening());
        saved_host = server_host;
        saved_port = server_port;
        server_host = "127.0.0.1";
        server_port = server.port();
        copy_bounded(client_id, kTestClientId, sizeof client_id);
        quit_countdown = 0;
        // Zero so the first tick performs the automatic connect.
        network_started = 0;
        pending_url.flag = 0;
        net_buffers_clear();
        frame = CreateTestFrame();
    }
    void TearDown() override {
        DestroyTestFrame();
        if (server_socket != -1) close(server_socket);
        server_socket = -1;
        quit_countdown = 0;
        network_started = 1;
        // TickDoesNothingBeforeFrameIsReady clears frame_ready, and the other globals are put back
        // for the tests that follow.
        frame_ready = 1;
        pending_url.flag = 0;
        net_buffers_clear();
        server_host = saved_host;
        server_port = saved_port;
    }

    void Tick() {
        // A timer event is built and OnTimer is called directly, so ticks happen without running
        // an event loop.
        wxTimerEvent event(frame->timer);
        frame->OnTimer(event);
    }
    LoopbackServer::Pump Ticking() {
        // Handed to the server's waits as the pump, so the frame keeps sending and receiving while
        // a wait lasts.
        return [this] { Tick(); };
    }

    // The first tick connects; the listener takes the connection and reads the identification.
    void ConnectByFirstTick() {
        Tick();
        ASSERT_NE(server_socket, -1);
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(server.WaitForReceived("0.978a\n", 5000, Ticking()));
    }

    std::string GainedSince(const std::string& before) {
        std::string now = ShownText(frame);
        // If the output got shorter, a marker is returned instead of calling substr past the end,
        // and the mismatch is reported.
        return now.size() >= before.size() ? now.substr(before.size()) : "<output shrank>";
    }

    LoopbackServer server;
    MainFrame* frame = nullptr;
    const char* saved_host = nullptr;
    int saved_port = 0;
};

// While frame_ready is 0, a tick changes nothing. It does not connect or count down, it leaves the
// link flag set, and no connection reaches the listener within 50 ms.
TEST_F(ConnectionLifecycleTest, TickDoesNothingBeforeFrameIsReady) {
    frame_ready = 0;
    quit_countdown = 5;
    pending_url.flag = 1;

    Tick();

    EXPECT_EQ(network_started, 0);
    EXPECT_EQ(server_socket, -1);
    EXPECT_EQ(quit_countdown, 5);
    EXPECT_EQ(pending_url.flag, 1);
    EXPECT_FALSE(server.Accept(50));
}

TEST_F(ConnectionLifecycleTest, FirstTickConnectsAndIdentifies) {
    std::string before = ShownText(frame);
    ConnectByFirstTick();

    EXPECT_EQ(network_started, 1);
    EXPECT_EQ(server.received(), kIdentification);
    EXPECT_EQ(GainedSince(before), "\n\nConnecting...\n");

    // Received bytes are decoded on the tick that takes them, more than one buffer's worth too.
    std::string text;
    // 25000 bytes with a newline at every 80th character, more than one receive buffer's worth.
    for (int i = 0; i < 25000; ++i) text += (i % 80 == 79) ? '\n' : static_cast<char>('a' + i % 26);
    before = ShownText(frame);
    ASSERT_TRUE(server.Send(text));
    // The frame keeps ticking until all of the text is shown; the receive buffer must then be
    // empty.
    EXPECT_TRUE(WaitFor("all text shown", [&] {
        Tick();
        return ShownText(frame).size() >= before.size() + text.size();
    }));
    EXPECT_EQ(GainedSince(before), text);
    EXPECT_EQ(recv_buffer.length, 0);
}

// A refused first connect still sets network_started and shows the failure. Later ticks do not try
// again, even once the port is live.
TEST_F(ConnectionLifecycleTest, FailedFirstConnectIsNotRetried) {
    server_port = LoopbackServer::RefusedPort();
    std::string before = ShownText(frame);

    Tick();

    EXPECT_EQ(network_started, 1);
    EXPECT_EQ(server_socket, -1);
    EXPECT_EQ(GainedSince(before),
              std::string("\n\nConnecting...\n\n\nUnable to connect to server.") + kHints);

    server_port = server.port();
    Tick();
    Tick();
    EXPECT_EQ(server_socket, -1);
    EXPECT_FALSE(server.Accept(50));
}

// One way for the peer to end a connection, and the reason the client is expected to show for it.
struct LossCase {
    const char* name;
    std::function<void(LoopbackServer&)> end;
    const char* message;
};

TEST_F(ConnectionLifecycleTest, LostConnectionGoesOffline) {
    const LossCase cases[] = {
        {"peer closes", [](LoopbackServer& s) { s.CloseClient(); },
         "Connection closed by foreign host."},
        {"peer resets", [](LoopbackServer& s) { s.ResetClient(); },
         "Connection closed by foreign host."},
        {"urgent data", [](LoopbackServer& s) { s.SendUrgent('!'); },
         "Abnormal disconnect - network connection lost."},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each round so ConnectByFirstTick reconnects after the previous case went offline.
        network_started = 0;
        ConnectByFirstTick();
        frame->logged_in = 1;
        // hp gets a value here so that its reset to -1 on disconnect can be seen.
        frame->OnHpTag("10 20 30 40 50 60");
        std::string before = ShownText(frame);

        c.end(server);
        ASSERT_TRUE(WaitFor("disconnect", [&] {
            Tick();
            return server_socket == -1;
        }));

        // Every loss ends the same way: the message and hints are shown, logged_in is cleared, hp
        // goes to -1, the user buttons show Connect and Quit, and direction button 1 is inactive.
        EXPECT_EQ(GainedSince(before), std::string("\n\n") + c.message + kHints);
        EXPECT_EQ(frame->logged_in, 0);
        EXPECT_EQ(frame->vitals_bar.hp, -1);
        EXPECT_STREQ(frame->button_panel->user_buttons[0].label, "Connect");
        EXPECT_STREQ(frame->button_panel->user_buttons[kUserButtons - 1].label, "Quit");
        EXPECT_FALSE(frame->button_panel->direction_buttons[1].active);
    }
}

TEST_F(ConnectionLifecycleTest, BytesLeftByPollMessageAreDecodedOnNextConnection) {
    ConnectByFirstTick();
    server.CloseClient();
    // Waits until the closed socket reads as ready, so the next tick sees the loss.
    pollfd closed = {server_socket, POLLIN, 0};
    ASSERT_EQ(poll(&closed, 1, 5000), 1);
    // Bytes that arrived on the tick whose poll reports the loss.
    const char left[] = "left over\n";
    // Bytes placed by hand in the receive buffer stand for data that arrived on the tick whose
    // poll reports the loss.
    memcpy(recv_buffer.bytes, left, sizeof left - 1);
    recv_buffer.length = sizeof left - 1;
    // On the loss, those bytes are neither shown nor dropped; they stay in the buffer.
    Tick();
    ASSERT_EQ(server_socket, -1);
    EXPECT_EQ(ShownText(frame).find("left over"), std::string::npos);
    EXPECT_EQ(recv_buffer.length, static_cast<int>(sizeof left - 1));

    frame->ProcessCommand("connect");
    ASSERT_NE(server_socket, -1);
    ASSERT_TRUE(server.Accept());
    // The first tick on the new connection decodes the kept bytes.
    Tick();
    EXPECT_NE(ShownText(frame).find("left over\n"), std::string::npos);
}

// A break queued while offline survives the connect and goes out ahead of the identification line.
TEST_F(ConnectionLifecycleTest, BreakQueuedOfflineLeavesFirstOnNextConnection) {
    network_started = 1;
    frame->SendBreak();
    EXPECT_EQ(Queued(), "\x03\n");

    frame->ProcessCommand("connect");
    ASSERT_NE(server_socket, -1);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(server.WaitForReceived("0.978a\n", 5000, Ticking()));
    EXPECT_EQ(server.received(), "\x03\n" + kIdentification);
}

struct ControlCase {
    const char* name;
    std::function<void(MainFrame*)> send;
    const char* queued;
};

TEST_F(ConnectionLifecycleTest, BreakAndSuspendReplaceQueuesAndResetOutput) {
    network_started = 1;
    const ControlCase cases[] = {
        {"break", [](MainFrame* f) { f->SendBreak(); }, "\x03\n"},
        {"suspend", [](MainFrame* f) { f->SendSuspend(); }, "\x1a\n"},
    };
    // Break and suspend each replace whatever is queued with their own control byte and a newline.
    // They also empty the receive buffer, set the parser state to 1, return to follow mode and
    // show one newline.
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        net_buffers_clear();
        send_line("waiting line");
        recv_buffer.length = 5;
        frame->parser_state = 23;
        frame->StopFollowing();
        std::string before = ShownText(frame);

        c.send(frame);

        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(recv_buffer.length, 0);
        EXPECT_EQ(frame->parser_state, 1);
        EXPECT_EQ(frame->output_view->follow, 1);
        EXPECT_EQ(GainedSince(before), "\n");
    }
}

TEST_F(ConnectionLifecycleTest, QuitDestroysFrameOnFourthTickWithoutClosing) {
    ConnectByFirstTick();
    const std::string settings_file = UseTemporaryHome() + "/.Quarrow";
    // The settings file in the temporary home is removed first, so its reappearance shows when
    // saving happens.
    std::remove(settings_file.c_str());

    quit_countdown = 3;
    // RequestQuit starts the countdown at 5 even when one is already running.
    frame->RequestQuit();  // a running countdown starts over
    EXPECT_EQ(quit_countdown, 5);
    // A line entered during the countdown is still sent.
    frame->ProcessCommand("last words");

    const int expected[] = {4, 3, 2};
    for (int value : expected) {
        // The countdown goes 4, 3, 2 over three ticks, and the frame is not yet queued for
        // deletion.
        Tick();
        EXPECT_EQ(quit_countdown, value);
        EXPECT_FALSE(wxPendingDelete.Member(frame));
    }
    EXPECT_TRUE(server.WaitForReceived("last words\n", 5000));
    EXPECT_NE(access(settings_file.c_str(), F_OK), 0);

    // The tick that brings the countdown to 1 saves the settings and queues the frame for
    // deletion. The socket stays open and the server sees no close.
    Tick();
    EXPECT_EQ(quit_countdown, 1);
    EXPECT_EQ(access(settings_file.c_str(), F_OK), 0) << "settings were not saved";
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    EXPECT_NE(server_socket, -1);  // the server is not told
    server.ReadAvailable();
    EXPECT_FALSE(server.client_closed());

    // Deletion happens at idle time; afterwards the frame is gone and must not be deleted again.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr);
    // The frame this pointed to is gone, so the pointer is cleared.
    main_frame = nullptr;
}

TEST_F(ConnectionLifecycleTest, TickOpensQueuedLinkOnce) {
    network_started = 1;
    std::string opened;
    int opens = 0;
    // The opener is replaced by a recorder so no browser is started; the previous opener is
    // restored below.
    UrlOpener previous = set_url_opener([&](const std::string& url) {
        opened = url;
        ++opens;
    });
    copy_bounded(pending_url.text, "https://example.org/maps", kPendingUrlSize);
    pending_url.flag = 1;

    // The first tick opens the link and clears the flag, so the second tick opens nothing and
    // exactly one open is recorded.
    Tick();
    Tick();

    set_url_opener(previous);
    EXPECT_EQ(pending_url.flag, 0);
    EXPECT_EQ(opened, "https://example.org/maps");
    EXPECT_EQ(opens, 1);
}

struct ScrollCase {
    const char* name;
    std::function<void(MainFrame*)> act;
};

TEST_F(ConnectionLifecycleTest, ScrollForwardersLeaveFollowModeAndFollowEndReturns) {
    network_started = 1;
    std::string lines;
    // 200 lines give the view something to scroll.
    for (int i = 0; i < 200; ++i) lines += "line\n";
    frame->ProcessServerData(lines.data(), static_cast<int>(lines.size()));
    const ScrollCase cases[] = {
        {"scroll up", [](MainFrame* f) { f->ScrollUp(3); }},
        {"scroll down", [](MainFrame* f) { f->ScrollDown(3); }},
        {"page up", [](MainFrame* f) { f->PageUp(); }},
        {"page down", [](MainFrame* f) { f->PageDown(); }},
        {"stop following", [](MainFrame* f) { f->StopFollowing(); }},
    };
    // Each action starts from follow mode and must leave it. FollowEnd at the end must return to
    // following.
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame->FollowEnd();
        ASSERT_EQ(frame->output_view->follow, 1);
        c.act(frame);
        EXPECT_EQ(frame->output_view->follow, 0);
    }
    frame->FollowEnd();
    EXPECT_EQ(frame->output_view->follow, 1);
}

}  // namespace
