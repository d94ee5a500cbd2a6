// The tag vocabulary of the server stream: which names the client knows and which window each
// body goes to. Unknown names and short bodies are never an error.
#include <cstring>

#include "automap/automap_window.h"
#include "core/client_id.h"
#include "core/string_utils.h"
#include "ui/button_panel.h"
#include "ui/main_frame.h"

namespace {

// Exit masks travel as two characters of five bits each, 'A' standing for 0.
constexpr int kExitDigitBase = 'A';
constexpr int kExitDigitBits = 32;

bool IsNamed(const char* name, const char* wanted) { return strcmp(name, wanted) == 0; }

}  // namespace

void MainFrame::OnServerTag(const char* name, const char* body, int length) {
    if (name == nullptr) return;
    if (body == nullptr) {
        body = "";
        length = 0;
    }

    if (IsNamed(name, "login")) {
        logged_in = 1;
        LayoutChildren();
    } else if (IsNamed(name, "map")) {
        automap->OnMapTag(body, length);
    } else if (IsNamed(name, "dirs")) {
        if (word_equals(body, "on")) {
            button_panel->EnableDirections();
        } else if (word_equals(body, "off")) {
            button_panel->DisableDirections();
        }
        const char* exits = next_word(body);
        if (exits != nullptr) {
            // Applied to the bytes as they are; a one-character word contributes its terminator
            // as the low digit, and nothing beyond it is read.
            int high = static_cast<unsigned char>(exits[0]);
            int low = static_cast<unsigned char>(exits[1]);
            int mask = ((high - kExitDigitBase) * kExitDigitBits) | (low - kExitDigitBase);
            button_panel->SetExits(mask);
        }
    } else if (IsNamed(name, "areaname")) {
        automap->SetAreaName(body);
    } else if (IsNamed(name, "uuid")) {
        set_client_id(body);
    } else if (IsNamed(name, "hp")) {
        OnHpTag(body);
    } else if (IsNamed(name, "bclear")) {
        button_panel->ClearUserButtons();
    } else if (name[0] == 'b' && parse_int_clamped(name + 1) > 0) {
        button_panel->SetUserButtonFromTag(name, body);
    }
}

void MainFrame::OnHpTag(const char* body) {
    if (body == nullptr) body = "";
    int* const values[] = {&vitals_bar.hp,       &vitals_bar.hp_max, &vitals_bar.mana,
                           &vitals_bar.mana_max, &vitals_bar.moves,  &vitals_bar.moves_max};
    constexpr int kValues = sizeof values / sizeof values[0];
    int before[kValues];
    for (int i = 0; i < kValues; ++i) before[i] = *values[i];

    const char* word = body;
    *values[0] = parse_int_clamped(word);
    for (int i = 1; i < kValues; ++i) {
        word = next_word(word);
        // A short body keeps what it did set and leaves the repaint for a complete one.
        if (word == nullptr) return;
        *values[i] = parse_int_clamped(word);
    }

    for (int i = 0; i < kValues; ++i) {
        if (*values[i] != before[i]) {
            vitals_bar.Redraw();
            return;
        }
    }
}
