// A settings file that cannot be read, is damaged, or cannot be written, and a home folder that
// takes no files: start-up still builds the window with usable settings, nothing blocks, and a
// save that cannot be written leaves the previous file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/client_id.h"
#include "core/connection.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/string_utils.h"
#include "output/output_text.h"
#include "output/output_view.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/on_screen.h"
#include "tests/support/thread_clock.h"
#include "ui/main_frame.h"

namespace {

namespace fs = std::filesystem;

// Root reads and writes files whatever their permissions say. Lowering the two capabilities that
// allow it, for this thread only, makes permissions bind root as they bind a player.
class PermissionsBindRoot {
public:
    PermissionsBindRoot() {
        if (geteuid() != 0) return;
        active_ = SetOverride(false);
    }
    ~PermissionsBindRoot() {
        if (active_) SetOverride(true);
    }
    PermissionsBindRoot(const PermissionsBindRoot&) = delete;
    PermissionsBindRoot& operator=(const PermissionsBindRoot&) = delete;

    // True when permissions now stop this process (checked on a real file).
    static bool Binding(const std::string& folder) {
        const std::string probe = folder + "/probe";
        { std::ofstream(probe) << "x"; }
        chmod(probe.c_str(), 0);
        int fd = open(probe.c_str(), O_RDONLY);
        if (fd >= 0) close(fd);
        unlink(probe.c_str());
        return fd < 0;
    }

private:
    static bool SetOverride(bool on) {
        __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) != 0) return false;
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (on) {
            data[0].effective |= bits & data[0].permitted;
        } else {
            data[0].effective &= ~bits;
        }
        return syscall(SYS_capset, &header, data) == 0;
    }

    bool active_ = false;
};

// Opening a FIFO for reading waits for a writer. Should the store's reader ever open one, this
// plays the writer after a while (so the test fails instead of hanging) and says so.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!done_ && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (done_) return;
            // Succeeds only while a reader has it open.
            int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                fired_ = true;
                close(fd);
            }
        });
    }
    ~FifoWatchdog() { Stop(); }
    // True when a reader was blocked on the FIFO.
    bool Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    std::string path_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<bool> fired_{false};
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const char kStoredBefore[] =
    "uuid=0123456789abcdef0123456789abcdef\n(null)_curr_config=2\npf002_name=mine\n"
    "pf002_font_size=14\npf002_input_height=60\n";

class SettingsFaultsTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quarrow-faults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("HOME", home_.c_str(), 1);
        ResetProcessState();
        network_started = 1;  // no tick may try to reach a server
        quit_countdown = 0;
        server_socket = -1;
        net_buffers_clear();
    }

    void TearDown() override {
        DestroyTestFrame();
        quit_countdown = 0;
        setenv("HOME", UseTemporaryHome().c_str(), 1);
        std::error_code ignored;
        fs::permissions(home_, fs::perms::owner_all, ignored);
        fs::remove_all(home_, ignored);
        ResetProcessState();
    }

    static void ResetProcessState() {
        DestroyTestFrame();
        ResetSettingsState();
    }

    std::string StorePath() const { return home_ + "/.Quarrow"; }

    // Start-up as the program does it: the store, then the window; then a few ticks.
    void StartUp() {
        load_settings();
        ASSERT_NE(current_profile, nullptr);
        frame = CreateTestFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame_ready, 1);
        for (int i = 0; i < 3; ++i) Tick();
        EXPECT_EQ(main_frame, frame);
    }

    void Tick() {
        wxTimerEvent event(frame->timer);
        frame->OnTimer(event);
    }

    // The profile start-up makes when the store gives nothing, and the window built from it.
    void ExpectDefaults() {
        ASSERT_NE(current_profile, nullptr);
        EXPECT_EQ(current_profile, find_profile(1));
        EXPECT_EQ(current_profile->name, "default configuration");
        EXPECT_EQ(current_profile->font_size, 10);
        EXPECT_EQ(current_profile->input_height, 48);
        EXPECT_EQ(current_profile->automap_size, 11);
        EXPECT_EQ(current_profile->hp_display, 1);
        EXPECT_EQ(current_profile->button_display, 1);
        EXPECT_EQ(std::string(client_id).substr(0, 4), "DFLT");
        EXPECT_EQ(std::string(client_id).size(), 32u);
        EXPECT_EQ(output_font->GetPointSize(), 10);
        if (frame != nullptr) {
            EXPECT_TRUE(frame->menu_bar->IsChecked(ID_STATUS_BAR));
            EXPECT_TRUE(frame->menu_bar->IsChecked(ID_BUTTON_BAR));
            EXPECT_FALSE(frame->menu_bar->IsChecked(ID_TOOLTIPS));
        }
    }

    // The quit countdown's last tick saves and destroys the frame, whatever the save does.
    void QuitThroughCountdown() {
        quit_countdown = 2;
        Tick();
        EXPECT_EQ(quit_countdown, 1);
        EXPECT_TRUE(wxPendingDelete.Member(frame));
        wxTheApp->ProcessIdle();
        EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr);
        main_frame = nullptr;
        frame = nullptr;
    }

    std::string home_;
    MainFrame* frame = nullptr;
};

