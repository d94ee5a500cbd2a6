// What the player sees: the main window on the display with the keyboard focus in its input line,
// and the pixels the display holds for a window, read back from the screen. Tests built on these
// drive the program through the display server (simulated keys and clicks), so the toolkit's own
// delivery of events takes part, and check the screen rather than the program's model.
#pragma once
#include <wx/image.h>

#include <string>

class MainFrame;
class OutputText;
class wxWindow;

// Shows the frame, puts the pointer over its input line and waits until the input line holds the
// keyboard focus. False, with a test failure, when the display never hands the focus over.
bool ShowWithInputFocus(MainFrame* frame);

// Lets the toolkit run for ms milliseconds, so that requested repaints reach the display. The
// program's own timer ticks only when a test has started it.
void RunToolkitFor(int ms);

// Resizes a top-level window from outside, as a window manager does when the player drags its
// edge: its client area is asked to become width by height, but the window never becomes smaller
// than the minimum size it publishes to window managers. Returns the client size to expect.
wxSize ResizeClientLikeAWindowManager(wxWindow* top, int width, int height);

// The client area of the window as the display shows it now.
wxImage ScreenImage(wxWindow* window);

// The pixel at (x, y) as "rrggbb".
std::string PixelAt(const wxImage& image, int x, int y);

// The visible rows of the output text, bottom row first: '#' where the screen shows ink in the
// row's band, '.' where the band is black.
std::string InkedRowsOnScreen(OutputText& text);
// The same rows as the text holds them: '#' for a row with a printable character, '.' otherwise.
std::string InkedRowsInText(OutputText& text);
