// One numbered settings profile: font and the switches and sizes of the window layout.
#pragma once
#include <wx/font.h>
#include <wx/string.h>

// The point sizes a stored profile keeps on load; any other is replaced by a fallback.
constexpr int kMinStoredFontSize = 2;
constexpr int kMaxStoredFontSize = 150;

class Profile {
public:
    explicit Profile(int index);

    void Validate();
    void SetFont(const wxFont& font);

    int index;
    Profile* next = nullptr;
    wxString name;
    wxString font;
    int font_size;
    int cmd_pushthrough = 0;
    int button_display = 1;
    int button_tooltips = 0;
    int hp_display = 1;
    int automap_display = 1;
    int automap_size = 11;
    int input_height = 48;
};
