// The connection module: the two fixed queues, and connect and poll against a real listener on
// the loopback interface (identification line, ordering, partial sends, every way a connection
// ends, and a full receive buffer).
#include "core/connection.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/client_id.h"
#include "tests/support/loopback_server.h"

// Counts heap allocations made while a test asks for it, to show that the poll and the queue
// operations need none.
namespace {
bool counting_allocations = false;
long allocations = 0;
}  // namespace

// These replace the global pair, so malloc and free do match; GCC cannot see that once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting_allocations) ++allocations;
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

const char kAbnormal[] = "Abnormal disconnect - network connection lost.";
const char kClosed[] = "Connection closed by foreign host.";
const char kTestId[] = "0123456789abcdef0123456789ABCDEF";

std::string SendQueueText() { return std::string(send_queue.bytes, send_queue.length); }
std::string RecvBufferText() { return std::string(recv_buffer.bytes, recv_buffer.length); }

class NetQueues : public ::testing::Test {
protected:
    void SetUp() override { net_buffers_clear(); }
    void TearDown() override { net_buffers_clear(); }
};

TEST_F(NetQueues, SendLineFillsToTheLimitAndLosesTheRest) {
    send_queue.length = kNetQueueSize - 5;
    send_line("0123456789");
    EXPECT_EQ(send_queue.length, kNetQueueSize);
    EXPECT_EQ(std::string(send_queue.bytes + kNetQueueSize - 5, 5), "01234");

    send_line("more");
    EXPECT_EQ(send_queue.length, kNetQueueSize);
}

TEST_F(NetQueues, AppendKeepsOrderAndIgnoresEmptyText) {
    send_queue_append("look");
    send_queue_append("");
    send_queue_append(nullptr);
    send_line(" north");
    send_line("");
    EXPECT_EQ(SendQueueText(), "look north\n\n");
}

TEST_F(NetQueues, TakeCopiesOldestBytesAndMovesTheRestDown) {
    char out[kNetQueueSize];
    EXPECT_EQ(recv_buffer_take(out, kNetQueueSize), 0);

    memset(recv_buffer.bytes, 'r', 300);
    memcpy(recv_buffer.bytes, "head", 4);
    memcpy(recv_buffer.bytes + 296, "tail", 4);
    recv_buffer.length = 300;

    EXPECT_EQ(recv_buffer_take(out, 4), 4);
    EXPECT_EQ(std::string(out, 4), "head");
    EXPECT_EQ(recv_buffer.length, 296);
    EXPECT_EQ(RecvBufferText().substr(292), "tail");

    EXPECT_EQ(recv_buffer_take(out, kNetQueueSize), 296);
    EXPECT_EQ(std::string(out + 292, 4), "tail");
    EXPECT_EQ(recv_buffer.length, 0);
    EXPECT_EQ(recv_buffer_take(out, 0), 0);
}

TEST_F(NetQueues, ClearEmptiesBoth) {
    send_line("x");
    recv_buffer.length = 10;
    net_buffers_clear();
    EXPECT_EQ(send_queue.length, 0);
    EXPECT_EQ(recv_buffer.length, 0);
}

TEST_F(NetQueues, PollOfNoSocketReportsLostConnection) {
    EXPECT_STREQ(net_poll(-1), kAbnormal);
    net_close(-1);  // must not touch descriptor -1 or anything else

    // A descriptor that is no longer open makes select itself fail.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_STREQ(net_poll(fds[0]), kAbnormal);
}

class Connection : public ::testing::Test {
protected:
    void SetUp() override {
        net_buffers_clear();
        memcpy(client_id, kTestId, sizeof kTestId);
        ASSERT_TRUE(server_.listening());
    }
    void TearDown() override {
        net_close(fd_);
        net_buffers_clear();
    }

    // Connects to the test listener and accepts; the identification line is still queued.
    void ConnectAndAccept(const char* host = "127.0.0.1") {
        fd_ = net_connect(host, server_.port());
        ASSERT_GE(fd_, 0);
        ASSERT_TRUE(server_.Accept());
    }

    // Connects and lets the identification line through, so the listener starts clean.
    void ConnectPastIdentification() {
        ASSERT_NO_FATAL_FAILURE(ConnectAndAccept());
        ASSERT_TRUE(server_.WaitForReceived("\n", 5000, Poller()));
        server_.ClearReceived();
    }

    LoopbackServer::Pump Poller() {
        return [this] { last_message_ = net_poll(fd_); };
    }

