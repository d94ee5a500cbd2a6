// Builds the content of either logoff warning, so the two dialogs differ only in their texts and
// handlers.
#include "ui/warning_dialog_layout.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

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
    buttons->SetAffirmativeButton(new wxButton(dialog, wxID_OK, "&Logoff", wxDefaultPosition,
                                               wxDefaultSize, 0, wxDefaultValidator, "button"));
    buttons->SetNegativeButton(new wxButton(dialog, wxID_NO, second_label, wxDefaultPosition,
                                            wxDefaultSize, 0, wxDefaultValidator, "button"));
    buttons->SetCancelButton(new wxButton(dialog, wxID_CANCEL, "&Cancel", wxDefaultPosition,
                                          wxDefaultSize, 0, wxDefaultValidator, "button"));
    buttons->Realize();

    column->Add(kBottomSpace, kBottomSpace, 0, 0, 0);
    // The dialog takes the size its content needs and keeps it.
    column->SetSizeHints(dialog);
    column->Fit(dialog);
}
