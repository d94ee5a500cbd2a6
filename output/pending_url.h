// The one web link waiting for the next timer tick to open it.
#pragma once

constexpr int kPendingUrlSize = 1024;

struct PendingUrl {
    char text[kPendingUrlSize] = {};
    int flag = 0;
};
extern PendingUrl pending_url;
