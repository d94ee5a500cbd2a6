// The File, Preferences and Automap menus, and the keyboard actions that share their work.
#include <wx/menu.h>

#include <optional>

#include "automap/automap_window.h"
#include "core/connection.h"
#include "core/profile.h"
#include "core/settings.h"
#include "output/output_view.h"
#include "ui/button_panel.h"
#include "ui/disconnect_warning_dialog.h"
#include "ui/font_choice.h"
#include "ui/logoff_warning_dialog.h"
#include "ui/main_frame.h"
#include "ui/warning_dialog_layout.h"

namespace {

// Floors of the keyboard and menu steps; the settings store has its own ranges on load.
constexpr int kMinFontSize = 3;
constexpr int kMinInputHeight = 24;
constexpr int kInputHeightStep = 12;

constexpr int kBigMapCell = 15;
constexpr int kMediumMapCell = 11;
constexpr int kSmallMapCell = 7;

const int kMapMenuIds[] = {ID_BIG_MAP, ID_MEDIUM_MAP, ID_SMALL_MAP, ID_INCREASE_MAP_SIZE,
                           ID_DECREASE_MAP_SIZE};

// Flips a profile switch and puts the menu's check mark in step with it; returns the new value.
int FlipSwitch(wxMenuBar* menu_bar, int menu_id, int* flag) {
    *flag ^= 1;
    menu_bar->Check(menu_id, *flag != 0);
    return *flag;
}

}  // namespace

void MainFrame::OnConnect(wxCommandEvent&) {
    if (server_socket == -1) {
        ProcessCommand("connect");
    } else {
        BeginClientMessage();
        Print("\nYou are already connected to the server.\n");
    }
    output_view->RefreshText();
}

void MainFrame::OnDisconnect(wxCommandEvent&) {
    if (server_socket == -1) {
        BeginClientMessage();
        Print("\nYou are not connected to the server.\n");
    } else if (logged_in) {
        ShowDisconnectWarning();
    } else {
        ProcessCommand("//disconnect");
    }
    output_view->RefreshText();
}

void MainFrame::OnExit(wxCommandEvent&) { RequestExit(); }

void MainFrame::OnClearScrollback(wxCommandEvent&) {
    output_view->ClearScrollback();
    BeginClientMessage();
    Print("\n");
    Print("\n");
    Print("Scrollback cleared.\n");
    Print("\n");
    output_view->RefreshText();
}

void MainFrame::OnToggleStatusBar(wxCommandEvent&) {
    FlipSwitch(menu_bar, ID_STATUS_BAR, &current_profile->hp_display);
    LayoutChildren();
}

void MainFrame::OnToggleButtonBar(wxCommandEvent&) {
    FlipSwitch(menu_bar, ID_BUTTON_BAR, &current_profile->button_display);
    LayoutChildren();
}

void MainFrame::OnToggleTooltips(wxCommandEvent&) {
    int on = FlipSwitch(menu_bar, ID_TOOLTIPS, &current_profile->button_tooltips);
    button_panel->SetToolTipsEnabled(on != 0);
}

void MainFrame::OnToggleSelectLastCommand(wxCommandEvent&) {
    // The input line reads the switch at each submitted line.
    FlipSwitch(menu_bar, ID_SELECT_LAST_COMMAND, &current_profile->cmd_pushthrough);
}

void MainFrame::OnBiggerFont(wxCommandEvent&) { IncreaseFontSize(); }

void MainFrame::OnSmallerFont(wxCommandEvent&) { DecreaseFontSize(); }

void MainFrame::OnChangeFont(wxCommandEvent&) {
    // OK without a usable font (the dialog lets a search that matched nothing be confirmed) is
    // no choice: taking it would blank every text and store a size the next start discards.
    const std::optional<wxFont> chosen = ask_for_font(this, *output_font);
    if (chosen && is_usable_font(*chosen)) {
        shared_font_size = take_chosen_font(output_font, *chosen);
        ApplyFontToAll();
    }
}

