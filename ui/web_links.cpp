// The frame's web links, help and version texts, and the Vote menu.
#include "ui/web_links.h"

#include <wx/menu.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/connection.h"
#include "output/output_view.h"
#include "output/pending_url.h"
#include "ui/main_frame.h"
#include "ui/url_opener.h"

// QUARROW_WEB_HOST and QUARROW_VOTE_URL_0..3 come from the build settings.

const char* const web_host = QUARROW_WEB_HOST;

const VoteSite vote_sites[kVoteSiteRows] = {
    {"Mud Connector", QUARROW_VOTE_URL_0},
    {"Top Mud Sites", QUARROW_VOTE_URL_1},
    {"Online Games Inn", QUARROW_VOTE_URL_2},
    {"Mudlists", QUARROW_VOTE_URL_3},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
};

namespace {

// One page of the game's web site: the menu id that opens it, the address after the host, and
// what the output view says when it is opened. A suffix starting with ":8080" names the game's
// second web server on the same host.
struct WebPage {
    int menu_id;
    const char* suffix;
    const char* message;
};

const WebPage web_pages[] = {
    {ID_WEB_SITE, "/?dc", "\nOpening the main Quarrow web page in your browser..."},
    {ID_PLAYER_FORUMS, "/forum", "\nOpening the Quarrow Player Forums in your browser..."},
    {ID_PLAYER_GUIDES, "/guides?dc", "\nOpening the Quarrow Player Guides page in your browser..."},
    {ID_HELP_SEARCH, ":8080/help", "\nOpening the help page search engine in your browser..."},
    {ID_MAPS, "/maps?dc", "\nOpening the Quarrow Maps page in your web browser..."},
    {ID_SHOPS, ":8080/shops", "\nOpening the Quarrow Stores and Shops page in your web browser..."},
    {ID_SPELLS, ":8080/spells",
     "\nOpening the Quarrow Spells and Skills page in your web browser..."},
    {ID_QUESTS, ":8080/quests", "\nOpening the Quarrow Quest list in your web browser..."},
    {ID_AREAS, ":8080/areas", "\nOpening the Quarrow Area list in your web browser..."},
    {ID_RULES, ":8080/rules", "\nOpening the Quarrow Rules in your web browser..."},
    {ID_COMMANDS, ":8080/commands", "\nOpening the Quarrow Command list in your web browser..."},
    {ID_SOCIALS, ":8080/socials", "\nOpening the Quarrow Social list in your web browser..."},
    {ID_FAQ, ":8080/faq", "\nOpening the Quarrow FAQ in your web browser..."},
    {ID_CHANGES, ":8080/changes", "\nOpening the Quarrow Changelog in your web browser..."},
};

// A queued address keeps room for its terminator.
constexpr int kMaxQueuedUrl = kPendingUrlSize - 1;

const char kRuleLine[] = "\n-----------------------------------------------------";

void OpenWebPage(MainFrame* frame, int menu_id) {
    for (const WebPage& page : web_pages) {
        if (page.menu_id != menu_id) {
            continue;
        }
        std::string address = std::string("http://") + web_host + page.suffix;
        if (!frame->OpenUrl(address.c_str())) {
            return;
        }
        frame->BeginClientMessage();
        frame->Print("\n");
        frame->Print(page.message);
        frame->Print("\n");
        frame->output_view->RefreshText();
        return;
    }
}

// Asks the server for one of its help texts, or explains why that is not possible yet.
void RequestServerHelp(MainFrame* frame, const char* request) {
    if (server_socket != -1 && frame->logged_in) {
        send_line(request);
        return;
    }
    frame->BeginClientMessage();
    frame->Print(kRuleLine);
    if (server_socket == -1) {
        frame->Print("\nYou must be connected to the server to view the in-game help.");
    } else {
        frame->Print("\nSorry, but in-game help isn't available until after you have logged in.");
    }
    frame->Print("\n(The on-line help is the same, you could try there instead.)");
    frame->Print(kRuleLine);
    frame->Print("\n");
    frame->output_view->RefreshText();
}

// The address handed to the browser: text naming no scheme is taken for a web address. Words
// taken from clicks can only carry the http, https or ftp schemes (the link test rejects any other
// ':' that is not followed by a port number), so no click can name a local file or program.
std::string BrowserAddress(const char* text) {
    if (!text) {
        return std::string();
    }
    if (std::strstr(text, "://") == nullptr) {
        return std::string("http://") + text;
    }
    return std::string(text);
}

}  // namespace

bool MainFrame::OpenUrl(const char* text) {
    std::string address = BrowserAddress(text);
    if (address.empty()) {
        return false;
    }
    open_in_browser(address);
    return true;
}

void MainFrame::QueueUrl(const char* text) {
    if (!text) {
        return;
    }
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(kMaxQueuedUrl)) {
        length = kMaxQueuedUrl;
    }
    std::memcpy(pending_url.text, text, length);
    pending_url.text[length] = '\0';
    pending_url.flag = 1;
}

