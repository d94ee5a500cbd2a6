// Inputs that the fuzz targets found to misbehave, kept as plain tests so the normal suite holds
// the fix. Needs the toolkit (fonts, the settings store), so it runs under a display.
#include <gtest/gtest.h>
#include <wx/font.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/client_id.h"
#include "core/profile.h"
#include "core/settings.h"
#include "tests/support/gui_test_support.h"

namespace {

namespace fs = std::filesystem;

class DamagedSettingsStore : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quarrow-fuzz-regression-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("HOME", home_.c_str(), 1);
        Reset();
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
        setenv("HOME", UseTemporaryHome().c_str(), 1);
        Reset();
    }

    static void Reset() {
        ResetSettingsState();
    }

    void WriteStore(const std::string& bytes) const {
        std::ofstream out(home_ + "/.Quarrow", std::ios::binary);
        out << bytes;
    }

    std::string home_;
};

// A group heading given twice tripped a toolkit check while the file was parsed; in the program
// that stopped start-up at a modal "assertion failed" box (here the check fails the test). The
// program's own keys sit before any heading and must still load, and a save must parse the same
// file without the check firing either.
TEST_F(DamagedSettingsStore, RepeatedGroupHeadingLoadsAndSavesWithoutToolkitCheck) {
    const std::string own_keys =
        "uuid=0464699d8eda2c92cc83ca1aafe61823\n"
        "(null)_curr_config=7\n"
        "pf007_name=seven\n"
        "pf007_automap_size=21\n";
    struct Case {
        const char* name;
        const char* tail;
    };
    const Case cases[] = {
        {"same_heading_twice", "[group]\nkey=value\n[group]\nkey=other\n"},
        {"heading_twice_nothing_between", "[group]\n[group]\n"},
        {"nested_heading_twice", "[a/b]\nx=1\n[a]\ny=2\n[a/b]\nz=3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        WriteStore(own_keys + c.tail);
        load_settings();
        ASSERT_NE(current_profile, nullptr);
        EXPECT_EQ(current_profile->index, 7);
        EXPECT_EQ(current_profile->name, "seven");
        EXPECT_EQ(current_profile->automap_size, 21);
        EXPECT_STREQ(client_id, "0464699d8eda2c92cc83ca1aafe61823");

        save_settings();
        Reset();
        load_settings();
        ASSERT_NE(current_profile, nullptr);
        EXPECT_EQ(current_profile->index, 7);
        EXPECT_EQ(current_profile->automap_size, 21);
    }
}

}  // namespace
