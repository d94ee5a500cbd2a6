// A misbehaving server against the real frame and a real loopback listener: connections that end
// in the middle of a construct, resets, a peer that vanishes while the client sends, a flood, a
// drip, refused and unresolvable addresses, and queued bytes carried over to the next connection.
// Every test ends by proving the client still ticks, reconnects and talks.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "automap/automap_window.h"
#include "core/client_id.h"
#include "core/connection.h"
#include "core/string_utils.h"
#include "output/output_view.h"
#include "output/text_row.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/loopback_server.h"
#include "tests/support/thread_clock.h"
#include "ui/input_line.h"
#include "ui/main_frame.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUARROW_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define QUARROW_TEST_SANITIZED 1
#endif
#endif

namespace {

using Clock = std::chrono::steady_clock;

const char kTestClientId[] = "FAULTS0123456789abcdef0123456789";
const std::string kIdentification = std::string("_qClient ") + kTestClientId + " 0.978a\n";
const char kHints[] =
    "\n\nTo open another session, type 'connect'.\nTo exit this program, type 'exit' or "
    "'quit'.\n\n";
const char kClosed[] = "Connection closed by foreign host.";
const char kUnable[] = "Unable to connect to server.";

// What the output rows show, with a newline where a row ends a line. Pieces are read by their
// length: a piece's text need not be terminated.
std::string ShownBytes(MainFrame* frame) {
    OutputText& text = frame->output_view->output_text;
    std::string shown;
    for (int i = 0; i <= text.current_row; ++i) {
        TextRow* row = text.RowAt(i);
        if (row == nullptr) continue;
        for (TextSegment* piece = row->head; piece != nullptr; piece = piece->next) {
            if (piece->text != nullptr) shown.append(piece->text, piece->length);
        }
        if (row->ends_line) shown += '\n';
    }
    return shown;
}

// One shown character with its colours, so that output decoded from differently split reads
// (and therefore cut into different pieces) can be compared.
using StyledChar = std::tuple<char, std::uint32_t, std::uint32_t>;

std::vector<StyledChar> StyledCharsFrom(MainFrame* frame, int first_row) {
    OutputText& text = frame->output_view->output_text;
    std::vector<StyledChar> chars;
    for (int i = first_row; i <= text.current_row; ++i) {
        TextRow* row = text.RowAt(i);
        if (row == nullptr) continue;
        for (TextSegment* piece = row->head; piece != nullptr; piece = piece->next) {
            for (int k = 0; k < piece->length; ++k) {
                chars.emplace_back(piece->text[k], piece->foreground, piece->background);
            }
        }
        if (row->ends_line) chars.emplace_back('\n', 0, 0);
    }
    return chars;
}

// Foreground of the last shown occurrence of needle's first character.
std::uint32_t ForegroundOf(const std::vector<StyledChar>& chars, const std::string& needle) {
    std::string plain;
    for (const StyledChar& c : chars) plain += std::get<0>(c);
    size_t at = plain.rfind(needle);
    if (at == std::string::npos) {
        ADD_FAILURE() << "not shown: " << needle;
        return 0;
    }
    return std::get<1>(chars[at]);
}

std::string Queued() { return std::string(send_queue.bytes, send_queue.length); }

int PendingOnClientSocket() {
    int pending = 0;
    if (server_socket == -1 || ioctl(server_socket, FIONREAD, &pending) != 0) return -1;
    return pending;
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class ServerFaultsTest : public testing::Test {
protected:
    void SetUp() override { Prepare(); }
    void TearDown() override { Restore(); }

    void Prepare(int receive_buffer = 0) {
        server = std::make_unique<LoopbackServer>(receive_buffer);
        ASSERT_TRUE(server->listening());
        saved_host = server_host;
        saved_port = server_port;
        server_host = "127.0.0.1";
        server_port = server->port();
        copy_bounded(client_id, kTestClientId, sizeof client_id);
        quit_countdown = 0;
        network_started = 0;
        net_buffers_clear();
        frame = CreateTestFrame();
    }
    void Restore() {
        DestroyTestFrame();
        if (server_socket != -1) close(server_socket);
        server_socket = -1;
        quit_countdown = 0;
        network_started = 1;
        net_buffers_clear();
        server_host = saved_host;
        server_port = saved_port;
        server.reset();
    }

    void Tick() {
        wxTimerEvent event(frame->timer);
        frame->OnTimer(event);
    }
    LoopbackServer::Pump Ticking() {
        return [this] { Tick(); };
    }

    void ConnectByFirstTick() {
        Tick();
        ASSERT_NE(server_socket, -1);
        ASSERT_TRUE(server->Accept());
        ASSERT_TRUE(server->WaitForReceived(kIdentification, 5000, Ticking()));
    }

    std::string GainedSince(const std::string& before) {
        std::string now = ShownBytes(frame);
        return now.size() >= before.size() ? now.substr(before.size()) : "<output shrank>";
    }

    // Ticks until the client has taken and decoded everything the server sent so far.
    bool TickUntilDrained(const std::string& shown_needle) {
        return WaitFor("server bytes decoded", [&] {
            Tick();
            return server_socket != -1 && PendingOnClientSocket() == 0 && recv_buffer.length == 0 &&
                   ShownBytes(frame).find(shown_needle) != std::string::npos;
        });
    }

    bool TickUntilOffline() {
        return WaitFor("disconnect", [&] {
            Tick();
            return server_socket == -1;
        });
    }

    // The client survived: ticks run, an open connection still talks both ways, "//disconnect"
    // and "connect" give a fresh connection that identifies itself and talks both ways too.
    void ExpectClientStillWorks() {
        ASSERT_EQ(main_frame, frame);
        Tick();
        Tick();
        if (server_socket != -1) {
            ExpectExchange("on the old connection");
            frame->ProcessCommand("//disconnect");
            ASSERT_EQ(server_socket, -1);
        }
        // Whatever a test left queued is not part of this check.
        net_buffers_clear();
        frame->ProcessCommand("connect");
        ASSERT_NE(server_socket, -1) << "a new connect failed";
        ASSERT_TRUE(server->Accept(5000, Ticking()));
        ASSERT_TRUE(server->WaitForReceived(kIdentification, 5000, Ticking()));
        EXPECT_EQ(server->received(), kIdentification);
        ExpectExchange("on a new connection");
    }

    void ExpectExchange(const std::string& label) {
        SCOPED_TRACE(label);
        const std::string line = "still here, " + label + "\n";
        ASSERT_TRUE(server->Send(line));
        EXPECT_TRUE(WaitFor("server text shown", [&] {
            Tick();
            const std::string shown = ShownBytes(frame);
            return shown.size() >= line.size() &&
                   shown.compare(shown.size() - line.size(), line.size(), line) == 0;
        }));
        const std::string typed = "say ok " + label;
        frame->ProcessCommand(typed.c_str());
        EXPECT_TRUE(server->WaitForReceived(typed + "\n", 5000, Ticking()));
    }

    std::unique_ptr<LoopbackServer> server;
    MainFrame* frame = nullptr;
    const char* saved_host = nullptr;
    int saved_port = 0;
};

struct EndCase {
    const char* name;
    std::string last_bytes;  // what the server sends just before it goes
    std::string shown;       // what of "before" and those bytes is shown
    bool reset;              // SO_LINGER 0 instead of an orderly close
    const char* message;
};

// Whatever construct the stream stopped in, the disconnect returns the decoder and the colour
// state to plain text, so the next connection's first bytes are shown as they are.
TEST_F(ServerFaultsTest, ConnectionEndingInsideAConstructLeavesNothingBehind) {
    const EndCase cases[] = {
        {"close inside a tag body", ";shp;10 20", "before", false, kClosed},
        {"close inside a tag name", ";sh", "before", false, kClosed},
        {"close before an end marker", ";shp;1 2 3 4 5 6;eh", "before", false, kClosed},
        {"close after a lone semicolon", ";", "before", false, kClosed},
        {"close inside a colour escape", "\x1b[3", "before", false, kClosed},
        {"close inside a telnet command", "\xff\xfe", "before", false, kClosed},
        {"close in bright red", "\x1b[1m\x1b[31mred", "beforered", false, kClosed},
        {"reset inside a tag body", ";shp;10 20", "before", true, kClosed},
        {"reset inside a colour escape", "\x1b[3", "before", true, kClosed},
    };
    ConnectByFirstTick();

    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (server_socket == -1) {
            frame->ProcessCommand("connect");
            ASSERT_NE(server_socket, -1);
            ASSERT_TRUE(server->Accept(5000, Ticking()));
            ASSERT_TRUE(server->WaitForReceived(kIdentification, 5000, Ticking()));
        }
        frame->logged_in = 1;
        frame->OnHpTag("7 70 8 80 9 90");
        std::string before = ShownBytes(frame);
        ASSERT_TRUE(server->Send("before" + c.last_bytes));
        ASSERT_TRUE(TickUntilDrained("before"));

        const int message_row = frame->output_view->output_text.current_row;
        if (c.reset) {
            server->ResetClient();
        } else {
            server->CloseClient();
        }
        ASSERT_TRUE(TickUntilOffline());

        EXPECT_EQ(GainedSince(before), c.shown + "\n\n" + c.message + kHints);
        EXPECT_EQ(frame->parser_state, 1);
        EXPECT_EQ(frame->logged_in, 0);
        EXPECT_EQ(frame->vitals_bar.hp, -1) << "no half tag reached the gauges";
        // Plain text from here on is shown in the colour of the client's own message.
        const std::uint32_t plain = ForegroundOf(StyledCharsFrom(frame, message_row), c.message);

        frame->ProcessCommand("connect");
        ASSERT_NE(server_socket, -1);
        ASSERT_TRUE(server->Accept(5000, Ticking()));
        ASSERT_TRUE(server->WaitForReceived(kIdentification, 5000, Ticking()));
        const int first_row = frame->output_view->output_text.current_row;
        before = ShownBytes(frame);
        ASSERT_TRUE(server->Send("Welcome\n;shp;1 2 3 4 5 6;ehp;"));
        ASSERT_TRUE(TickUntilDrained("Welcome"));

        EXPECT_EQ(GainedSince(before), "Welcome\n");
        EXPECT_EQ(ForegroundOf(StyledCharsFrom(frame, first_row), "Welcome"), plain);
        EXPECT_EQ(frame->vitals_bar.hp, 1);
        EXPECT_EQ(frame->vitals_bar.moves_max, 6);
    }
    ExpectClientStillWorks();
}

// A peer that vanishes while the client still has lines to send must neither kill the process
// with SIGPIPE nor lose the lines still waiting: they lead the next connection, in order, before
// its identification line.
std::atomic<int> broken_pipe_signals{0};
extern "C" void CountBrokenPipe(int) { broken_pipe_signals.fetch_add(1); }

// Counts SIGPIPE instead of ignoring it while alive.
class BrokenPipeCounter {
public:
    BrokenPipeCounter() : previous_(std::signal(SIGPIPE, CountBrokenPipe)) {
        broken_pipe_signals = 0;
    }
    ~BrokenPipeCounter() { std::signal(SIGPIPE, previous_); }
    BrokenPipeCounter(const BrokenPipeCounter&) = delete;
    BrokenPipeCounter& operator=(const BrokenPipeCounter&) = delete;

private:
    void (*previous_)(int);
};

TEST_F(ServerFaultsTest, PeerVanishingWhileClientSendsLosesNoQueuedLine) {
    Restore();
    Prepare(4096);  // the server's small window fills quickly when it stops reading
    ConnectByFirstTick();
    // The socket layer is started now and ignores SIGPIPE; count it instead.
    BrokenPipeCounter counter;

    // Type numbered lines until the socket is full and the client's queue holds bytes.
    std::string typed;
    int number = 0;
    const std::string padding(400, 'p');
    for (int round = 0; round < 20000 && send_queue.length < 2000; ++round) {
        char line[512];
        snprintf(line, sizeof line, "line %06d %s", number++, padding.c_str());
        frame->ProcessCommand(line);
        typed += line;
        typed += '\n';
        Tick();
    }
    ASSERT_GE(send_queue.length, 2000) << "the socket never filled";
    ASSERT_LT(static_cast<size_t>(send_queue.length), typed.size());
    EXPECT_EQ(typed.compare(typed.size() - send_queue.length, send_queue.length, Queued()), 0)
        << "the queue holds the newest bytes typed";

    // The server takes a little, then vanishes.
    server->ReadAvailable();
    server->ResetClient();
    std::string before = ShownBytes(frame);
    ASSERT_TRUE(TickUntilOffline());

    EXPECT_EQ(broken_pipe_signals.load(), 0);
    EXPECT_EQ(GainedSince(before), std::string("\n\n") + kClosed + kHints);
    const std::string left = Queued();
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(typed.compare(typed.size() - left.size(), left.size(), left), 0)
        << "the queue kept the unsent tail, in order";

    // Lines typed while offline are not queued.
    frame->ProcessCommand("typed while offline");
    EXPECT_EQ(Queued(), left);

    frame->ProcessCommand("connect");
    ASSERT_NE(server_socket, -1);
    ASSERT_TRUE(server->Accept(5000, Ticking()));
    ASSERT_TRUE(server->WaitForReceived(kIdentification, 5000, Ticking()));
    EXPECT_EQ(server->received(), left + kIdentification);
    ExpectClientStillWorks();
}

TEST_F(ServerFaultsTest, QueuedLinesGoFirstOnNextConnection) {
    ConnectByFirstTick();
    // Typed after the last tick; the peer closes before the next tick could send them. The poll
    // reads first, so it finds the end of stream before it sends.
    frame->ProcessCommand("north");
    frame->ProcessCommand("look at fountain");
    server->CloseClient();
    pollfd closed = {server_socket, POLLIN, 0};
    ASSERT_EQ(poll(&closed, 1, 5000), 1);
    std::string before = ShownBytes(frame);
    Tick();
    ASSERT_EQ(server_socket, -1);
    EXPECT_EQ(GainedSince(before), std::string("\n\n") + kClosed + kHints);
    EXPECT_EQ(Queued(), "north\nlook at fountain\n");

    frame->ProcessCommand("connect");
    ASSERT_NE(server_socket, -1);
    ASSERT_TRUE(server->Accept(5000, Ticking()));
    ASSERT_TRUE(server->WaitForReceived(kIdentification, 5000, Ticking()));
    EXPECT_EQ(server->received(), "north\nlook at fountain\n" + kIdentification);
    EXPECT_EQ(send_queue.length, 0);
    ExpectClientStillWorks();
}

// Lines of realistic game output with colour changes, numbered so that order can be checked.
void MakeFlood(size_t total, std::string* wire, std::string* shown) {
    static const char* const kWords[] = {"You",   "see",      "a",     "small", "fountain",
                                         "here.", "Obvious",  "exits", "are",   "north",
                                         "and",   "east.",    "The",   "guard", "looks",
                                         "at",    "you.",     "HP:",   "Mana:", "Moves:"};
    wire->reserve(total + 200);
    shown->reserve(total);
    char number[24];
    for (long line = 0; wire->size() < total; ++line) {
        snprintf(number, sizeof number, "%08ld", line);
        *wire += "\x1b[1m\x1b[33m";
        *wire += number;
        *wire += "\x1b[0m";
        *shown += number;
        for (int w = 0; w < 8; ++w) {
            const char* word = kWords[(line + w * 7) % 20];
            if (w % 3 == 1) {
                *wire += " \x1b[32m";
                *wire += word;
                *wire += "\x1b[0m";
            } else {
                *wire += ' ';
                *wire += word;
            }
            *shown += ' ';
            *shown += word;
        }
        *wire += '\n';
        *shown += '\n';
    }
}

struct FloodFigures {
    bool sent_all = false;
    long ticks = 0;
    double seconds = 0;
    // Wall time, for the record.
    double mean_ms = 0;
    double worst_ms = 0;
    // The thread's own time (ThreadClock), which the verdicts judge.
    double mean_own_ms = 0;
    double worst_own_ms = 0;
    double mean_paint_ms = 0;
    double worst_paint_ms = 0;
    double mean_paint_busy_ms = 0;
    long resident_growth = 0;
};

TEST_F(ServerFaultsTest, FloodKeepsEveryTickWithinBudgetAndTheTextInOrder) {
#ifdef QUARROW_TEST_SANITIZED
    // Under the address checker the point is memory safety; a smaller flood keeps time and memory
    // within reach.
    constexpr size_t kFloodBytes = 4u << 20;
#else
    constexpr size_t kFloodBytes = 20u << 20;
#endif
    constexpr size_t kPaintEvery = 10;
    std::string wire, expected;
    MakeFlood(kFloodBytes, &wire, &expected);
    ConnectByFirstTick();
    // Shown, so that the repaint each tick asks for really happens and is timed too.
    frame->Show();
    OutputText& output_text = frame->output_view->output_text;
    ASSERT_TRUE(WaitFor("the output painted", [&] {
        output_text.rows_painted = 0;
        output_text.Refresh();
        output_text.Update();
        return output_text.rows_painted > 0;
    }));

    // The server writes as fast as the socket takes it; the client ticks back to back whenever
    // bytes wait, and each tick is timed on its own.
    auto flood = [&] {
        FloodFigures figures;
        const long resident_before = ResidentBytes();
        std::atomic<bool> sent_all{false};
        std::thread flooder([&] { sent_all = server->Send(wire, 60000); });
        std::vector<double> tick_ms;
        tick_ms.reserve(4000);
        double own_sum = 0;
        double paint_sum = 0;
        double paint_busy_sum = 0;
        long paints = 0;
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            pollfd readable = {server_socket, POLLIN, 0};
            if (poll(&readable, 1, 50) <= 0) {
                if (sent_all) break;
                continue;
            }
            ThreadClock tick_clock;
            Tick();
            const ThreadTimes tick = tick_clock.Elapsed();
            if (server_socket == -1) break;
            tick_ms.push_back(tick.wall_ms);
            own_sum += tick.own_ms;
            figures.worst_own_ms = std::max(figures.worst_own_ms, tick.own_ms);
            // Every tenth tick, the repaint it asked for, as the event loop would do it before
            // the next tick (every tick would make the test slow under a virtual display).
            if (tick_ms.size() % kPaintEvery == 0) {
                ThreadClock paint_clock;
                output_text.Update();
                const ThreadTimes paint = paint_clock.Elapsed();
                paint_sum += paint.wall_ms;
                paint_busy_sum += paint.busy_ms;
                ++paints;
                if (paint.wall_ms > figures.worst_paint_ms) figures.worst_paint_ms = paint.wall_ms;
            }
        }
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        flooder.join();
        figures.sent_all = sent_all;
        figures.resident_growth = ResidentBytes() - resident_before;
        figures.ticks = static_cast<long>(tick_ms.size());
        double sum = 0;
        for (double ms : tick_ms) {
            sum += ms;
            if (ms > figures.worst_ms) figures.worst_ms = ms;
        }
        figures.mean_ms = tick_ms.empty() ? 0 : sum / tick_ms.size();
        figures.mean_own_ms = tick_ms.empty() ? 0 : own_sum / tick_ms.size();
        figures.mean_paint_busy_ms = paints ? paint_busy_sum / paints : 0;
        figures.mean_paint_ms = paints ? paint_sum / paints : 0;
        const double per_tick = figures.ticks ? static_cast<double>(wire.size()) / figures.ticks : 0;
        printf(
            "[ flood    ] %zu bytes in %ld ticks, %.1f s: mean tick %.2f ms (%.2f ms its own), "
            "worst %.2f ms (worst own %.2f ms), "
            "%.0f bytes per tick (%.1f MB/s ticking back to back, %.2f MB/s at one tick per "
            "20 ms); repaint mean %.2f ms (%.2f ms busy), worst %.2f ms; resident growth %.1f "
            "MB, %.1f x the shown text\n",
            wire.size(), figures.ticks, figures.seconds, figures.mean_ms, figures.mean_own_ms,
            figures.worst_ms, figures.worst_own_ms, per_tick, wire.size() / figures.seconds / 1e6,
            per_tick * 50 / 1e6, figures.mean_paint_ms, figures.mean_paint_busy_ms,
            figures.worst_paint_ms, figures.resident_growth / 1e6,
            static_cast<double>(figures.resident_growth) / expected.size());
        return figures;
    };

