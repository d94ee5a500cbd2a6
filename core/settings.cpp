// The settings store: the client identifier, the current profile index and the numbered profiles,
// read once at start-up and written whole at each save. Values are stored as text.
#include "core/settings.h"

#include <wx/convauto.h>
#include <wx/debug.h>
#include <wx/fileconf.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/log.h>

#include <climits>
#include <cstdio>
#include <memory>

#include <pango/pango.h>

#include "core/bounded_text.h"
#include "core/client_id.h"
#include "core/profile.h"

Profile* profile_list = nullptr;
Profile* current_profile = nullptr;
wxFont* output_font = nullptr;
int shared_font_size = 10;

namespace {

constexpr int kProfileCount = 100;
constexpr int kDefaultProfileIndex = 1;
constexpr const char* kAppName = "Quarrow";
constexpr const char* kClientIdKey = "uuid";
// Stored without a group; the key builder writes the missing group as "(null)", so the entry is
// "(null)_curr_config" in every store written so far.
constexpr const char* kCurrentIndexKey = "curr_config";

// Reads the store in whatever form it comes (UTF-8, a Unicode form announced by a byte-order
// mark, or Latin-1 when it is not UTF-8) but always writes UTF-8. Left to itself the toolkit
// writes a marked store back in the marked form without its mark, which no later load can read:
// every setting and the identifier would be lost at the next start.
class StoreTextConversion : public wxConvAuto {
public:
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src,
                     size_t srcLen = wxNO_LEN) const override {
        return wxConvUTF8.FromWChar(dst, dstLen, src, srcLen);
    }
    size_t GetMBNulLen() const override { return 1; }
    wxMBConv* Clone() const override { return new StoreTextConversion(*this); }
};

// The store reads and writes $HOME/.Quarrow. The global file only supplies values missing from
// the user's file; without the local-file flag the toolkit would create no user file and drop
// every write.
std::unique_ptr<wxFileConfig> open_store() {
    // A damaged file (a group heading written twice, say) trips one of the toolkit's internal
    // checks while it is parsed. The parse copes, but the check would stop start-up at a modal
    // "assertion failed" box, so checks are off while the file is read.
    const wxAssertHandler_t checks = wxSetAssertHandler(nullptr);
    auto store = std::make_unique<wxFileConfig>(
        kAppName, wxEmptyString, wxEmptyString, wxEmptyString,
        wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE, StoreTextConversion());
    wxSetAssertHandler(checks);
    // Values are the program's own texts: a profile name or font containing '$' must come back
    // as it was written, not with an environment variable put in its place.
    store->SetExpandEnvVars(false);
    return store;
}

wxString build_key(const char* group, const char* key) {
    BoundedText name;
    name.Append(group).Append("_").Append(key);
    return wxString::FromAscii(name.data);
}

void group_name(int index, char (&group)[16]) { snprintf(group, sizeof group, "pf%03d", index); }

// Characters of the stored identifier become bytes one for one, as the identifier is written.
void set_client_id_from_store(const wxString& stored) {
    size_t length = 0;
    for (wxString::const_iterator it = stored.begin();
         it != stored.end() && length < static_cast<size_t>(kClientIdLength); ++it) {
        wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        if (c == 0) break;
        client_id[length++] = static_cast<char>(c < 256 ? c : '?');
    }
    client_id[length] = '\0';
}

}  // namespace

Profile* find_profile(int index) {
    if (index < 0 || index >= kProfileCount) return nullptr;
    for (Profile* p = profile_list; p != nullptr && p->index <= index; p = p->next) {
        if (p->index == index) return p;
    }
    return nullptr;
}

Profile* get_or_create_profile(int index) {
    if (index < 0 || index >= kProfileCount) return nullptr;
    Profile** link = &profile_list;
    while (*link != nullptr && (*link)->index < index) link = &(*link)->next;
    if (*link != nullptr && (*link)->index == index) return *link;
    Profile* created = new Profile(index);
    created->next = *link;
    *link = created;
    return created;
}

void create_default_profile() {
    current_profile = get_or_create_profile(kDefaultProfileIndex);
    current_profile->name = "default configuration";
}

void clear_profiles() {
    while (profile_list != nullptr) {
        Profile* next = profile_list->next;
        delete profile_list;
        profile_list = next;
    }
    current_profile = nullptr;
}

bool names_a_known_family(const wxString& description) {
    // The toolkit takes any text as a description and quietly replaces a family it does not
    // know (a description written on another system, or nonsense) by a proportional default.
    // Read the family as the font library itself parses the text, and ask the font list.
    const wxScopedCharBuffer text = description.utf8_str();
    PangoFontDescription* parsed = pango_font_description_from_string(text.data());
    const char* family = pango_font_description_get_family(parsed);
    const bool known = family != nullptr && *family != '\0' &&
                       wxFontEnumerator::IsValidFacename(wxString::FromUTF8(family));
    pango_font_description_free(parsed);
    return known;
}