void MainFrame::OnWebSite(wxCommandEvent&) { OpenWebPage(this, ID_WEB_SITE); }
void MainFrame::OnPlayerForums(wxCommandEvent&) { OpenWebPage(this, ID_PLAYER_FORUMS); }
void MainFrame::OnPlayerGuides(wxCommandEvent&) { OpenWebPage(this, ID_PLAYER_GUIDES); }
void MainFrame::OnHelpSearch(wxCommandEvent&) { OpenWebPage(this, ID_HELP_SEARCH); }
void MainFrame::OnMaps(wxCommandEvent&) { OpenWebPage(this, ID_MAPS); }
void MainFrame::OnShops(wxCommandEvent&) { OpenWebPage(this, ID_SHOPS); }
void MainFrame::OnSpells(wxCommandEvent&) { OpenWebPage(this, ID_SPELLS); }
void MainFrame::OnQuests(wxCommandEvent&) { OpenWebPage(this, ID_QUESTS); }
void MainFrame::OnAreas(wxCommandEvent&) { OpenWebPage(this, ID_AREAS); }
void MainFrame::OnRules(wxCommandEvent&) { OpenWebPage(this, ID_RULES); }
void MainFrame::OnCommands(wxCommandEvent&) { OpenWebPage(this, ID_COMMANDS); }
void MainFrame::OnSocials(wxCommandEvent&) { OpenWebPage(this, ID_SOCIALS); }
void MainFrame::OnFaq(wxCommandEvent&) { OpenWebPage(this, ID_FAQ); }
void MainFrame::OnChanges(wxCommandEvent&) { OpenWebPage(this, ID_CHANGES); }

void MainFrame::OnKeyboardShortcuts(wxCommandEvent&) {
    BeginClientMessage();
    Print(kRuleLine);
    Print("\nKeyboard controls you can use with this client:");
    Print("\n");
    Print("\nPgUp/PgDn : lock and scroll the screen (any other key to unlock)");
    Print("\nEscape    : erase current line");
    Print("\nControl A : toggle automap window");
    Print("\nControl B : toggle buttons");
    Print("\nControl D : (break) erase current line and stop all aliases");
    Print("\nControl \\ : (abort) erase current line and stop all aliases");
    Print("\nControl K : erase/kill current line");
    Print("\nControl P : toggle hitpoint display bar");
    Print("\nControl S : freeze screen scrolling");
    Print("\nControl Z : freeze screen scrolling");
    Print("\nControl Q : unfreeze screen scrolling");
    Print("\nControl - : decrease font size");
    Print("\nControl + : increase font size");
    Print("\nControl [ : decrease automap size");
    Print("\nControl ] : increase automap size");
    Print("\nControl { : decrease input window size");
    Print("\nControl } : increase input window size");
    if (logged_in) {
        // The function keys send aliases only the server knows about.
        Print("\nF1-F12    : trigger aliases 'f01' through 'f12'");
    }
    Print("\nUp/Down   : look through previous commands");
    Print(kRuleLine);
    Print("\n");
    output_view->RefreshText();
}

void MainFrame::OnBasicCommands(wxCommandEvent&) { RequestServerHelp(this, "help"); }

void MainFrame::OnMoreCommands(wxCommandEvent&) { RequestServerHelp(this, "help me"); }

void MainFrame::OnAbout(wxCommandEvent&) {
    BeginClientMessage();
    Print("\n");
    Print(kRuleLine);
    Print("\nQuarrow MUD Client Version ");
    Print(client_version);
    Print("\n");
    Print(kRuleLine);
    Print("\n");
    if (server_socket != -1 && logged_in) {
        // The server's answer arrives as ordinary text.
        send_line("version");
    } else {
        Print("\nUnable to retrieve server version.");
    }
    output_view->RefreshText();
}

wxMenu* MainFrame::CreateVoteMenu() {
    auto menu = std::make_unique<wxMenu>();
    int items = 0;
    for (int i = 0; i < kVoteSiteRows; ++i) {
        if (!vote_sites[i].label) {
            continue;
        }
        // The id follows the row, not the number of items before it.
        menu->Append(ID_VOTE_SITE_0 + i, wxString::From8BitData(vote_sites[i].label), "");
        ++items;
    }
    if (items == 0) {
        return nullptr;
    }
    return menu.release();
}

void MainFrame::OpenVoteSite(int index) {
    if (index < 0 || index >= kVoteSiteRows || !vote_sites[index].url) {
        return;
    }
    OpenUrl(vote_sites[index].url);
}

void MainFrame::OnVoteSite0(wxCommandEvent&) { OpenVoteSite(0); }
void MainFrame::OnVoteSite1(wxCommandEvent&) { OpenVoteSite(1); }
void MainFrame::OnVoteSite2(wxCommandEvent&) { OpenVoteSite(2); }
void MainFrame::OnVoteSite3(wxCommandEvent&) { OpenVoteSite(3); }
void MainFrame::OnVoteSite4(wxCommandEvent&) { OpenVoteSite(4); }
void MainFrame::OnVoteSite5(wxCommandEvent&) { OpenVoteSite(5); }
void MainFrame::OnVoteSite6(wxCommandEvent&) { OpenVoteSite(6); }
void MainFrame::OnVoteSite7(wxCommandEvent&) { OpenVoteSite(7); }
