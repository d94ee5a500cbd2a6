// A fixture for tests that drive the real main window through the display server: the frame shown
// with the keyboard focus in its input line, a simulator for keys and clicks, and what the display
// shows of the output view.
#pragma once
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <string>

#include "tests/support/on_screen.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/input_line.h"

class OnScreenFrameTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ShowWithInputFocus(frame));
    }

    void TearDown() override {
        // A failed step must not leave a button held for the next test.
        sim.MouseUp();
        MainFrameTest::TearDown();
    }

    OutputText& Text() { return frame->output_view->output_text; }

    // The output frame's top-left pixel on screen: white while following, red while scrolled
    // back.
    std::string FrameCorner() { return PixelAt(ScreenImage(frame->output_view), 0, 0); }

    bool FrameOnScreenIs(const char* colour) {
        return WaitFor(colour, [&] { return FrameCorner() == colour; });
    }

    bool RowsOnScreenMatchTheText() {
        return WaitFor("the text's rows on screen",
                       [this] { return InkedRowsOnScreen(Text()) == InkedRowsInText(Text()); });
    }

    // Without a window manager the keyboard follows the pointer: back over the input line.
    void PointAtInputLine() {
        sim.MouseMove(frame->input_line->GetScreenRect().GetPosition() + wxPoint(5, 5));
        RunToolkitFor(20);
    }

    wxUIActionSimulator sim;
};