void apply_profile_font() {
    if (current_profile == nullptr || output_font == nullptr) return;
    // A description the toolkit cannot read leaves the font as it is; the size applies anyway.
    wxFont stored;
    if (names_a_known_family(current_profile->font) &&
        stored.SetNativeFontInfo(current_profile->font) && stored.IsOk()) {
        *output_font = stored;
    }
    shared_font_size = current_profile->font_size;
    output_font->SetPointSize(shared_font_size);
}

bool read_string_setting(wxConfigBase* store, const char* group, const char* key, wxString* value) {
    wxString text;
    if (!store->Read(build_key(group, key), &text)) return false;
    *value = text;
    return true;
}

bool read_int_setting(wxConfigBase* store, const char* group, const char* key, int* value) {
    wxString text;
    if (!store->Read(build_key(group, key), &text)) return false;
    // The whole text must be a number that fits 32 bits; anything else leaves the field as it is.
    long number = 0;
    if (!text.ToLong(&number, 10)) return false;
    if (number < INT_MIN || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    return true;
}

void write_string_setting(wxConfigBase* store, const char* group, const char* key,
                          const wxString& value) {
    store->Write(build_key(group, key), value);
}

void write_int_setting(wxConfigBase* store, const char* group, const char* key, int value) {
    // Numbers are stored as decimal text, never as the store's native integers.
    store->Write(build_key(group, key), wxString::Format("%d", value));
}

Profile* load_profile(wxConfigBase* store, int index) {
    char group[16];
    group_name(index, group);
    // A profile exists only where its name is stored; other keys of a nameless group are ignored.
    wxString name;
    if (!read_string_setting(store, group, "name", &name)) return nullptr;
    Profile* profile = get_or_create_profile(index);
    if (profile == nullptr) return nullptr;
    profile->name = name;
    read_string_setting(store, group, "font", &profile->font);
    read_int_setting(store, group, "font_size", &profile->font_size);
    read_int_setting(store, group, "cmd_pushthrough", &profile->cmd_pushthrough);
    read_int_setting(store, group, "button_display", &profile->button_display);
    read_int_setting(store, group, "button_tooltips", &profile->button_tooltips);
    read_int_setting(store, group, "hp_display", &profile->hp_display);
    read_int_setting(store, group, "automap_display", &profile->automap_display);
    read_int_setting(store, group, "automap_size", &profile->automap_size);
    read_int_setting(store, group, "input_height", &profile->input_height);
    profile->Validate();
    return profile;
}

void save_profile(wxConfigBase* store, Profile* profile) {
    char group[16];
    group_name(profile->index, group);
    write_string_setting(store, group, "name", profile->name);
    write_string_setting(store, group, "font", profile->font);
    write_int_setting(store, group, "font_size", profile->font_size);
    write_int_setting(store, group, "cmd_pushthrough", profile->cmd_pushthrough);
    write_int_setting(store, group, "button_display", profile->button_display);
    write_int_setting(store, group, "button_tooltips", profile->button_tooltips);
    write_int_setting(store, group, "hp_display", profile->hp_display);
    write_int_setting(store, group, "automap_display", profile->automap_display);
    write_int_setting(store, group, "automap_size", profile->automap_size);
    write_int_setting(store, group, "input_height", profile->input_height);
}

void load_settings() {
    create_default_profile();
    // A missing, damaged or unreadable store means defaults, never a message box at start-up.
    wxLogNull quiet;
    std::unique_ptr<wxFileConfig> store = open_store();

    wxString stored_id;
    if (store->Read(kClientIdKey, &stored_id)) {
        set_client_id_from_store(stored_id);
    } else {
        make_default_client_id();
    }

    for (int index = 0; index < kProfileCount; ++index) load_profile(store.get(), index);

    int index = 0;
    if (read_int_setting(store.get(), nullptr, kCurrentIndexKey, &index)) {
        // An index outside 0..99 names no profile: profile 1 stays current, as with no index.
        Profile* stored_current = get_or_create_profile(index);
        if (stored_current != nullptr) {
            current_profile = stored_current;
            apply_profile_font();
        }
    }
}

void save_settings() {
    // A failed write is not reported; the toolkit writes a temporary file and renames it over
    // the old one, so a failure leaves the previous store whole.
    wxLogNull quiet;
    std::unique_ptr<wxFileConfig> store = open_store();
    store->Write(kClientIdKey, wxString::From8BitData(client_id));
    if (current_profile != nullptr) {
        write_int_setting(store.get(), nullptr, kCurrentIndexKey, current_profile->index);
    }
    for (int index = 0; index < kProfileCount; ++index) {
        if (Profile* profile = find_profile(index)) save_profile(store.get(), profile);
    }
    store->Flush();
}