    // Waits for the client socket to show an event, then polls; repeats until the poll returns a
    // message or the time is up.
    const char* PollUntilMessage(int timeout_ms = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p = {fd_, POLLIN | POLLPRI, 0};
            poll(&p, 1, 5);
            if (const char* message = net_poll(fd_)) return message;
        }
        return nullptr;
    }

    LoopbackServer server_;
    int fd_ = -1;
    const char* last_message_ = nullptr;
};

TEST_F(Connection, IdentificationLineIsExact) {
    ConnectAndAccept();
    ASSERT_TRUE(server_.WaitForReceived("\n", 5000, Poller()));
    EXPECT_EQ(server_.received(), std::string("_qClient ") + kTestId + " 0.978a\n");
    EXPECT_EQ(server_.received().size(), 49u);
    EXPECT_EQ(send_queue.length, 0);
    EXPECT_EQ(last_message_, nullptr);
}

TEST_F(Connection, HostNameIsLookedUp) {
    ConnectAndAccept("localhost");
    EXPECT_TRUE(server_.WaitForReceived(" 0.978a\n", 5000, Poller()));
}

TEST_F(Connection, BytesQueuedBeforeConnectGoFirst) {
    send_line("left over");
    ConnectAndAccept();
    ASSERT_TRUE(server_.WaitForReceived("0.978a\n", 5000, Poller()));
    EXPECT_EQ(server_.received(), std::string("left over\n_qClient ") + kTestId + " 0.978a\n");
}

