// The settings store and its profiles: loading with range correction, saving the exact keys,
// damaged stores and failed saves. Needs the toolkit for fonts, so it runs under a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/font.h>
#include <wx/log.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/client_id.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/string_utils.h"
#include "tests/support/gui_test_support.h"

namespace {

namespace fs = std::filesystem;

// Expected description of the start-up font. A fresh profile's font and output_font's native
// description both equal it, and an unreadable stored description keeps its Monospace face.
const char* const kStartupFontDesc = "Monospace 10";

// Each test gets its own HOME, the start-up font and an empty profile list.
class SettingsStore : public testing::Test {
protected:
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the created folder. HOME
    // is set before the state reset so that StorePath and the code under test both resolve to this
    // fresh folder. The ASSERT ends the test before home_ is used if no folder could be made.
    void SetUp() override {
        char pattern[] = "/tmp/quarrow-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("HOME", home_.c_str(), 1);
        ResetProcessState();
    }

    // Write permission comes back first because one test leaves HOME at 0555, which would stop
    // remove_all from deleting the store inside it. Removal errors are ignored so cleanup never
    // fails a test. HOME then moves to the folder UseTemporaryHome returns before the reset, so no
    // later code resolves paths inside the deleted folder.
    void TearDown() override {
        chmod(home_.c_str(), 0700);
        std::error_code ignored;
        fs::remove_all(home_, ignored);
        setenv("HOME", UseTemporaryHome().c_str(), 1);
        ResetProcessState();
    }

    // Shared by SetUp and TearDown so that every test starts and ends with the same global
    // settings state.
    static void ResetProcessState() {
        ResetSettingsState();
    }

    // The store is the single file .Quarrow directly in HOME. Tests write it, read it and even
    // replace it with a directory through this path.
    std::string StorePath() const { return home_ + "/.Quarrow"; }

    // Binary mode and a std::string argument let zero bytes, lone CRs and invalid UTF-8 reach the
    // store exactly as given. Opening the stream truncates any earlier store.
    void WriteStore(const std::string& bytes) const {
        std::ofstream out(StorePath(), std::ios::binary);
        out << bytes;
    }

