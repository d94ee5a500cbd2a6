// The settings store read from an arbitrary $HOME/.Quarrow: loading must give a usable current
// profile with every value inside its range, whatever the file holds.
#include <wx/font.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/client_id.h"
#include "core/profile.h"
#include "core/settings.h"
#include "fuzz/fuzz_support.h"

namespace {

// Path of the settings file that every run overwrites; it is set once, in LLVMFuzzerInitialize,
// from HOME.
std::string store_path;

// When a rule is broken, this prints which one and aborts, so the fuzzer records the input as a
// crash. When the rule holds, it returns quietly.
void Require(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "settings loaded from the fuzz input break a rule: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartToolkit();
    store_path = std::string(getenv("HOME")) + "/.Quarrow";
    // The font object is created only once; each run assigns a fresh font into it and never
    // replaces the pointer.
    output_font = new wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input bytes become the settings file verbatim, for load_settings to read back. An input
    // whose file cannot be opened is skipped.
    FILE* file = fopen(store_path.c_str(), "wb");
    if (file == nullptr) return 0;
    fwrite(data, 1, size, file);
    fclose(file);

    // Profiles, the shared font and its size start each load from the same state, so one input's
    // results do not carry into the next.
    clear_profiles();
    *output_font = wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    shared_font_size = 10;
    load_settings();

    Require(current_profile != nullptr, "a current profile exists");
    // The current profile must be the very object find_profile returns for its own index.
    Require(find_profile(current_profile->index) == current_profile, "it is in the list");
    Require(strlen(client_id) <= static_cast<size_t>(kClientIdLength), "identifier length");
    for (Profile* p = profile_list; p != nullptr; p = p->next) {
        Require(p->index >= 0 && p->index <= 99, "profile index range");
        // Each index must be strictly greater than the one before it: the list is ascending, with
        // no index repeated.
        Require(p->next == nullptr || p->next->index > p->index, "profiles sorted, no repeats");
        Require(p->font_size >= 2 && p->font_size <= 150, "font size range");
        Require(p->automap_size >= 1 && p->automap_size <= 400, "map size range");
        Require(p->input_height >= 24 && p->input_height <= 800, "input height range");
        // Each switch must be exactly 0 or 1; any other non-zero value breaks the rule.
        for (int on : {p->cmd_pushthrough, p->button_display, p->button_tooltips, p->hp_display,
                       p->automap_display}) {
            Require(on == 0 || on == 1, "switches are 0 or 1");
        }
    }
    Require(output_font->IsOk(), "the shared font is usable");
    return 0;
}
