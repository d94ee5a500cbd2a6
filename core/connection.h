// The single TCP connection to the game server: fixed send and receive queues and a zero-timeout
// poll that moves bytes between them and the socket. Plain functions over process-wide state.
#pragma once

constexpr int kNetQueueSize = 10000;

extern int server_socket;           // -1 while not connected
extern const char* server_host;     // build setting; tests may point it elsewhere
extern int server_port;             // build setting
extern const char* const client_version;  // "0.978a"

struct NetQueue {
    char bytes[kNetQueueSize];
    int length = 0;
};
extern NetQueue send_queue;
extern NetQueue recv_buffer;

void send_queue_append(const char* text);
void send_line(const char* text);
int recv_buffer_take(char* destination, int n);
void winsock_start();
void net_buffers_clear();
// Returns null, or the message that says why the connection is lost.
const char* net_poll(int socket);
// Returns the connected socket or -1. Queues the identification line.
int net_connect(const char* host, int port);
void net_close(int socket);