struct UnreadableCase {
    const char* name;
    // Puts a store in place that exists but cannot be read; false when that failed.
    std::function<bool(const std::string& store)> make;
    bool needs_binding_permissions;
};

// A store that is there but cannot be read gives the defaults, and it is not replaced by the
// defaults at the next save: the player's settings are still in it.
TEST_F(SettingsFaultsTest, UnreadableStoreStartsWithDefaultsAndIsKept) {
    const UnreadableCase cases[] = {
        {"no read permission",
         [](const std::string& store) {
             WriteFile(store, kStoredBefore);
             return chmod(store.c_str(), 0) == 0;
         },
         true},
        {"link to a file whose reading fails",
         [](const std::string& store) {
             return symlink("/proc/self/mem", store.c_str()) == 0;
         },
         false},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        std::error_code ignored;
        fs::remove(StorePath(), ignored);
        PermissionsBindRoot bind;
        if (c.needs_binding_permissions && !PermissionsBindRoot::Binding(home_)) {
            ADD_FAILURE() << "permissions cannot be made to bind here; case not run";
            continue;
        }
        ASSERT_TRUE(c.make(StorePath()));
        const auto entries_before = FolderEntries(home_);

        StartUp();
        ExpectDefaults();
        save_settings();
        QuitThroughCountdown();

        EXPECT_EQ(FolderEntries(home_), entries_before) << "no file added or replaced";
        chmod(StorePath().c_str(), 0600);
        if (fs::is_regular_file(fs::symlink_status(StorePath()))) {
            EXPECT_EQ(ReadFile(StorePath()), kStoredBefore);
        } else {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(StorePath())));
        }
    }
}

