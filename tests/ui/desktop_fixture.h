// A fixture for tests of the main window as it lives on a player's desktop: the frame shown with
// the keyboard in its input line, run once on a bare display and once under a window manager
// (the test's parameter), which decides activation and gives new dialogs the keyboard. Keys go
// through the display server.
#pragma once
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

#include "tests/support/on_screen.h"
#include "tests/support/window_manager.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/input_line.h"

// Another program's window: a frame with a text field, beside the client's window (right of
// its largest size on the test's display).
class OtherProgram {
public:
    OtherProgram() {
        frame_ =
            new wxFrame(nullptr, wxID_ANY, "Other program", wxPoint(1050, 100), wxSize(400, 200));
        field = new wxTextCtrl(frame_, wxID_ANY, "");
        frame_->Show();
    }
    ~OtherProgram() { frame_->Destroy(); }

    wxFrame* frame() { return frame_; }
    wxTextCtrl* field = nullptr;

private:
    wxFrame* frame_ = nullptr;
};

class DesktopTest : public MainFrameTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (UnderWindowManager()) wm_ = std::make_unique<WindowManager>();
        MainFrameTest::SetUp();
        if (HasFatalFailure()) return;
        BeforeShowing();
        ASSERT_TRUE(ShowWithInputFocus(frame));
    }

    void TearDown() override {
        sim.MouseUp();
        MainFrameTest::TearDown();
        RunToolkitFor(50);
        wm_.reset();
    }

    // For a test's own settings of the frame before it is shown.
    virtual void BeforeShowing() {}

    bool UnderWindowManager() const { return GetParam(); }

    // A line typed through the display and Enter.
    void TypeLine(const std::string& text) {
        sim.Text(text.c_str());
        sim.Char(WXK_RETURN);
        RunToolkitFor(100);
    }

    bool KeysInTheInputLine() {
        return WaitFor("the keyboard in the input line",
                       [this] { return wxWindow::FindFocus() == frame->input_line; });
    }

    wxUIActionSimulator sim;

private:
    std::unique_ptr<WindowManager> wm_;
};

// Names the two runs of a desktop test.
inline std::string DesktopName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "WithWindowManager" : "BareDisplay";
}
