// Helpers shared by the tests: a temporary HOME, waiting for a condition while the toolkit runs,
// and the main frame built as start-up builds it.
#pragma once
#include <functional>
#include <string>

class MainFrame;

// Points HOME at a fresh temporary folder (once per process) and returns it.
const std::string& UseTemporaryHome();

// Runs the toolkit's pending events until pred holds or timeout_ms passes; false on timeout
// (and a test failure naming what).
bool WaitFor(const char* what, const std::function<bool()>& pred, int timeout_ms = 5000);

// Builds the main frame as start-up does (shared font, default settings), hidden, with its timer
// stopped so that tests drive the ticks themselves. The previous test frame, if any, is destroyed.
MainFrame* CreateTestFrame();
void DestroyTestFrame();

// Start-up state of the settings: no profiles, the start-up font at size 10, no identifier.
void ResetSettingsState();

// The text the frame's output view shows, row by row, with a newline where a row ends a line.
std::string ShownText(MainFrame* frame);

// The clipboard's text as bytes, or "<unreadable>".
std::string ReadClipboard();