TEST_F(Connection, ReceivedBytesAreAppendedInOrder) {
    ASSERT_NO_FATAL_FAILURE(ConnectPastIdentification());
    ASSERT_TRUE(server_.Send("first "));
    ASSERT_TRUE(server_.Send("second"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (recv_buffer.length < 12 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(PollUntilMessage(5), nullptr);
    }
    EXPECT_EQ(RecvBufferText(), "first second");
}

TEST_F(Connection, PartialSendsKeepTheRestQueuedInOrder) {
    LoopbackServer slow_reader(4096);
    ASSERT_TRUE(slow_reader.listening());
    fd_ = net_connect("127.0.0.1", slow_reader.port());
    ASSERT_GE(fd_, 0);
    ASSERT_TRUE(slow_reader.Accept());
    ASSERT_TRUE(slow_reader.WaitForReceived("\n", 5000, Poller()));
    slow_reader.ClearReceived();
    int small = 4096;
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    // Numbered records, so any loss, repeat or reordering shows.
    std::string all;
    for (int i = 0; all.size() < 200000; ++i) all += "<" + std::to_string(i) + ">";
    size_t fed = 0;
    auto refill = [&] {
        size_t room = static_cast<size_t>(kNetQueueSize - send_queue.length);
        std::string chunk = all.substr(fed, room);
        send_queue_append(chunk.c_str());
        fed += chunk.size();
    };

    // The peer does not read: the socket fills, and sends take only part of the queue.
    bool saw_partial = false;
    int stalled_polls = 0;
    for (int round = 0; round < 5000 && stalled_polls < 3; ++round) {
        refill();
        int before = send_queue.length;
        ASSERT_EQ(net_poll(fd_), nullptr);
        int after = send_queue.length;
        if (after > 0 && after < before) saw_partial = true;
        if (after == before) ++stalled_polls;
    }
    EXPECT_TRUE(saw_partial);
    EXPECT_EQ(stalled_polls, 3);
    EXPECT_GT(send_queue.length, 0);

    // Now the peer reads, and everything arrives once, in order.
    ASSERT_TRUE(slow_reader.WaitForCount(all.size(), 20000, [&] {
        refill();
        ASSERT_EQ(net_poll(fd_), nullptr);
    }));
    EXPECT_EQ(fed, all.size());
    EXPECT_EQ(slow_reader.received().size(), all.size());
    EXPECT_TRUE(slow_reader.received() == all);
    EXPECT_EQ(send_queue.length, 0);
}

TEST_F(Connection, FullReceiveBufferIsNotReadIntoButSendingGoesOn) {
    ASSERT_NO_FATAL_FAILURE(ConnectPastIdentification());
    memset(recv_buffer.bytes, 'x', kNetQueueSize);
    recv_buffer.length = kNetQueueSize;
    send_line("out");
    ASSERT_TRUE(server_.Send("late"));
    pollfd p = {fd_, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);

    ASSERT_EQ(net_poll(fd_), nullptr);
    EXPECT_EQ(recv_buffer.length, kNetQueueSize);
    EXPECT_EQ(RecvBufferText(), std::string(kNetQueueSize, 'x'));
    EXPECT_TRUE(server_.WaitForReceived("out\n"));

    // Once the decoder takes some, the waiting bytes come in behind what is left.
    char out[4];
    ASSERT_EQ(recv_buffer_take(out, 4), 4);
    ASSERT_EQ(net_poll(fd_), nullptr);
    EXPECT_EQ(recv_buffer.length, kNetQueueSize);
    EXPECT_EQ(RecvBufferText().substr(kNetQueueSize - 4), "late");
}

// Every way the peer can end the connection, and the reason the poll gives for it. A reset is
// not reported as such: the failed receive or send is ignored, and the next receive finds the
// end of the stream.
TEST_F(Connection, LostConnectionIsReported) {
    enum class Ending { kClose, kReset, kDataThenReset, kUrgentData };
    const struct {
        const char* name;
        Ending ending;
        const char* expected;
    } cases[] = {
        {"peer_closes", Ending::kClose, kClosed},
        {"peer_resets", Ending::kReset, kClosed},
        {"peer_sends_then_resets", Ending::kDataThenReset, kClosed},
        {"urgent_data_is_an_exception", Ending::kUrgentData, kAbnormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net_close(fd_);
        net_buffers_clear();
        ASSERT_NO_FATAL_FAILURE(ConnectPastIdentification());
        switch (c.ending) {
            case Ending::kClose:
                ASSERT_TRUE(server_.Send("bye"));
                server_.CloseClient();
                break;
            case Ending::kReset:
                server_.ResetClient();
                break;
            case Ending::kDataThenReset:
                ASSERT_TRUE(server_.Send("last words"));
                server_.ResetClient();
                break;
            case Ending::kUrgentData:
                ASSERT_TRUE(server_.Send("data"));
                ASSERT_TRUE(server_.SendUrgent('!'));
                break;
        }
        EXPECT_STREQ(PollUntilMessage(), c.expected);
        // Everything that arrived before the end is kept for the decoder.
        if (c.ending == Ending::kClose) {
            EXPECT_EQ(RecvBufferText(), "bye");
        }
        if (c.ending == Ending::kDataThenReset) {
            EXPECT_EQ(RecvBufferText(), "last words");
        }
        // The exception wins: nothing is read on that pass.
        if (c.ending == Ending::kUrgentData) {
            EXPECT_EQ(recv_buffer.length, 0);
        }
    }
}

// Failed sends and receives never end the connection: with the receive buffer full only send can
// meet the reset, and the poll goes on quietly (no signal either) until the decoder has taken
// bytes and the next receive finds the end of the stream. The unsent line stays queued.
TEST_F(Connection, ErrorsOfSendAndReceiveEndNothing) {
    ASSERT_NO_FATAL_FAILURE(ConnectPastIdentification());
    recv_buffer.length = kNetQueueSize;
    server_.ResetClient();
    send_line("into the void");
    for (int i = 0; i < 20; ++i) {
        pollfd p = {fd_, POLLOUT, 0};
        poll(&p, 1, 5);
        EXPECT_EQ(net_poll(fd_), nullptr);
    }
    EXPECT_EQ(SendQueueText(), "into the void\n");

    char taken[kNetQueueSize];
    ASSERT_EQ(recv_buffer_take(taken, kNetQueueSize), kNetQueueSize);
    EXPECT_STREQ(PollUntilMessage(), kClosed);
    EXPECT_EQ(SendQueueText(), "into the void\n") << "kept for the next connection";
}

TEST_F(Connection, RefusedConnectFailsWithMessage) {
    int refused = LoopbackServer::RefusedPort();
    ASSERT_GT(refused, 0);
    ::testing::internal::CaptureStderr();
    int fd = net_connect("127.0.0.1", refused);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errors.rfind("Unable to connect", 0), 0u) << errors;
    EXPECT_EQ(send_queue.length, 0);  // no identification line for a failed attempt
}

TEST_F(Connection, UnresolvedNameFailsSilently) {
    // An empty label is rejected by the resolver itself, so no lookup leaves the machine.
    ::testing::internal::CaptureStderr();
    int fd = net_connect("no..such..host", server_.port());
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(net_connect(nullptr, server_.port()), -1);
}

TEST_F(Connection, PollAndQueuesAllocateNothing) {
    ASSERT_NO_FATAL_FAILURE(ConnectPastIdentification());
    ASSERT_TRUE(server_.Send("incoming"));
    pollfd p = {fd_, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    char out[64];

    allocations = 0;
    counting_allocations = true;
    send_queue_append("look");
    send_line(" around");
    const char* message = net_poll(fd_);
    int taken = recv_buffer_take(out, sizeof out);
    net_buffers_clear();
    counting_allocations = false;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(std::string(out, taken), "incoming");
    EXPECT_TRUE(server_.WaitForReceived("look around\n"));
}

}  // namespace
