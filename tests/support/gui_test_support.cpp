/*
 * Sets up the process-wide state a toolkit test runs in and builds the main frame the way start-up
 * does. UseTemporaryHome points HOME at a per-process folder and deletes it at exit.
 * CreateTestFrame, DestroyTestFrame and ResetSettingsState share the globals main_frame,
 * output_font, current_profile and client_id. WaitFor keeps the toolkit's events moving while a
 * test waits for a condition. ShownText and ReadClipboard turn the output rows and the clipboard
 * into plain strings that a test can compare.
 */
#include "tests/support/gui_test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/font.h>
#include <wx/utils.h>
#include "core/client_id.h"
#include "core/settings.h"
#include "output/output_view.h"
#include "output/text_row.h"
#include "output/text_segment.h"
#include "ui/main_frame.h"

const std::string& UseTemporaryHome() {
    static std::string home = [] {
        char pattern[] = "/tmp/quarrow-test-home-XXXXXX";
        const char* dir = mkdtemp(pattern);
        // When mkdtemp fails, HOME still gets set, but to /tmp itself.
        std::string path = dir ? dir : "/tmp";
        setenv("HOME", path.c_str(), 1);
        return path;
    }();
    // Every test runs in a process of its own, so a home left behind per process would pile up
    // by the hundred in /tmp on each run. Registered after the path exists, this runs before
    // the path is destroyed.
    static const bool removed_at_exit = [] {
        // The /tmp fallback is never removed, because it is shared with everything else on the
        // machine.
        if (home != "/tmp") {
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(home, ignored);
            });
        }
        return true;
    }();
    (void)removed_at_exit;
    return home;
}

bool WaitFor(const char* what, const std::function<bool()>& pred, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The predicate is checked before the deadline, so a condition that already holds returns true
    // even when timeout_ms is 0.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "timed out waiting for " << what;
            return false;
        }
        // With no application object the loop only sleeps between checks, so a condition that
        // depends on events can only time out.
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
        wxMilliSleep(2);
    }
    return true;
}

MainFrame* CreateTestFrame() {
    DestroyTestFrame();
    // The font is created once and kept across frames; only its size is read from
    // shared_font_size, so a later change of size does not replace a font that already exists.
    if (!output_font) {
        output_font = new wxFont(shared_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                 wxFONTWEIGHT_NORMAL);
    }
    if (!current_profile) {
        create_default_profile();
    }
    auto* frame = new MainFrame("Quarrow", wxPoint(0, 0), wxSize(984, 728));
    frame->timer.Stop();
    return frame;
}

void ResetSettingsState() {
    clear_profiles();
    shared_font_size = 10;
    wxFont startup(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    if (output_font == nullptr) {
        output_font = new wxFont(startup);
    } else {
        *output_font = startup;
    }
    client_id[0] = '\0';
}

void DestroyTestFrame() {
    if (main_frame) {
        main_frame->timer.Stop();
        delete main_frame;
        main_frame = nullptr;
    }
}

std::string ShownText(MainFrame* frame) {
    OutputText& text = frame->output_view->output_text;
    std::string shown;
    // Rows run from 0 to current_row inclusive; a missing row is skipped and adds no newline.
    for (int i = 0; i <= text.current_row; ++i) {
        TextRow* row = text.RowAt(i);
        if (row == nullptr) continue;
        for (TextSegment* piece = row->head; piece != nullptr; piece = piece->next) {
            if (piece->text != nullptr) shown += piece->text;
        }
        if (row->ends_line) shown += '\n';
    }
    return shown;
}

std::string ReadClipboard() {
    std::string out = "<unreadable>";
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) {
            wxString got = data.GetText();
            // To8BitData gives the text's raw bytes rather than re-encoding it, so the result can
            // be compared byte for byte.
            wxCharBuffer bytes(got.To8BitData());
            out.assign(bytes.data(), bytes.length());
        }
        wxTheClipboard->Close();
    }
    return out;
}
