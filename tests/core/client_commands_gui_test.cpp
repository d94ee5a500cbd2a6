// The command dispatcher against the real frame: client commands by abbreviation in any state,
// other lines to the server while connected, and the offline words.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "core/connection.h"
#include "output/output_view.h"
#include "output/text_row.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/loopback_server.h"
#include "ui/main_frame.h"

namespace {

// The send queue is read by its length rather than up to a terminator, so queued control bytes
// such as \x03 compare exactly.
std::string Queued() { return std::string(send_queue.bytes, send_queue.length); }

const char kHelpLine[] = "Keyboard controls you can use with this client:";
const char kHistoryLine[] = "Recent Command History:";
// Shared tail of both the disconnect message and the failed-connect message.
const char kHints[] =
    "\n\nTo open another session, type 'connect'.\nTo exit this program, type 'exit' or "
    "'quit'.\n\n";
const std::string kDisconnecting = std::string("\n\nDisconnecting.") + kHints;
const std::string kConnectRefused =
    std::string("\n\nConnecting...\n\n\nUnable to connect to server.") + kHints;

// One line for the dispatcher and the effects it must leave: queue contents, quit countdown,
// whether a socket is still open, and the output it adds.
struct CommandCase {
    const char* name;
    const char* line;
    const char* queued;  // what the send queue holds afterwards
    // Expected quit_countdown after the line; every quitting case in the tables expects 5.
    int countdown;
    bool connected_after;
    const char* shown;  // what the output gains, exactly; null to use `contains`
    const char* contains;
};

class ClientCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        // Marked as if the first connect already happened, so commands are tested on their own.
        network_started = 1;
        quit_countdown = 0;
        net_buffers_clear();
        frame = CreateTestFrame();
        // Host and port are process-wide and overwritten below, so they are kept here and put back
        // in TearDown.
        saved_host = server_host;
        saved_port = server_port;
        // Connect attempts in these tests are refused at once.
        server_host = "127.0.0.1";
        server_port = LoopbackServer::RefusedPort();
    }
    void TearDown() override {
        DestroyTestFrame();
        // Any socket left open by PretendConnected or by a real connect is closed and reset to -1,
        // so the next test starts offline.
        if (server_socket != -1) close(server_socket);
        server_socket = -1;
        if (peer != -1) close(peer);
        quit_countdown = 0;
        net_buffers_clear();
        server_host = saved_host;
        server_port = saved_port;
    }

    // A connected state without a server: the dispatcher only looks at the socket handle and
    // the send queue, and nothing here polls.
    void PretendConnected() {
        // While still connected, the same socket pair is kept. After a disconnect case the socket
        // is -1, so a new pair is made.
        if (server_socket != -1) return;
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        server_socket = pair[0];
        // The peer end of an earlier pair is closed before it is replaced, so descriptors do not
        // pile up over the cases.
        if (peer != -1) close(peer);
        peer = pair[1];
    }

    void Run(const CommandCase& c) {
        // Countdown and queue are reset for every case, so the expectations see only this line's
        // effects.
        quit_countdown = 0;
        net_buffers_clear();
        frame->BeginClientMessage();
        // The snapshot is taken after BeginClientMessage, so anything that call shows is not
        // counted as gained.
        std::string before = ShownText(frame);

        frame->ProcessCommand(c.line);

        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(quit_countdown, c.countdown);
        EXPECT_EQ(server_socket != -1, c.connected_after);
        // The gained text is the part after the earlier snapshot, which assumes the shown output
        // only grows.
        std::string gained = ShownText(frame).substr(before.size());
        // "shown" must match the gained text exactly, with "" meaning nothing at all. "contains"
        // only has to appear somewhere in it, and the whole gained text is printed on failure.
        if (c.shown) {
            EXPECT_EQ(gained, c.shown);
        }
        if (c.contains) {
            EXPECT_NE(gained.find(c.contains), std::string::npos) << gained;
        }
    }

    MainFrame* frame = nullptr;
    int peer = -1;
    const char* saved_host = nullptr;
    int saved_port = 0;
};

