// One numbered settings profile: its defaults, the ranges a stored profile is corrected to, and
// taking over the shared output font.
#include "core/profile.h"

#include "core/settings.h"

namespace {

constexpr int kFallbackFontSize = 10;
constexpr int kFallbackAutomapSize = 11;
constexpr int kMinAutomapSize = 1;
constexpr int kMaxAutomapSize = 400;
constexpr int kFallbackInputHeight = 48;
constexpr int kMinInputHeight = 24;
constexpr int kMaxInputHeight = 800;

int within_or(int value, int low, int high, int fallback) {
    return (value >= low && value <= high) ? value : fallback;
}

}  // namespace

Profile::Profile(int index) : index(index), font_size(shared_font_size) {
    // A new profile starts with whatever font the program is showing right now.
    if (output_font != nullptr) font = output_font->GetNativeFontInfoDesc();
}

void Profile::Validate() {
    font_size = within_or(font_size, kMinStoredFontSize, kMaxStoredFontSize, kFallbackFontSize);
    // Switches keep only their lowest bit, so a stored 2 switches off and -1 switches on.
    cmd_pushthrough &= 1;
    button_display &= 1;
    button_tooltips &= 1;
    hp_display &= 1;
    automap_display &= 1;
    automap_size = within_or(automap_size, kMinAutomapSize, kMaxAutomapSize, kFallbackAutomapSize);
    input_height = within_or(input_height, kMinInputHeight, kMaxInputHeight, kFallbackInputHeight);
}

void Profile::SetFont(const wxFont& new_font) {
    font = new_font.GetNativeFontInfoDesc();
    font_size = new_font.GetPointSize();
}