    // Start from an empty scrollback so that the memory figure is the flood's own.
    frame->output_view->ClearScrollback();
    frame->BeginClientMessage();
    std::string before = ShownBytes(frame);
    const FloodFigures first = flood();

    ASSERT_TRUE(first.sent_all) << "the flood did not get through within a minute";
    ASSERT_NE(server_socket, -1) << "the flood ended the connection";
    RecordProperty("mean_tick_us", static_cast<int>(first.mean_ms * 1000));
    RecordProperty("worst_tick_us", static_cast<int>(first.worst_ms * 1000));
    RecordProperty("worst_own_tick_us", static_cast<int>(first.worst_own_ms * 1000));
    // A tick is judged by its own time (ThreadClock): processor time alone would pass a tick that
    // sleeps or blocks (a name lookup, a full pipe), and wall time, like processor time in a
    // virtual machine, grows with whatever else the machine runs. Ticks do not wait on the display
    // server (of thousands of flood ticks, a handful switched out of their own accord, each for
    // under a millisecond), so a display server slowed down by a busy machine does not count
    // either.
    EXPECT_LT(first.mean_own_ms, 10.0) << "mean tick cost";
    EXPECT_LT(first.worst_own_ms, 50.0) << "worst tick cost";
#ifndef QUARROW_TEST_SANITIZED
    // With its repaint the tick still fits the 20 ms period, so the client keeps up. A repaint
    // does wait on the display server, which a busy machine slows down: it counts with the
    // processor time it takes.
    EXPECT_LT(first.mean_own_ms + first.mean_paint_busy_ms, 20.0) << "tick and repaint";
#endif
    // The receive side moves at most one buffer per tick, and a flood keeps it nearly full.
    EXPECT_GE(first.ticks, static_cast<long>(wire.size() / kNetQueueSize));
    EXPECT_LT(first.ticks, static_cast<long>(2 * wire.size() / kNetQueueSize));
    {
        const std::string gained = GainedSince(before);
        ASSERT_EQ(gained.size(), expected.size());
        const size_t tail = 2000;
        EXPECT_EQ(gained.substr(gained.size() - tail), expected.substr(expected.size() - tail));
        EXPECT_TRUE(gained == expected) << "the flood was shown out of order or altered";
    }

