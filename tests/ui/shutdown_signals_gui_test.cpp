// The desktop's signals, raised in-process: each becomes the frame's close that cannot be vetoed,
// once; also during the quit countdown, before the window exists and with a modal dialog open.
#include <signal.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "core/profile.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/shutdown_signals.h"

namespace {

// Once the close has taken a signal the kernel drops both: a sign that the loop has seen it.
bool SignalTaken() {
    struct sigaction action;
    sigaction(SIGTERM, nullptr, &action);
    return action.sa_handler == SIG_IGN;
}

// Raises a signal as a modal dialog opens; the toolkit takes it up once the dialog's loop runs.
class RaiseWhenDialogOpens : public wxModalDialogHook {
public:
    explicit RaiseWhenDialogOpens(int signal) : signal_(signal) { Register(); }

protected:
    int Enter(wxDialog*) override {
        raise(signal_);
        return wxID_NONE;
    }

private:
    int signal_;
};

class ShutdownSignalsTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // Idle processing, which deletes the frame, also flushes the log: keep it off the screen.
        previous_log_ = wxLog::SetActiveTarget(&log_to_stderr_);
        store_ = wxFileName(UseTemporaryHome(), ".Quarrow").GetFullPath().ToStdString();
        WatchNewFrame();
    }

    void TearDown() override {
        if (Closed()) WaitUntilDeleted();
        wxLog::SetActiveTarget(previous_log_);
        MainFrameTest::TearDown();
    }

    // A fresh store, and the frame logged in on a connection that records what it sends.
    void WatchNewFrame() {
        std::remove(store_.c_str());
        watched_ = frame;
        FakeConnection();
        frame->logged_in = 1;
    }

    // Closed: waiting to be deleted at idle time, or deleted already.
    bool Closed() const {
        return watched_.get() == nullptr || wxTheApp->IsScheduledForDestruction(watched_.get());
    }

    // The font size the settings file holds for the current profile; -1 when it holds none.
    int StoredFontSize() const {
        char key[32];
        std::snprintf(key, sizeof key, "pf%03d_font_size=", current_profile->index);
        std::ifstream file(store_);
        for (std::string line; std::getline(file, line);) {
            if (line.rfind(key, 0) == 0) return std::stoi(line.substr(std::string(key).size()));
        }
        return -1;
    }

    // The toolkit deletes a closed frame at idle time; then a new one takes its place.
    void WaitUntilDeleted() {
        WaitFor("frame deleted", [this] {
            wxTheApp->ProcessIdle();
            return watched_.get() == nullptr;
        });
        DropFakeConnection();
        main_frame = nullptr;
        frame = CreateTestFrame();
        WatchNewFrame();
    }

    std::string store_;
    wxWeakRef<MainFrame> watched_;

private:
    wxLogStderr log_to_stderr_;
    wxLog* previous_log_ = nullptr;
};

TEST_F(ShutdownSignalsTest, EachSignalSavesAndClosesOnceSendingNothing) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ShutdownSignals signals;
        signals.SetWindow(frame);
        current_profile->font_size = 12;

        raise(signal);
        WaitFor("the close", [this] { return Closed(); });
        EXPECT_EQ(StoredFontSize(), 12);
        EXPECT_EQ(Queued(), "") << "nothing goes to the server";

        // More signals, of either kind, while the frame goes: no second save, and no end.
        current_profile->font_size = 14;
        raise(SIGTERM);
        raise(SIGHUP);
        wxYield();
        EXPECT_EQ(StoredFontSize(), 12);

        WaitUntilDeleted();
    }
}

TEST_F(ShutdownSignalsTest, DuringTheQuitCountdown) {
    {
        SCOPED_TRACE("countdown running: the signal does not wait for it");
        ShutdownSignals signals;
        signals.SetWindow(frame);
        current_profile->font_size = 12;
        quit_countdown = 5;

        raise(SIGTERM);
        WaitFor("the close", [this] { return Closed(); });
        EXPECT_EQ(StoredFontSize(), 12);
        WaitUntilDeleted();
    }
    {
        SCOPED_TRACE("countdown done: the frame is closing already and saved once");
        ShutdownSignals signals;
        signals.SetWindow(frame);
        current_profile->font_size = 12;
        quit_countdown = 2;
        wxTimerEvent tick(frame->timer);
        frame->OnTimer(tick);
        ASSERT_TRUE(Closed());
        current_profile->font_size = 14;

        raise(SIGTERM);
        WaitFor("the signal taken", SignalTaken);
        EXPECT_EQ(StoredFontSize(), 12);
    }
}

TEST_F(ShutdownSignalsTest, SignalBeforeTheWindowExistsClosesItWhenItComes) {
    ShutdownSignals signals;
    current_profile->font_size = 12;

    raise(SIGTERM);
    WaitFor("the signal taken", SignalTaken);
    EXPECT_EQ(StoredFontSize(), -1);

    signals.SetWindow(frame);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(StoredFontSize(), 12);
}

TEST_F(ShutdownSignalsTest, ModalDialogIsCancelledAndTheWindowClosesAfterItsHandler) {
    struct Case {
        const char* name;
        int menu_id;
    };
    for (const Case& c :
         {Case{"change font", ID_CHANGE_FONT}, Case{"save logfile", ID_SAVE_LOGFILE}}) {
        SCOPED_TRACE(c.name);
        ShutdownSignals signals;
        signals.SetWindow(frame);
        RaiseWhenDialogOpens raiser(SIGTERM);
        current_profile->font_size = 12;
        const wxFont font_before = *output_font;
        // Should the dialog stay open, end it so that the failure shows instead of a hang.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog stayed open";
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = wxDynamicCast(window, wxDialog);
                if (dialog != nullptr && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
            }
        });
        guard.StartOnce(10 * 1000);

        SendMenu(c.menu_id);  // returns once the dialog has been answered
        guard.Stop();
        EXPECT_FALSE(Closed()) << "the handler that opened the dialog still runs on the frame";
        EXPECT_TRUE(*output_font == font_before) << "a cancelled dialog changes nothing";
        EXPECT_EQ(Output().find("log saved"), std::string::npos);

        WaitFor("the close", [this] { return Closed(); });
        EXPECT_EQ(StoredFontSize(), 12);
        EXPECT_EQ(Queued(), "");

        WaitUntilDeleted();
    }
}

}  // namespace