void MainFrame::OnToggleAutomap(wxCommandEvent&) {
    FlipSwitch(menu_bar, ID_AUTOMAP, &current_profile->automap_display);
    UpdateMapMenuItems();
    LayoutChildren();
}

void MainFrame::OnBigMap(wxCommandEvent&) {
    automap->SetCellSize(kBigMapCell);
    LayoutChildren();
}

void MainFrame::OnMediumMap(wxCommandEvent&) {
    automap->SetCellSize(kMediumMapCell);
    LayoutChildren();
}

void MainFrame::OnSmallMap(wxCommandEvent&) {
    automap->SetCellSize(kSmallMapCell);
    LayoutChildren();
}

void MainFrame::OnIncreaseMapSize(wxCommandEvent&) { IncreaseMapSize(); }

void MainFrame::OnDecreaseMapSize(wxCommandEvent&) { DecreaseMapSize(); }

void MainFrame::UpdateMapMenuItems() {
    // Follows the switch alone: the items stay usable while logged out, when the map is hidden.
    const bool enable = current_profile->automap_display != 0;
    for (int id : kMapMenuIds) {
        if (wxMenuItem* item = menu_bar->FindItem(id)) {
            item->Enable(enable);
        }
    }
}

void MainFrame::RequestExit() {
    if (server_socket != -1 && logged_in) {
        // Let the server say whether leaving now is safe before the character drops.
        ProcessCommand("quit -check");
        show_warning_dialog(logoff_dialog);
    } else {
        RequestQuit();
    }
}

void MainFrame::ShowDisconnectWarning() {
    if (server_socket != -1) {
        show_warning_dialog(disconnect_dialog);
    }
}

void MainFrame::HideWarnings() {
    // Both warnings tell a connected player how to log off; once the connection is gone their
    // message no longer holds. Null before the frame has built them.
    if (logoff_dialog != nullptr) logoff_dialog->Show(false);
    if (disconnect_dialog != nullptr) disconnect_dialog->Show(false);
}

// The keyboard paths run the menu handlers with an event of no type and id 0, so a shortcut and
// its menu item cannot drift apart.
void MainFrame::ToggleStatusBar() {
    wxCommandEvent event(wxEVT_NULL, 0);
    OnToggleStatusBar(event);
}

void MainFrame::ToggleButtonBar() {
    wxCommandEvent event(wxEVT_NULL, 0);
    OnToggleButtonBar(event);
}

void MainFrame::ToggleAutomap() {
    wxCommandEvent event(wxEVT_NULL, 0);
    OnToggleAutomap(event);
}

void MainFrame::IncreaseFontSize() {
    ++shared_font_size;
    output_font->SetPointSize(shared_font_size);
    output_view->FollowEnd();
    output_view->ApplyFont(output_font);
    ApplyFontToAll();
}

void MainFrame::DecreaseFontSize() {
    --shared_font_size;
    if (shared_font_size < kMinFontSize) {
        // At the floor nothing on screen changes; a smaller size loaded from the store stays.
        shared_font_size = kMinFontSize;
        return;
    }
    output_font->SetPointSize(shared_font_size);
    output_view->FollowEnd();
    output_view->ApplyFont(output_font);
    ApplyFontToAll();
}

// The map steps stay active from the keyboard while the menu items are greyed.
void MainFrame::IncreaseMapSize() {
    automap->Grow();
    LayoutChildren();
}

void MainFrame::DecreaseMapSize() {
    automap->Shrink();
    LayoutChildren();
}

void MainFrame::ShrinkInput() {
    current_profile->input_height -= kInputHeightStep;
    if (current_profile->input_height < kMinInputHeight) {
        current_profile->input_height = kMinInputHeight;
    }
    LayoutChildren();
}

void MainFrame::GrowInput() {
    // No ceiling here; the settings store replaces an oversized height when it next loads.
    current_profile->input_height += kInputHeightStep;
    LayoutChildren();
}
