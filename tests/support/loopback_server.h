// A small TCP listener on 127.0.0.1 for tests that talk to the client's connection: accept one
// client, collect what it sends, answer, close gracefully or reset. Every wait is bounded.
#pragma once
#include <functional>
#include <string>

class LoopbackServer {
public:
    // Called on every round of a wait, so a single-threaded test can drive the client meanwhile
    // (for example net_poll, or a timer tick of the frame).
    using Pump = std::function<void()>;

    // Listens on an ephemeral port. receive_buffer > 0 shrinks the accepted socket's receive
    // buffer, so a client that writes to a peer that does not read soon finds it full.
    explicit LoopbackServer(int receive_buffer = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    bool listening() const { return listen_fd_ >= 0; }
    // The accepted client's descriptor, or -1.
    int client() const { return client_fd_; }

    // Waits for one client; false on timeout. A previous client is closed first.
    bool Accept(int timeout_ms = 5000, const Pump& pump = nullptr);

    // Everything received from the client so far.
    const std::string& received() const { return received_; }
    void ClearReceived() { received_.clear(); }
    // Reads whatever has arrived, without waiting. Returns the count of new bytes.
    size_t ReadAvailable();
    // Reads until received() contains needle; false on timeout.
    bool WaitForReceived(const std::string& needle, int timeout_ms = 5000,
                         const Pump& pump = nullptr);
    // Reads until received() holds at least count bytes; false on timeout.
    bool WaitForCount(size_t count, int timeout_ms = 5000, const Pump& pump = nullptr);
    // Reads until the client closes its end; false on timeout.
    bool WaitForClientClose(int timeout_ms = 5000, const Pump& pump = nullptr);
    bool client_closed() const { return client_closed_; }

    // Sends all bytes (waiting while the socket is full); false on error or timeout.
    bool Send(const std::string& bytes, int timeout_ms = 5000);
    // Sends one byte as urgent data, which the client's select shows as an exception.
    bool SendUrgent(char byte);

    // Ends the connection in order (the client reads end of stream). Bytes still unread are kept
    // in received() first, so the close is not turned into a reset.
    void CloseClient();
    // Closes with SO_LINGER 0, so the client sees a reset instead of an orderly close.
    void ResetClient();

    // A port on 127.0.0.1 that nothing listens on: bound once, then closed, so connecting to it
    // is refused.
    static int RefusedPort();

private:
    // Waits up to wait_ms for the client socket to become readable and reads what came.
    void ReadFor(int wait_ms);

    int listen_fd_ = -1;
    int client_fd_ = -1;
    int port_ = 0;
    int receive_buffer_ = 0;
    bool client_closed_ = false;
    std::string received_;
};