// While connected, "//" commands match by abbreviation in any letter case. "//" alone, "//ex" and
// "//qui" are not commands and go to the server like any other line, whole and with "\n" added.
// Quit sets the countdown to 5 but keeps the socket; disconnect closes it and shows
// kDisconnecting.
TEST_F(ClientCommandsTest, WhileConnected) {
    const CommandCase cases[] = {
        {"help shortest", "//h", "", 0, true, nullptr, kHelpLine},
        {"help partial", "//he", "", 0, true, nullptr, kHelpLine},
        {"help upper case", "//HELP", "", 0, true, nullptr, kHelpLine},
        {"history", "//hi", "", 0, true, nullptr, kHistoryLine},
        {"too short for a command", "//", "//\n", 0, true, "", nullptr},
        {"ex is not exit", "//ex", "//ex\n", 0, true, "", nullptr},
        {"qui is not quit", "//qui", "//qui\n", 0, true, "", nullptr},
        {"exit", "//exit", "", 5, true, "", nullptr},
        {"quit with words after", "//quit now", "", 5, true, "", nullptr},
        {"quit upper case", "//QUIT", "", 5, true, "", nullptr},
        {"disconnect abbreviated", "//disc", "", 0, false, kDisconnecting.c_str(), nullptr},
        {"offline word quit goes out", "quit", "quit\n", 0, true, "", nullptr},
        {"offline word connect goes out", "connect", "connect\n", 0, true, "", nullptr},
        {"empty line", "", "\n", 0, true, "", nullptr},
        {"line kept whole", "say  hello\tthere ", "say  hello\tthere \n", 0, true, "", nullptr},
        {"echo keeps inner blanks", "//echo  a  b", "", 0, true, "\na  b", nullptr},
        {"echo alone", "//echo", "", 0, true, "\n", nullptr},
        {"break", "//br", "\x03\n", 0, true, "\n", nullptr},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called for every case because the disconnect case leaves the client offline.
        PretendConnected();
        Run(c);
    }
}

// Offline, only the offline words act. Abbreviations of at least the tested lengths try to connect
// and are refused on the closed port ("c", "re", "st", "logi"), or quit ("ex", "QUI"). Shorter
// forms, longer words, a leading blank and other words do nothing. The "//" commands still work,
// and break queues its bytes even without a socket.
TEST_F(ClientCommandsTest, WhileOffline) {
    const CommandCase cases[] = {
        {"c connects", "c", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"Con connects", "Con", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"CONNECT connects", "CONNECT", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"connect with words after", "connect now", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"connecting is too long", "connecting", "", 0, false, "", nullptr},
        {"leading blank", " connect", "", 0, false, "", nullptr},
        {"re restarts", "re", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"r is too short", "r", "", 0, false, "", nullptr},
        {"s is too short", "s", "", 0, false, "", nullptr},
        {"st starts", "st", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"log is too short", "log", "", 0, false, "", nullptr},
        {"logi logs in", "logi", "", 0, false, kConnectRefused.c_str(), nullptr},
        {"e is too short", "e", "", 0, false, "", nullptr},
        {"ex quits", "ex", "", 5, false, "", nullptr},
        {"qu is too short", "qu", "", 0, false, "", nullptr},
        {"QUI quits", "QUI", "", 5, false, "", nullptr},
        {"client quit", "//quit", "", 5, false, "", nullptr},
        {"other words ignored", "look", "", 0, false, "", nullptr},
        {"empty line ignored", "", "", 0, false, "", nullptr},
        {"disconnect runs again", "//disconnect", "", 0, false, kDisconnecting.c_str(), nullptr},
        {"break still queues", "//break", "\x03\n", 0, false, "\n", nullptr},
        {"echo", "//echo hi", "", 0, false, "\nhi", nullptr},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c);
    }
}

TEST_F(ClientCommandsTest, EchoLeavesScrollBackAndDecoderAlone) {
    frame->BeginClientMessage();
    // Server data that opens a tag without finishing it, so the decoder is left partway through.
    const std::string half_tag = ";sareaname;abc";
    frame->ProcessServerData(half_tag.data(), static_cast<int>(half_tag.size()));
    frame->StopFollowing();

    // Echo writes to the output itself but must leave the scroll position (follow 0) and the
    // decoder state (23) as they were.
    frame->ProcessCommand("//echo note");

    EXPECT_EQ(frame->output_view->follow, 0);
    EXPECT_EQ(frame->parser_state, 23);
}

// A real listener takes the place of the refused port. "connect" opens a socket, and a later line
// is sent only when PollNetwork runs.
TEST_F(ClientCommandsTest, OfflineConnectReachesServer) {
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    server_port = server.port();

    frame->ProcessCommand("connect");

    ASSERT_NE(server_socket, -1);
    ASSERT_TRUE(server.Accept());
    frame->ProcessCommand("look");
    // PollNetwork is the pump, so the queued bytes go out while the wait lasts. The identification
    // line comes first, so the received bytes start with "_qClient ".
    ASSERT_TRUE(server.WaitForReceived("look\n", 5000, [&] { frame->PollNetwork(); }));
    EXPECT_EQ(server.received().substr(0, 9), "_qClient ");
}

}  // namespace
