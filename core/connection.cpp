// The single TCP connection to the game server: a fixed send queue and receive buffer, the
// connect that queues the identification line, and a zero-timeout poll driven by the timer tick.
#include "core/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "core/bounded_text.h"
#include "core/client_id.h"

#ifndef QUARROW_SERVER_HOST
#define QUARROW_SERVER_HOST "127.0.0.1"
#endif
#ifndef QUARROW_SERVER_PORT
#define QUARROW_SERVER_PORT 23
#endif

int server_socket = -1;
const char* server_host = QUARROW_SERVER_HOST;
int server_port = QUARROW_SERVER_PORT;
const char* const client_version = "0.978a";

NetQueue send_queue;
NetQueue recv_buffer;

namespace {

const char kAbnormalDisconnect[] = "Abnormal disconnect - network connection lost.";
const char kClosedByPeer[] = "Connection closed by foreign host.";

// Removes the first n bytes of the queue, keeping the rest in order.
void DropFront(NetQueue& queue, int n) {
    queue.length -= n;
    if (queue.length > 0) memmove(queue.bytes, queue.bytes + n, queue.length);
}

}  // namespace

void send_queue_append(const char* text) {
    if (text == nullptr) return;
    int room = kNetQueueSize - send_queue.length;
    int n = static_cast<int>(strnlen(text, room));
    memcpy(send_queue.bytes + send_queue.length, text, n);
    send_queue.length += n;
}

void send_line(const char* text) {
    send_queue_append(text);
    send_queue_append("\n");
}

int recv_buffer_take(char* destination, int n) {
    if (recv_buffer.length == 0 || n <= 0) return 0;
    int k = n < recv_buffer.length ? n : recv_buffer.length;
    memcpy(destination, recv_buffer.bytes, k);
    DropFront(recv_buffer, k);
    return k;
}

void winsock_start() {
    // A write to a peer that has gone would otherwise end the whole process.
    signal(SIGPIPE, SIG_IGN);
}

void net_buffers_clear() {
    send_queue.length = 0;
    recv_buffer.length = 0;
}

const char* net_poll(int socket) {
    // select cannot watch a descriptor outside its sets; net_connect never hands one out.
    if (socket < 0 || socket >= FD_SETSIZE) return kAbnormalDisconnect;

    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &readable);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval no_wait = {0, 0};
    if (select(socket + 1, &readable, &writable, &failed, &no_wait) < 0) {
        // A failed select leaves the sets as they were built, every one holding the socket: an
        // interrupted call means nothing is known yet, any other failure a socket that is gone.
        return errno == EINTR ? nullptr : kAbnormalDisconnect;
    }

    if (FD_ISSET(socket, &failed)) return kAbnormalDisconnect;

    // Errors of recv and send end nothing by themselves: after a reset or a broken connection the
    // socket stays readable and the next recv returns 0, so the connection ends a poll later as
    // closed by the peer, after every byte that arrived before the reset has been shown.

    // A full buffer is not read into: the bytes wait in the socket until the decoder takes some.
    if (FD_ISSET(socket, &readable) && recv_buffer.length < kNetQueueSize) {
        ssize_t got = recv(socket, recv_buffer.bytes + recv_buffer.length,
                           kNetQueueSize - recv_buffer.length, 0);
        if (got > 0) recv_buffer.length += static_cast<int>(got);
        if (got == 0) return kClosedByPeer;
    }

    if (FD_ISSET(socket, &writable) && send_queue.length > 0) {
        // MSG_NOSIGNAL: a peer that has gone must not end the whole process.
        ssize_t sent = send(socket, send_queue.bytes, send_queue.length, MSG_NOSIGNAL);
        if (sent > 0) DropFront(send_queue, static_cast<int>(sent));
        if (sent == 0) return kClosedByPeer;
    }
    return nullptr;
}

int net_connect(const char* host, int port) {
    if (host == nullptr) return -1;

    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (host[0] >= '0' && host[0] <= '9') {
        // A malformed dotted quad is not rejected here; it simply fails to connect.
        address.sin_addr.s_addr = inet_addr(host);
    } else {
        addrinfo hints;
        memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // The caller reports a failed lookup; nothing is printed here.
        if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return -1;
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        perror("Unable to create socket to open connection");
        return -1;
    }
    if (fd >= FD_SETSIZE) {
        // The poll's select could not watch it.
        close(fd);
        errno = EMFILE;
        perror("Unable to connect");
        return -1;
    }
    // Blocking on purpose: the caller waits for the outcome before it prints anything.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        close(fd);
        errno = error;
        perror("Unable to connect");
        return -1;
    }
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1) {
        perror("Unable to set socket to non-blocking mode");
    }

    // Goes behind whatever is still queued from before, so older bytes leave first.
    BoundedText identification;
    identification.Append("_qClient ").Append(client_id).Append(" ").Append(client_version);
    send_line(identification.data);
    return fd;
}

void net_close(int socket) {
    if (socket != -1) close(socket);
}
