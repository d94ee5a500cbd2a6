// The settings store: client identifier, current profile index and up to 100 profiles, kept in
// the toolkit's configuration file ($HOME/.Quarrow).
#pragma once
#include <wx/string.h>

class Profile;
class wxConfigBase;
class wxFont;

extern Profile* profile_list;
extern Profile* current_profile;
// The one font of the output view, input line, gauges and automap, and its point size.
extern wxFont* output_font;
extern int shared_font_size;

Profile* find_profile(int index);
Profile* get_or_create_profile(int index);
void create_default_profile();
void apply_profile_font();
// True when the font description's family is one the font list knows; only such a description
// is applied (the toolkit would turn any other into a proportional default).
bool names_a_known_family(const wxString& description);
void load_settings();
void save_settings();
// Forgets every profile and the current one, so tests can load the store afresh.
void clear_profiles();

bool read_string_setting(wxConfigBase* store, const char* group, const char* key, wxString* value);
bool read_int_setting(wxConfigBase* store, const char* group, const char* key, int* value);
void write_string_setting(wxConfigBase* store, const char* group, const char* key,
                          const wxString& value);
void write_int_setting(wxConfigBase* store, const char* group, const char* key, int value);
Profile* load_profile(wxConfigBase* store, int index);
void save_profile(wxConfigBase* store, Profile* profile);