    // Once the scrollback is cleared, a second flood reuses its memory: nothing else grew with
    // the bytes received.
    frame->output_view->ClearScrollback();
    frame->BeginClientMessage();
    before = ShownBytes(frame);
    const FloodFigures second = flood();
    ASSERT_TRUE(second.sent_all);
    ASSERT_NE(server_socket, -1);
    EXPECT_LT(second.worst_own_ms, 50.0) << "worst tick cost";
    {
        const std::string gained = GainedSince(before);
        ASSERT_EQ(gained.size(), expected.size());
        EXPECT_TRUE(gained == expected);
    }
#ifndef QUARROW_TEST_SANITIZED
    EXPECT_LT(second.resident_growth, first.resident_growth / 4 + (8 << 20))
        << "memory grew with the bytes received, beyond the scrollback";
    // A loose ceiling on what the scrollback costs per shown byte: it stores the text for
    // display and for the logs, with colour changes every few words.
    EXPECT_LT(first.resident_growth, static_cast<long>(expected.size()) * 40);
#endif

    ExpectClientStillWorks();
}

// One byte per tick: every construct is taken apart as far as it goes, and the result must be
// what the same bytes give in one read.
TEST_F(ServerFaultsTest, DripOfOneBytePerTickDecodesLikeOneRead) {
    const std::string stream =
        "\x1b[1m\x1b[31mRed alert\x1b[0m\x1b[37m plain;; text\r\n"
        ";shp;10 20 30 40 50 60;ehp;"
        ";sareaname;Misty\r\nMoor;eareaname;"
        "Password: \xff\xfe\x01"
        "\x1b[32mgreen\n";
    const std::string shown = "Red alert plain; text\nPassword: \ngreen\n";

    ConnectByFirstTick();
    // Reference: the whole stream in one read.
    int first_row = frame->output_view->output_text.current_row;
    std::string before = ShownBytes(frame);
    ASSERT_TRUE(server->Send(stream));
    ASSERT_TRUE(TickUntilDrained("green"));
    const std::vector<StyledChar> reference = StyledCharsFrom(frame, first_row);
    EXPECT_EQ(GainedSince(before), shown);
    EXPECT_EQ(frame->input_line->hidden, 1);
    const std::uint32_t plain = ForegroundOf(reference, "plain");
    EXPECT_NE(ForegroundOf(reference, "Red alert"), plain);
    EXPECT_NE(ForegroundOf(reference, "green"), plain);

    // Back to the state the reference started from.
    server->Send("\xff\xfd\x01");
    ASSERT_TRUE(TickUntilDrained("green"));
    EXPECT_EQ(frame->input_line->hidden, 0);
    frame->BeginClientMessage();
    frame->vitals_bar.ResetValues();
    frame->automap->SetAreaName("none");
    first_row = frame->output_view->output_text.current_row;
    before = ShownBytes(frame);

    for (size_t i = 0; i < stream.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(server->Send(stream.substr(i, 1)));
        pollfd readable = {server_socket, POLLIN, 0};
        ASSERT_EQ(poll(&readable, 1, 5000), 1);
        Tick();
        ASSERT_NE(server_socket, -1);
        ASSERT_EQ(PendingOnClientSocket(), 0) << "one byte per tick";
    }

    EXPECT_EQ(GainedSince(before), shown);
    EXPECT_TRUE(StyledCharsFrom(frame, first_row) == reference)
        << "colours or text differ from one read";
    EXPECT_EQ(frame->vitals_bar.hp, 10);
    EXPECT_EQ(frame->vitals_bar.moves_max, 60);
    EXPECT_EQ(frame->input_line->hidden, 1);
    wxCharBuffer area = frame->automap->area_name.To8BitData();
    EXPECT_STREQ(area.data(), "Misty\nMoor");

    server->Send("\xff\xfd\x01");
    ExpectClientStillWorks();
}

