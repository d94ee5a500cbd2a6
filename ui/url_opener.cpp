// Hands web addresses to the desktop's browser, or to whatever a test put in its place.
#include "ui/url_opener.h"

#include <wx/log.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <utility>

namespace {

UrlOpener& ReplacementOpener() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

void open_in_browser(const std::string& url) {
    const UrlOpener& replacement = ReplacementOpener();
    if (replacement) {
        replacement(url);
        return;
    }
    // The toolkit starts the browser with the address as one argument, never through a shell;
    // nobody waits for it and a failure is not reported (no toolkit message box either).
    wxLogNull quiet;
    wxLaunchDefaultBrowser(wxString::From8BitData(url.c_str()));
}

UrlOpener set_url_opener(UrlOpener opener) {
    UrlOpener previous = std::move(ReplacementOpener());
    ReplacementOpener() = std::move(opener);
    return previous;
}