    // Reads the whole file through rdbuf in binary mode, so comparisons with the previous store
    // are byte for byte.
    std::string ReadStore() const {
        std::ifstream in(StorePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // getline splits on '\n' only, so a final newline adds no empty last element and the saved
    // order can be compared key by key.
    std::vector<std::string> StoreLines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadStore());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Walks the global profile_list through next pointers, so the count reflects whatever
    // load_settings or create_default_profile built.
    static int ProfileCount() {
        int count = 0;
        for (Profile* p = profile_list; p != nullptr; p = p->next) ++count;
        return count;
    }

    std::string home_;
};

TEST_F(SettingsStore, EmptyStoreGivesDefaultProfileAndWritesNothing) {
    load_settings();

    // A store that does not exist yields exactly one profile, index 1, holding the built-in
    // defaults.
    ASSERT_EQ(ProfileCount(), 1);
    Profile* p = profile_list;
    EXPECT_EQ(current_profile, p);
    EXPECT_EQ(p->index, 1);
    EXPECT_EQ(p->name, "default configuration");
    EXPECT_EQ(p->font, kStartupFontDesc);
    EXPECT_EQ(p->font_size, 10);
    EXPECT_EQ(p->cmd_pushthrough, 0);
    EXPECT_EQ(p->button_display, 1);
    EXPECT_EQ(p->button_tooltips, 0);
    EXPECT_EQ(p->hp_display, 1);
    EXPECT_EQ(p->automap_display, 1);
    EXPECT_EQ(p->automap_size, 11);
    EXPECT_EQ(p->input_height, 48);
    // The generated identifier is only checked for its "DFLT" prefix and 32-character length,
    // because the rest varies from run to run.
    EXPECT_EQ(std::string(client_id).substr(0, 4), "DFLT");
    EXPECT_EQ(std::string(client_id).size(), 32u);
    EXPECT_FALSE(fs::exists(StorePath())) << "loading must not write the store";
    EXPECT_EQ(output_font->GetNativeFontInfoDesc(), kStartupFontDesc);
}

TEST_F(SettingsStore, FirstSaveWritesExactlyTheKnownKeysInOrder) {
    load_settings();
    save_settings();

    // The identifier is copied because the first saved line carries the generated value, which
    // differs on every run.
    const std::string id = client_id;
    // Order matters: uuid first, then the current index under the literal "(null)_" prefix, then
    // profile 1's keys. The index is zero-padded to three digits, so index 1 gives "pf001_".
    const std::vector<std::string> expected = {
        "uuid=" + id,
        "(null)_curr_config=1",
        "pf001_name=default configuration",
        std::string("pf001_font=") + kStartupFontDesc,
        "pf001_font_size=10",
        "pf001_cmd_pushthrough=0",
        "pf001_button_display=1",
        "pf001_button_tooltips=0",
        "pf001_hp_display=1",
        "pf001_automap_display=1",
        "pf001_automap_size=11",
        "pf001_input_height=48",
    };
    EXPECT_EQ(StoreLines(), expected);
}

// One row of the load-correction table: the text stored under "pf001_" plus key, and the field
// value expected after load_settings.
struct StoredValueCase {
    const char* name;
    const char* key;   // key part after "pf001_"
    const char* text;  // stored text
    int expected;
};

// Maps a key to the matching int field so one table can check every field. An unknown key records
// a failure and returns 0 rather than aborting the loop.
int FieldOf(const Profile& p, const std::string& key) {
    if (key == "font_size") return p.font_size;
    if (key == "cmd_pushthrough") return p.cmd_pushthrough;
    if (key == "button_display") return p.button_display;
    if (key == "button_tooltips") return p.button_tooltips;
    if (key == "hp_display") return p.hp_display;
    if (key == "automap_display") return p.automap_display;
    if (key == "automap_size") return p.automap_size;
    if (key == "input_height") return p.input_height;
    ADD_FAILURE() << "unknown key " << key;
    return 0;
}

// Profile 1 exists before loading and keeps its values where the store has no usable number.
// Its fields start at values that differ from both the defaults and the fall-backs.
constexpr int kHeldFontSize = 14;
constexpr int kHeldHpDisplay = 0;
constexpr int kHeldAutomapSize = 20;
constexpr int kHeldInputHeight = 100;

// Out-of-range numbers fall back to defaults: font_size keeps 2..150 (else 10), automap_size keeps
// 1..400 (else 11), input_height keeps 24..800 (else 48). Flags keep only the low bit, so 3 gives
// 1, 2 gives 0, and -1 gives 1. Text that is not wholly an int, or that overflows 32 bits, leaves
// the held value. 2147483647 parses, but it is above 800, so it becomes 48.
const StoredValueCase kStoredValueCases[] = {
    {"font size above range", "font_size", "151", 10},
    {"font size at top", "font_size", "150", 150},
    {"font size at bottom", "font_size", "2", 2},
    {"font size below range", "font_size", "1", 10},
    {"font size negative", "font_size", "-5", 10},
    {"map size zero", "automap_size", "0", 11},
    {"map size at top", "automap_size", "400", 400},
    {"map size above range", "automap_size", "401", 11},
    {"map size at bottom", "automap_size", "1", 1},
    {"input height below range", "input_height", "23", 48},
    {"input height at bottom", "input_height", "24", 24},
    {"input height at top", "input_height", "800", 800},
    {"input height above range", "input_height", "801", 48},
    {"flag 2 keeps low bit", "hp_display", "2", 0},
    {"flag 3 keeps low bit", "hp_display", "3", 1},
    {"flag -1 keeps low bit", "hp_display", "-1", 1},
    {"other flag masked", "cmd_pushthrough", "7", 1},
    {"leading blank accepted", "font_size", " 12", 12},
    {"sign accepted", "font_size", "+12", 12},
    {"trailing letters leave field", "font_size", "12abc", kHeldFontSize},
    {"empty text leaves field", "font_size", "", kHeldFontSize},
    {"letters leave flag", "hp_display", "yes", kHeldHpDisplay},
    {"above 32 bits leaves field", "input_height", "99999999999", kHeldInputHeight},
    {"just above int max leaves field", "input_height", "2147483648", kHeldInputHeight},
    {"below 32 bits leaves field", "automap_size", "-2147483649", kHeldAutomapSize},
    {"above 64 bits leaves field", "automap_size", "99999999999999999999", kHeldAutomapSize},
    {"int max is a number, out of range", "input_height", "2147483647", 48},
};

TEST_F(SettingsStore, StoredValuesAreCorrectedOnLoad) {
    for (const StoredValueCase& c : kStoredValueCases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds profile 1 and resets the held fields, so no value from an earlier
        // case can leak into the next.
        clear_profiles();
        create_default_profile();
        current_profile->font_size = kHeldFontSize;
        current_profile->hp_display = kHeldHpDisplay;
        current_profile->automap_size = kHeldAutomapSize;
        current_profile->input_height = kHeldInputHeight;
        // The name line is needed because a group without a name is not loaded as a profile. Only
        // one other key is stored, so every other field keeps its held value.
        WriteStore(std::string("pf001_name=one\npf001_") + c.key + "=" + c.text + "\n");

        load_settings();

        Profile* p = find_profile(1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(FieldOf(*p, c.key), c.expected);
    }
}

TEST_F(SettingsStore, NewStoredProfileStartsFromDefaultsAtTheSharedSize) {
    // A profile that loading creates starts at shared_font_size. Profile 3's unparsable "12abc"
    // therefore leaves 13, not the default 10.
    shared_font_size = 13;
    WriteStore(
        "pf003_name=three\npf003_font_size=12abc\npf003_input_height=60\n"
        "pf004_font_size=20\npf004_input_height=30\n");

    load_settings();

    Profile* three = find_profile(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->name, "three");
    EXPECT_EQ(three->font_size, 13) << "a bad number keeps the size the profile was made with";
    EXPECT_EQ(three->font, kStartupFontDesc);
    EXPECT_EQ(three->input_height, 60);
    EXPECT_EQ(three->automap_size, 11);
    EXPECT_EQ(find_profile(4), nullptr) << "a group without a name is not a profile";
    EXPECT_EQ(current_profile, find_profile(1));
    // Two profiles: the default profile 1 plus 3. Profile 4's group has no name, so it is skipped.
    EXPECT_EQ(ProfileCount(), 2);
    // The list stays sorted by index.
    EXPECT_EQ(profile_list->index, 1);
    EXPECT_EQ(profile_list->next->index, 3);
}

TEST_F(SettingsStore, StoredCurrentIndexWithoutProfileCreatesIt) {
    // A current index with no stored group still creates that profile, with defaults and an empty
    // name.
    WriteStore("(null)_curr_config=5\n");

    load_settings();

    Profile* five = find_profile(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(current_profile, five);
    EXPECT_EQ(five->name, "");
    EXPECT_EQ(five->font_size, 10);
    EXPECT_EQ(five->input_height, 48);

    save_settings();
    const std::string stored = ReadStore();
    EXPECT_NE(stored.find("(null)_curr_config=5\n"), std::string::npos);
    // Saving the created profile writes all ten of its keys, not just the ones that were stored.
    for (const char* key :
         {"name", "font", "font_size", "cmd_pushthrough", "button_display", "button_tooltips",
          "hp_display", "automap_display", "automap_size", "input_height"}) {
        // The leading newline makes each key match only at the start of a line, so "font=" cannot
        // match inside another key.
        EXPECT_NE(stored.find(std::string("\npf005_") + key + "="), std::string::npos) << key;
    }
    // Groups are saved in index order, so profile 1's keys come before profile 5's.
    EXPECT_LT(stored.find("pf001_name="), stored.find("pf005_name="));
}

TEST_F(SettingsStore, WithoutCurrentIndexProfileOneLoadsButItsFontIsNotApplied) {
    // No current index is stored. Profile 1 still takes these values, but the output font and
    // shared size keep their start-up values.
    WriteStore("pf001_name=mine\npf001_font=Serif 20\npf001_font_size=20\n");

    load_settings();

    ASSERT_EQ(current_profile, find_profile(1));
    EXPECT_EQ(current_profile->name, "mine");
    EXPECT_EQ(current_profile->font, "Serif 20");
    EXPECT_EQ(current_profile->font_size, 20);
    EXPECT_EQ(output_font->GetNativeFontInfoDesc(), kStartupFontDesc);
    EXPECT_EQ(shared_font_size, 10);
}

TEST_F(SettingsStore, StoredCurrentIndexAppliesItsProfilesFont) {
    // With current index 2 stored, that profile's font is applied. The stored size 16 wins over
    // the 20 in the description, giving Serif at 16 points and a shared size of 16.
    WriteStore("(null)_curr_config=2\npf002_name=two\npf002_font=Serif 20\npf002_font_size=16\n");

    load_settings();

    ASSERT_EQ(current_profile, find_profile(2));
    EXPECT_EQ(output_font->GetFaceName(), "Serif");
    EXPECT_EQ(output_font->GetPointSize(), 16);
    EXPECT_EQ(shared_font_size, 16);
}

TEST_F(SettingsStore, UnreadableFontDescriptionStillAppliesTheSize) {
    // The empty description cannot be parsed. The stored size 18 is still applied to the output
    // font, which keeps the start-up face.
    WriteStore("(null)_curr_config=1\npf001_name=one\npf001_font=\npf001_font_size=18\n");

    load_settings();

    EXPECT_EQ(output_font->GetFaceName(), "Monospace");
    EXPECT_EQ(output_font->GetPointSize(), 18);
    EXPECT_EQ(shared_font_size, 18);
}

TEST_F(SettingsStore, CurrentIndexNamingNoPossibleProfileKeepsProfileOne) {
    // Each of these values, whether a large number, a negative, int max or letters, leaves profile
    // 1 current, creates no profile, and skips applying the stored font.
    for (const char* stored : {"100", "-1", "2147483647", "abc"}) {
        SCOPED_TRACE(stored);
        // Clearing the list lets each case's load start from an empty profile list.
        clear_profiles();
        WriteStore(std::string("(null)_curr_config=") + stored +
                   "\npf001_name=one\npf001_font=Serif 20\npf001_font_size=20\n");

        load_settings();

        EXPECT_EQ(current_profile, find_profile(1));
        EXPECT_EQ(ProfileCount(), 1);
        EXPECT_EQ(shared_font_size, 10) << "the font is applied only for a usable index";
    }
}

TEST_F(SettingsStore, StoredIdentifierIsCutTo32Characters) {
    // A 44-character identifier keeps only its first 32 characters.
    WriteStore("uuid=0123456789abcdef0123456789abcdefGHIJKLMN\n");

    load_settings();

    EXPECT_STREQ(client_id, "0123456789abcdef0123456789abcdef");
}

TEST_F(SettingsStore, SavedValuesComeBackUnchanged) {
    load_settings();
    Profile* p = get_or_create_profile(7);
    // The name holds blanks, '=', '#', ';', brackets, a backslash and quotes, which all have
    // special meaning in key=value files. It must come back unchanged.
    p->name = "  $HOME = #x; [y] \\ \"q\"";
    // SetFont fills both font and font_size from the wxFont, which the check of 16 below confirms.
    p->SetFont(wxFont(16, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    p->cmd_pushthrough = 1;
    p->button_display = 0;
    p->button_tooltips = 1;
    p->hp_display = 0;
    p->automap_display = 0;
    p->automap_size = 25;
    p->input_height = 120;
    // Making profile 7 current means the saved current index is 7, so loading reapplies its bold
    // 16-point font to output_font.
    current_profile = p;
    // The identifier holds non-ASCII bytes and must round-trip byte for byte.
    copy_bounded(client_id, "id with \xe9\xff bytes", kClientIdLength + 1);
    // The exact description text is captured instead of spelled out, since it depends on how the
    // toolkit describes the font.
    const wxString saved_font = p->font;
    EXPECT_EQ(p->font_size, 16);

    save_settings();
    // Memory is cleared before loading, so every value found afterwards came from the store.
    clear_profiles();
    client_id[0] = '\0';
    load_settings();

    Profile* loaded = find_profile(7);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(current_profile, loaded);
    EXPECT_EQ(loaded->name, "  $HOME = #x; [y] \\ \"q\"");
    EXPECT_EQ(loaded->font, saved_font);
    EXPECT_EQ(loaded->font_size, 16);
    EXPECT_EQ(loaded->cmd_pushthrough, 1);
    EXPECT_EQ(loaded->button_display, 0);
    EXPECT_EQ(loaded->button_tooltips, 1);
    EXPECT_EQ(loaded->hp_display, 0);
    EXPECT_EQ(loaded->automap_display, 0);
    EXPECT_EQ(loaded->automap_size, 25);
    EXPECT_EQ(loaded->input_height, 120);
    EXPECT_STREQ(client_id, "id with \xe9\xff bytes");
    EXPECT_EQ(output_font->GetPointSize(), 16);
    EXPECT_EQ(output_font->GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(find_profile(1), nullptr) << "saved profiles stay in the store";
}

TEST_F(SettingsStore, SavingKeepsKeysOfOtherProgramsAndOverwritesOurs) {
    // "other=kept" is a key this code does not own. Saving must keep it while replacing the old
    // font size.
    WriteStore("(null)_curr_config=1\npf001_name=old\npf001_font_size=12\nother=kept\n");
    load_settings();
    current_profile->font_size = 30;

    save_settings();

    const std::string stored = ReadStore();
    EXPECT_NE(stored.find("other=kept\n"), std::string::npos);
    EXPECT_NE(stored.find("pf001_font_size=30\n"), std::string::npos);
    EXPECT_EQ(stored.find("pf001_font_size=12"), std::string::npos);
    // No '[' anywhere means no group header was written.
    EXPECT_EQ(stored.find('['), std::string::npos) << "keys stay in the root, with no group";
}

struct DamagedStoreCase {
    const char* name;
    // Held as std::string so that cases built with an explicit length keep their zero bytes.
    std::string bytes;
};

TEST_F(SettingsStore, DamagedStoreStillStartsWithDefaults) {
    // The explicit lengths 11 and 8 keep embedded zero bytes that the const char* constructor
    // would stop at. The last case is a single 1 MiB line with no newline.
    const DamagedStoreCase cases[] = {
        {"binary garbage", std::string("\x00\x01\x02=\x7f\n\x00[[[\n", 11)},
        {"truncated group and entry", "[pf001\npf001_na"},
        {"entry without value", "pf001_name\n(null)_curr_config\n"},
        {"not UTF-8", "pf001_name=caf\xe9\n(null)_curr_config=1\npf001_font_size=\xff\xfe\n"},
        {"UTF-16 mark then bytes", std::string("\xff\xfe\x41\x00\x0a\x00\xd8\x00", 8)},
        {"huge line", std::string(1 << 20, 'x')},
    };
    for (const DamagedStoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_profiles();
        WriteStore(c.bytes);

        load_settings();

        ASSERT_NE(current_profile, nullptr);
        EXPECT_EQ(current_profile, find_profile(1));
        // Whatever the bytes, the current profile's font size stays inside the corrected 2..150
        // range.
        EXPECT_GE(current_profile->font_size, 2);
        EXPECT_LE(current_profile->font_size, 150);
        EXPECT_EQ(std::string(client_id).size(), 32u);
        save_settings();  // must not fail loudly either
    }
}

TEST_F(SettingsStore, StoreThatIsNotAFileStartsWithDefaults) {
    // A directory at the store path can be neither read nor replaced as a file. Defaults load, and
    // saving leaves the directory in place.
    fs::create_directory(StorePath());

    load_settings();
    save_settings();

    EXPECT_EQ(current_profile, find_profile(1));
    EXPECT_EQ(current_profile->name, "default configuration");
    EXPECT_TRUE(fs::is_directory(StorePath()));
}

// Lets no file grow beyond a few bytes while alive, so every write of the store fails (this
// works for root too, unlike file permissions).
class FileSizeLimit {
public:
    // SIGXFSZ is ignored because going over RLIMIT_FSIZE otherwise raises that signal, whose
    // default action ends the process. With it ignored, the write fails with an error instead.
    // Only the soft limit is lowered, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the old handler returns, so no write can trip SIGXFSZ under the
    // default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(SettingsStore, FailedSaveLeavesThePreviousStoreWhole) {
    const std::string previous =
        "uuid=previous\n(null)_curr_config=1\npf001_name=old\npf001_font_size=12\n";
    WriteStore(previous);
    load_settings();
    current_profile->name = "a much longer name that makes the new store bigger";

    {
        // 16 bytes is smaller than the new store and even than the previous one, so the save fails
        // partway. The old store must remain whole.
        FileSizeLimit limit(16);
        save_settings();
    }

    EXPECT_EQ(ReadStore(), previous);
    std::vector<std::string> left;
    // Listing HOME shows that a failed save leaves no extra file beside the store.
    for (const auto& entry : fs::directory_iterator(home_)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{".Quarrow"}) << "no temporary file is left behind";
    EXPECT_EQ(current_profile->name, "a much longer name that makes the new store bigger")
        << "the values in memory stay";
}

// Root creates files in any folder, whatever its permissions say. While alive, this thread
// reaches files as an ordinary user instead (the file-system user id is the thread's own; the
// process and its other threads keep theirs), so a read-only folder stops root as it stops a
// player. Without root nothing changes: permissions bind already.
class FilesAsOrdinaryUser {
public:
    // setfsuid returns the previous file-system uid. It is called only when the effective uid is
    // 0; otherwise previous_ stays -1 and the destructor restores nothing. Copying is deleted so
    // the restore runs once.
    FilesAsOrdinaryUser() : previous_(geteuid() == 0 ? setfsuid(kNobody) : -1) {}
    ~FilesAsOrdinaryUser() {
        if (previous_ >= 0) setfsuid(static_cast<uid_t>(previous_));
    }
    FilesAsOrdinaryUser(const FilesAsOrdinaryUser&) = delete;
    FilesAsOrdinaryUser& operator=(const FilesAsOrdinaryUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int previous_;
};

// Counts the messages logged while alive; a failed save must not tell the player anything.
class CountingLog : public wxLog {
public:
    // SetActiveTarget returns the target it replaced, which the destructor reinstates. While this
    // object is alive, every record reaches DoLogRecord, which only counts it.
    CountingLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~CountingLog() override { wxLog::SetActiveTarget(previous_); }
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

private:
    wxLog* previous_;
};

TEST_F(SettingsStore, SaveIntoReadOnlyFolderLeavesThePreviousStore) {
    const std::string previous = "uuid=previous\n(null)_curr_config=1\npf001_name=old\n";
    WriteStore(previous);
    load_settings();
    current_profile->name = "new";
    // HOME becomes read-only, so neither a new store nor a temporary file can be created beside
    // it.
    chmod(home_.c_str(), 0555);

    int logged = 0;
    {
        FilesAsOrdinaryUser user;
        // The probe confirms the folder really refuses new files under the current user. If it was
        // created, it is closed and the test stops, because the rest would prove nothing.
        const int probe = creat((home_ + "/probe").c_str(), 0600);
        if (probe >= 0) close(probe);
        ASSERT_LT(probe, 0) << "the folder must refuse new files";
        // The log is installed after the probe, so only messages from save_settings are counted.
        CountingLog log;
        save_settings();
        logged = log.count;
    }

    // Write permission comes back before reading the store and before TearDown deletes the folder.
    chmod(home_.c_str(), 0700);
    EXPECT_EQ(ReadStore(), previous);
    EXPECT_EQ(logged, 0) << "a failed save is not reported";
    EXPECT_EQ(current_profile->name, "new") << "the values in memory stay";
}

TEST_F(SettingsStore, IdentifierFromTheServerIsSavedAtOnce) {
    load_settings();

    // set_client_id writes the store itself, with no save_settings call, and the identifier
    // becomes the first line.
    set_client_id("0123456789abcdef0123456789abcdef");

    EXPECT_EQ(StoreLines().at(0), "uuid=0123456789abcdef0123456789abcdef");
    clear_profiles();
    client_id[0] = '\0';
    load_settings();
    EXPECT_STREQ(client_id, "0123456789abcdef0123456789abcdef");
}

}  // namespace