struct AttemptCase {
    const char* name;
    std::function<const char*()> host;
    std::function<int(int listening_port)> port;
};

// A failed attempt prints its message once, and no tick tries again until the player asks.
TEST_F(ServerFaultsTest, FailedConnectionAttemptIsReportedAndNotRetried) {
    const AttemptCase cases[] = {
        {"refused", [] { return "127.0.0.1"; }, [](int) { return LoopbackServer::RefusedPort(); }},
        {"name does not resolve", [] { return "no-such-host.invalid"; },
         [](int listening) { return listening; }},
        {"malformed numeric address", [] { return "999.1.1.1"; },
         [](int listening) { return listening; }},
    };
    network_started = 1;
    for (const AttemptCase& c : cases) {
        SCOPED_TRACE(c.name);
        server_host = c.host();
        server_port = c.port(server->port());
        std::string before = ShownBytes(frame);
        // The attempt blocks for as long as the platform takes to fail, by design.
        frame->ProcessCommand("connect");

        EXPECT_EQ(server_socket, -1);
        EXPECT_EQ(GainedSince(before),
                  std::string("\n\nConnecting...\n\n\n") + kUnable + kHints);
        before = ShownBytes(frame);
        for (int i = 0; i < 5; ++i) Tick();
        EXPECT_EQ(server_socket, -1);
        EXPECT_EQ(ShownBytes(frame), before) << "a tick tried again";
        EXPECT_FALSE(server->Accept(20));
        EXPECT_EQ(send_queue.length, 0) << "no identification is queued for a failed attempt";
    }
    server_host = "127.0.0.1";
    server_port = server->port();
    ExpectClientStillWorks();
}

}  // namespace
