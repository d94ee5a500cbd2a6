// The Save Logfile menu item: asks for a path and writes the run log there as HTML or plain text.
#include "output/save_logfile.h"

#include <cstdio>
#include <wx/filedlg.h>
#include "output/output_view.h"
#include "ui/main_frame.h"

namespace {

constexpr int kHtmlFilter = 0;

std::string not_saved_message(const char* what, const std::string& path) {
    return "\n\nError - unable to " + std::string(what) + " file '" + path +
           "'.\nLogfile was not saved!\n\n";
}

}  // namespace

std::string save_log_to_path(OutputView& view, const std::string& path, int filter_index) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        return not_saved_message("open", path);
    }
    // The format follows the chosen filter, not the file name.
    const bool html = filter_index == kHtmlFilter;
    bool written = html ? view.WriteHtmlLog(file) : view.WriteTextLog(file);
    written = !ferror(file) && written;
    // Buffered data reaches the disk only here, so a full disk may show up first at the close.
    if (fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        return not_saved_message("write", path);
    }
    return std::string(html ? "\n\nHTML log saved to file '" : "\n\nPlain text log saved to file '") +
           path + "'.\n\n";
}

void MainFrame::OnSaveLogfile(wxCommandEvent&) {
    wxFileDialog dialog(this, "Save Logfile", "", "", "Save as HTML|*.html|Save as Plain Text|*.txt",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK || !output_view) {
        return;
    }
    const wxString chosen = dialog.GetPath();
    wxCharBuffer bytes = chosen.fn_str();
    std::string path = bytes.data() ? std::string(bytes.data()) : std::string(chosen.utf8_str());
    std::string message = save_log_to_path(*output_view, path, dialog.GetFilterIndex());
    Print(message.c_str());
    output_view->RefreshText();
}
