// The client identifier sent to the server at every connect.
#pragma once

constexpr int kClientIdLength = 32;
extern char client_id[kClientIdLength + 1];

void make_default_client_id();
// A non-empty text becomes the identifier and all settings are saved; an empty one or null makes
// a new default identifier, not saved until the next save.
void set_client_id(const char* text);

// What set_client_id calls to store a server-assigned identifier: save_settings, unless a test
// puts an observer in its place.
extern void (*client_id_saver)();
