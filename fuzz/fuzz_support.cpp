// The toolkit start, the shared main window and the input splitting used by every fuzz target.
#include "fuzz/fuzz_support.h"

#include <wx/app.h>
#include <wx/font.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "output/output_view.h"
#include "ui/main_frame.h"

namespace {

void AbortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg) {
    fprintf(stderr, "toolkit assertion at %s:%d in %s: %s %s\n",
            static_cast<const char*>(file.utf8_str()), line,
            static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
            static_cast<const char*>(msg.utf8_str()));
    abort();
}

}  // namespace

void StartToolkit() {
    static bool started = false;
    if (started) return;
    started = true;

    // Settings written by a target (a server-assigned identifier saves them) must never reach
    // the user's own file.
    char pattern[] = "/tmp/quarrow-fuzz-home-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home == nullptr) {
        perror("mkdtemp");
        exit(1);
    }
    setenv("HOME", home, 1);
    static std::string home_path = home;
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home_path, ignored);
    });

    // The fuzzer's own options are not the toolkit's: it would print its usage for each one.
    static char program[] = "quarrow-fuzzer";
    static char* toolkit_argv[] = {program, nullptr};
    int toolkit_argc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkit_argc, toolkit_argv)) {
        fprintf(stderr, "cannot initialise the toolkit (no display? run under xvfb-run)\n");
        exit(1);
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(AbortOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

MainFrame* FreshFrame() {
    if (main_frame == nullptr) {
        if (output_font == nullptr) {
            output_font = new wxFont(shared_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                     wxFONTWEIGHT_NORMAL);
        }
        if (current_profile == nullptr) create_default_profile();
        // The first tick would otherwise try to reach the game server; no tick runs anyway.
        network_started = 1;
        auto* frame = new MainFrame("Quarrow", wxPoint(0, 0), wxSize(984, 728));
        frame->timer.Stop();
    }
    MainFrame* frame = main_frame;
    frame->parser_state = 1;
    frame->telnet_command = 0;
    frame->tag_name[0] = '\0';
    frame->end_tag_name[0] = '\0';
    frame->tag_count = 0;
    frame->tag_body[0] = '\0';
    frame->logged_in = 0;
    frame->ShowTypedText();
    frame->output_view->ClearScrollback();
    return frame;
}

void ForEachPiece(const uint8_t* data, size_t size,
                  const std::function<void(const char*, int)>& piece) {
    if (size == 0) return;
    const size_t sizes = std::min<size_t>(data[0] % 8, size - 1);
    const uint8_t* plan = data + 1;
    const char* payload = reinterpret_cast<const char*>(data + 1 + sizes);
    size_t left = size - 1 - sizes;
    if (sizes == 0) {
        if (left > 0) piece(payload, static_cast<int>(left));
        return;
    }
    for (size_t turn = 0; left > 0; ++turn) {
        const size_t length = std::min<size_t>(plan[turn % sizes] + 1u, left);
        piece(payload, static_cast<int>(length));
        payload += length;
        left -= length;
    }
}
