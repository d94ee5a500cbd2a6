// Builds the content of either logoff warning, so the two dialogs differ only in their texts and
// handlers.
#include "ui/warning_dialog_layout.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

constexpr int kMessageBorder = 10;
constexpr int kBottomSpace = 12;

}  // namespace

long warning_dialog_style() { return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX; }

void build_warning_dialog(wxDialog* dialog, const wxString& message, const wxString& second_label) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    dialog->SetSizer(column);

    auto* text = new wxStaticText(dialog, wxID_ANY, message, wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE, "staticText");
    column->Add(text, 0, wxALIGN_CENTRE | wxALL, kMessageBorder);

    auto* buttons = new wxStdDialogButtonSizer();
    column->Add(buttons, 0, wxALIGN_CENTRE, 0);
    auto* logoff = new wxButton(dialog, wxID_OK, "&Logoff", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    buttons->SetAffirmativeButton(logoff);
    buttons->SetNegativeButton(new wxButton(dialog, wxID_NO, second_label, wxDefaultPosition,
                                            wxDefaultSize, 0, wxDefaultValidator, "button"));
    buttons->SetCancelButton(new wxButton(dialog, wxID_CANCEL, "&Cancel", wxDefaultPosition,
                                          wxDefaultSize, 0, wxDefaultValidator, "button"));
    buttons->Realize();
    // The platform's order puts Logoff last; left alone, the keyboard would start on the first
    // button, the very quit or disconnect the message warns against.
    logoff->SetDefault();

    column->Add(kBottomSpace, kBottomSpace, 0, 0, 0);
    // The dialog takes the size its content needs and keeps it.
    column->SetSizeHints(dialog);
    column->Fit(dialog);
}

void show_warning_dialog(wxDialog* dialog) {
    if (!dialog->IsShown()) {
        // A window keeps the focus it had when it was hidden. Grabbed inside the hidden dialog,
        // the focus is only recorded there; the toolkit's own focus call would first try to
        // activate a window.
        if (wxWindow* logoff = dialog->FindWindow(wxID_OK)) {
            gtk_widget_grab_focus(static_cast<GtkWidget*>(logoff->GetHandle()));
        }
    }
    dialog->Show(true);
}