// Things in the store's place that are not a file: reading never blocks or fails loudly, and
// start-up has its defaults.
TEST_F(SettingsFaultsTest, StoreThatIsNoFileNeverBlocksStartUp) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& store)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& store) { return mkfifo(store.c_str(), 0600) == 0; }},
        {"link to itself",
         [](const std::string& store) { return symlink(store.c_str(), store.c_str()) == 0; }},
        {"dangling link",
         [this](const std::string& store) {
             return symlink((home_ + "/missing/file").c_str(), store.c_str()) == 0;
         }},
        {"link to a device that never ends",
         [](const std::string& store) { return symlink("/dev/zero", store.c_str()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        std::error_code ignored;
        fs::remove(StorePath(), ignored);
        ASSERT_TRUE(c.make(StorePath()));

        FifoWatchdog watchdog(StorePath());
        // The thread's own time: a wait on the store counts, a busy test machine does not.
        ThreadClock clock;
        StartUp();
        EXPECT_FALSE(watchdog.Stop()) << "start-up waited on the store";
        EXPECT_LT(clock.Elapsed().own_ms, 2000.0) << "start-up took long";
        ExpectDefaults();
        QuitThroughCountdown();
    }
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

// The text of a store in UTF-16, little-endian, with its byte-order mark, as an editor may save it.
std::string Utf16WithMark(const std::string& ascii) {
    std::string out = "\xff\xfe";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Damage the settings tests do not cover yet: cuts in the middle of a character or an entry,
// byte-order marks, zero bytes; and a store in another Unicode form. Start-up builds the window
// with sane values, and a save after it writes a store that loads back to the same values.
TEST_F(SettingsFaultsTest, DamagedStoreStillStartsAndSavesCleanly) {
    const std::string full =
        "uuid=0123456789abcdef0123456789abcdef\n(null)_curr_config=2\npf002_name=caf\xc3\xa9\n"
        "pf002_font=Monospace Bold 12\npf002_font_size=12\n";
    const DamagedCase cases[] = {
        {"empty file", ""},
        {"cut inside a character", full.substr(0, full.find("\xa9"))},
        {"cut inside the font", full.substr(0, full.find("Bold") + 2)},
        {"cut inside a number", full.substr(0, full.size() - 2)},
        {"cut inside a key", full.substr(0, full.find("pf002_font_size") + 7)},
        {"UTF-8 mark then bad bytes", "\xef\xbb\xbfpf001_name=\xff\xfe\xfd\n"},
        {"UTF-8 mark alone", "\xef\xbb\xbf"},
        {"zero bytes inside values", std::string("pf001_name=a\0b\npf001_font_size=1\0002\n", 34)},
        {"lone carriage returns", "pf001_name=x\rpf001_font_size=20\r(null)_curr_config=1\r"},
        {"font description of another system",
         "(null)_curr_config=1\npf001_name=x\n"
         "pf001_font=0;-12;0;0;0;400;0;0;0;0;3;2;1;49;Arial\n"},
        {"UTF-16 big-endian mark, odd length", std::string("\xfe\xff\x00p\x00", 5)},
        {"UTF-32 mark, then a cut", std::string("\xff\xfe\x00\x00p\x00\x00\x00q", 9)},
        {"whole store in UTF-16 with its mark",
         Utf16WithMark("uuid=0123456789abcdef0123456789abcdef\n(null)_curr_config=3\n"
                       "pf003_name=three\npf003_font_size=16\n")},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        WriteFile(StorePath(), c.bytes);

        StartUp();
        ASSERT_NE(current_profile, nullptr);
        EXPECT_GE(current_profile->font_size, 2);
        EXPECT_LE(current_profile->font_size, 150);
        EXPECT_GE(output_font->GetPointSize(), 2);
        EXPECT_EQ(std::string(client_id).size(), 32u);
        const int index = current_profile->index;
        const wxString name = current_profile->name;
        const int size = current_profile->font_size;
        const std::string id = client_id;
        QuitThroughCountdown();

        // What was saved loads back to what was in memory.
        ResetProcessState();
        load_settings();
        ASSERT_NE(current_profile, nullptr);
        EXPECT_EQ(current_profile->index, index);
        EXPECT_EQ(current_profile->name, name);
        EXPECT_EQ(current_profile->font_size, size);
        EXPECT_EQ(client_id, id) << "the identifier was not kept";
    }
    // A store in UTF-16 is read as it was written, up to its last character.
    ResetProcessState();
    WriteFile(StorePath(), Utf16WithMark("uuid=0123456789abcdef0123456789abcdef\n"
                                         "(null)_curr_config=3\npf003_name=three\n"
                                         "pf003_font_size=16"));
    load_settings();
    EXPECT_STREQ(client_id, "0123456789abcdef0123456789abcdef");
    ASSERT_EQ(current_profile, find_profile(3));
    EXPECT_EQ(current_profile->name, "three");
    EXPECT_EQ(current_profile->font_size, 16);
    // And written back as UTF-8.
    save_settings();
    EXPECT_EQ(ReadFile(StorePath()).substr(0, 5), "uuid=");
}

struct HomeCase {
    const char* name;
    // Makes what HOME will name, inside the test's scratch folder where it can.
    std::function<std::string(const std::string& scratch)> make;
    bool has_store;  // a previous store is there and readable
};

// Nothing can be written where the store lives. Start-up works, the identifier the server hands
// out and the quit's save fail quietly, the window still closes, and nothing is left behind.
TEST_F(SettingsFaultsTest, HomeThatTakesNoFilesStartsAndQuits) {
    const HomeCase cases[] = {
        {"home is a file",
         [](const std::string& scratch) {
             WriteFile(scratch + "/plain-file", "x");
             return scratch + "/plain-file";
         },
         false},
        {"home does not exist", [](const std::string& scratch) { return scratch + "/gone"; },
         false},
        {"home in a pseudo file system", [](const std::string&) { return std::string("/proc"); },
         false},
        {"home is read-only",
         [](const std::string& scratch) {
             const std::string home = scratch + "/read-only";
             mkdir(home.c_str(), 0700);
             WriteFile(home + "/.Quarrow", kStoredBefore);
             chmod(home.c_str(), 0500);
             return home;
         },
         true},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        PermissionsBindRoot bind;
        if (c.has_store && !PermissionsBindRoot::Binding(home_)) {
            ADD_FAILURE() << "permissions cannot be made to bind here; case not run";
            continue;
        }
        const std::string home = c.make(home_);
        setenv("HOME", home.c_str(), 1);
        // Only folders of our own are compared: /proc changes with every process.
        const bool folder = fs::is_directory(home) && home.rfind(home_, 0) == 0;
        const auto entries_before = folder ? FolderEntries(home) : std::vector<std::string>{};

        StartUp();
        if (c.has_store) {
            EXPECT_EQ(current_profile, find_profile(2));
            EXPECT_EQ(current_profile->input_height, 60);
            EXPECT_STREQ(client_id, "0123456789abcdef0123456789abcdef");
        } else {
            ExpectDefaults();
        }
        const char assigned[] = "fedcba9876543210fedcba9876543210";
        frame->OnServerTag("uuid", assigned, static_cast<int>(strlen(assigned)));
        EXPECT_STREQ(client_id, assigned) << "the identifier is used even when it is not saved";
        frame->ProcessCommand("//echo still running");
        QuitThroughCountdown();

        if (folder) {
            EXPECT_EQ(FolderEntries(home), entries_before) << "no file added or replaced";
        }
        if (c.has_store) {
            chmod(home.c_str(), 0700);
            EXPECT_EQ(ReadFile(home + "/.Quarrow"), kStoredBefore);
        } else {
            EXPECT_FALSE(fs::exists(home + "/.Quarrow"));
        }
        setenv("HOME", home_.c_str(), 1);
    }
}

// The rightmost column holding ink in the band of output row `row`, or -1.
int LastInkColumn(const wxImage& screen, const OutputText& text, int row) {
    const int h = screen.GetHeight();
    const int top = h - (text.bottom_row - row + 1) * text.line_height;
    int last = -1;
    for (int y = std::max(top, 0); y < std::min(top + text.line_height, h); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            if (screen.GetRed(x, y) | screen.GetGreen(x, y) | screen.GetBlue(x, y)) {
                last = std::max(last, x);
            }
        }
    }
    return last;
}

// A font description the toolkit cannot really read (written by another system, or nonsense)
// must leave the fixed-pitch output font alone: on screen, a row of narrow letters and a row of
// wide ones end at the same column. The stored size still applies.
TEST_F(SettingsFaultsTest, ForeignFontDescriptionKeepsTheOutputFixedPitch) {
    const char* const descriptions[] = {"0;-13;0;0;0;400;0;0;0;0;3;2;1;49;Courier New", "zzz",
                                        "Helvetica Neue 9"};
    for (const char* description : descriptions) {
        SCOPED_TRACE(description);
        ResetProcessState();
        WriteFile(StorePath(), std::string("(null)_curr_config=1\npf001_name=one\npf001_font=") +
                                   description + "\npf001_font_size=12\n");
        StartUp();
        EXPECT_EQ(output_font->GetFaceName(), "Monospace");
        EXPECT_EQ(output_font->GetPointSize(), 12);

        ASSERT_TRUE(ShowWithInputFocus(frame));
        const std::string rows = "iiiiiiiiiiiiiiiiiiiiX\nMMMMMMMMMMMMMMMMMMMMX\n";
        frame->ProcessServerData(rows.data(), static_cast<int>(rows.size()));
        OutputText& text = frame->output_view->output_text;
        ASSERT_TRUE(WaitFor("both rows on screen", [&] {
            return InkedRowsOnScreen(text).substr(0, 3) == ".##";
        }));
        const wxImage screen = ScreenImage(&text);
        const int narrow = LastInkColumn(screen, text, text.bottom_row - 2);
        const int wide = LastInkColumn(screen, text, text.bottom_row - 1);
        EXPECT_GT(narrow, 0);
        EXPECT_EQ(narrow, wide);
    }
}

}  // namespace
