// The application object: creates the shared output font, loads the settings and opens the main
// window. The toolkit's entry creates it through create_app.
#include "ui/app.h"

#include <wx/font.h>

#include "core/settings.h"
#include "ui/main_frame.h"
#include "ui/shutdown_signals.h"

namespace {

const char* const kTitle = "Quarrow";
const wxPoint kFramePosition(0, 0);
const wxSize kFrameSize(984, 728);

}  // namespace

wxAppConsole* create_app() {
    // Ends the program with the toolkit's own message when it was built with other options.
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, kTitle);
    return new App;
}

static wxAppInitializer app_initializer(create_app);

App::~App() {
    // The process is ending; nothing draws with the shared font any more.
    delete output_font;
    output_font = nullptr;
}

bool App::OnInit() {
    // Caught first, so that a log-off during start-up also waits for the loop and ends in the
    // frame's close. It stays until the process ends: a signal during the toolkit's tear-down is
    // still caught, not left to end the process.
    static ShutdownSignals shutdown_signals;
    output_font =
        new wxFont(shared_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // The settings may replace the font, so they are loaded before any window takes it.
    load_settings();
    auto* frame = new MainFrame(kTitle, kFramePosition, kFrameSize);
    frame->Show(true);
    SetTopWindow(frame);
    shutdown_signals.SetWindow(frame);
    return true;
}
