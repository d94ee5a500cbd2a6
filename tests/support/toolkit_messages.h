// What the desktop libraries under the toolkit (GTK, GDK, GLib, Pango) report while the tests
// run. A critical is GTK's own assertion, so it fails the running test the way a toolkit
// assertion does; warnings are kept for the tests that check a stretch of work is free of them.
// Every message is still printed as before.
#pragma once
#include <cstddef>
#include <string>

// Starts watching; call once, before the toolkit starts.
void WatchToolkitMessages();

// While set, a critical with exactly this message (without its domain) is recorded as a warning
// instead of failing the test: for the one known message of the toolkit a test's setting brings.
// An empty text sets nothing aside.
void SetAsideCritical(const std::string& message);

// How many warnings and criticals have been reported so far.
size_t ToolkitMessageCount();

// The warnings and criticals reported since the count was `mark`, one per line.
std::string ToolkitMessagesSince(size_t mark);
