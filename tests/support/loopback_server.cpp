// A small TCP listener on 127.0.0.1 for tests of the client's connection. Plain POSIX; every loop
// ends at a deadline and every wait is a poll on the socket, never a sleep.
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// One round of a wait: short enough that the pump runs often, long enough not to spin.
constexpr int kRoundMs = 5;

Clock::time_point DeadlineIn(int timeout_ms) {
    return Clock::now() + std::chrono::milliseconds(timeout_ms);
}

bool WaitReady(int fd, short events, int wait_ms) {
    pollfd p = {fd, events, 0};
    // poll also reports POLLERR and POLLHUP, so "ready" covers a socket in error or one the peer
    // has closed; the read or write that follows sees which it is.
    return poll(&p, 1, wait_ms) > 0;
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    // Port 0 asks the kernel for any free port; getsockname then reads back the one it chose.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Binds a fresh socket to an ephemeral loopback port; returns the socket and sets port.
int BindEphemeral(int* port, int receive_buffer) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // Set on the listener so the accepted socket starts with the small window from its handshake.
    if (receive_buffer > 0) {
        // The result is ignored: if the buffer cannot be set, the socket keeps the default size.
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackServer::LoopbackServer(int receive_buffer) : receive_buffer_(receive_buffer) {
    listen_fd_ = BindEphemeral(&port_, receive_buffer_);
    // A backlog of 4 is plenty for tests that accept one client at a time.
    if (listen_fd_ >= 0 && listen(listen_fd_, 4) != 0) {
        close(listen_fd_);
        listen_fd_ = -1;
    }
}

LoopbackServer::~LoopbackServer() {
    if (client_fd_ >= 0) close(client_fd_);
    if (listen_fd_ >= 0) close(listen_fd_);
}

bool LoopbackServer::Accept(int timeout_ms, const Pump& pump) {
    if (listen_fd_ < 0) return false;
    if (client_fd_ >= 0) close(client_fd_);
    client_fd_ = -1;
    // Each accept starts a fresh connection state, so received() and client_closed() never carry
    // over from the previous client.
    client_closed_ = false;
    received_.clear();
    auto deadline = DeadlineIn(timeout_ms);
    // The do-while runs at least one round, so a timeout of 0 still accepts a client that is
    // already queued.
    do {
        if (pump) pump();
        if (WaitReady(listen_fd_, POLLIN, kRoundMs)) {
            client_fd_ = accept(listen_fd_, nullptr, nullptr);
            if (client_fd_ >= 0) return true;
        }
    } while (Clock::now() < deadline);
    return false;
}

void LoopbackServer::ReadFor(int wait_ms) {
    if (client_fd_ < 0 || client_closed_) return;
    // The wait happens only once; after it, the loop drains everything queued without blocking.
    if (!WaitReady(client_fd_, POLLIN, wait_ms)) return;
    char chunk[4096];
    for (;;) {
        ssize_t got = recv(client_fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            received_.append(chunk, static_cast<size_t>(got));
            continue;
        }
        // A return of 0 means end of stream. An error other than would-block or an interrupt also
        // marks the client closed. An interrupt only ends this read, and the next call tries
        // again.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            client_closed_ = true;
        }
        return;
    }
}

size_t LoopbackServer::ReadAvailable() {
    size_t before = received_.size();
    ReadFor(0);
    // For example, with 10 bytes held and 5 more queued, the size goes from 10 to 15 and the call
    // returns 5.
    return received_.size() - before;
}

bool LoopbackServer::WaitForReceived(const std::string& needle, int timeout_ms, const Pump& pump) {
    auto deadline = DeadlineIn(timeout_ms);
    for (;;) {
        if (pump) pump();
        ReadFor(kRoundMs);
        // The check runs after each read, so a needle that arrives split across chunks is still
        // found once both halves are in.
        if (received_.find(needle) != std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
    }
}

bool LoopbackServer::WaitForCount(size_t count, int timeout_ms, const Pump& pump) {
    auto deadline = DeadlineIn(timeout_ms);
    for (;;) {
        if (pump) pump();
        ReadFor(kRoundMs);
        // The count includes everything kept since Accept or the last ClearReceived, not only the
        // bytes read during this call.
        if (received_.size() >= count) return true;
        if (Clock::now() >= deadline) return false;
    }
}

bool LoopbackServer::WaitForClientClose(int timeout_ms, const Pump& pump) {
    auto deadline = DeadlineIn(timeout_ms);
    for (;;) {
        if (pump) pump();
        ReadFor(kRoundMs);
        if (client_closed_) return true;
        if (Clock::now() >= deadline) return false;
    }
}

bool LoopbackServer::Send(const std::string& bytes, int timeout_ms) {
    if (client_fd_ < 0) return false;
    auto deadline = DeadlineIn(timeout_ms);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t sent =
            send(client_fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        if (Clock::now() >= deadline) return false;
        // The result is ignored: whether the socket became writable or the round ran out, the next
        // send attempt decides.
        WaitReady(client_fd_, POLLOUT, kRoundMs);
    }
    return true;
}

bool LoopbackServer::SendUrgent(char byte) {
    if (client_fd_ < 0) return false;
    // MSG_OOB marks the byte as TCP urgent data; this call neither waits nor retries, so a full
    // buffer makes it fail.
    return send(client_fd_, &byte, 1, MSG_OOB | MSG_NOSIGNAL) == 1;
}

void LoopbackServer::CloseClient() {
    if (client_fd_ < 0) return;
    // Shutting down the write side sends the end of stream first, while reads stay possible for
    // the drain that follows.
    shutdown(client_fd_, SHUT_WR);
    // Closing with unread bytes would send a reset instead of the end of stream: keep them.
    ReadFor(0);
    close(client_fd_);
    client_fd_ = -1;
}

void LoopbackServer::ResetClient() {
    if (client_fd_ < 0) return;
    // Lingering on with a time of 0 makes close drop the connection with a reset instead of the
    // usual closing handshake.
    linger abort_on_close = {1, 0};
    setsockopt(client_fd_, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    close(client_fd_);
    client_fd_ = -1;
}

int LoopbackServer::RefusedPort() {
    int port = 0;
    // The socket is bound but never listens, so the port is free again once it is closed; it holds
    // no reservation afterwards.
    int fd = BindEphemeral(&port, 0);
    if (fd < 0) return 0;
    close(fd);
    return port;
}
