// The client identifier: the default shape and what a server-assigned identifier does.
#include "core/client_id.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/random_generator.h"

namespace {

// Counts calls to the save hook that SetUp puts in place of client_id_saver.
int saves = 0;
void CountSave() { ++saves; }

class ClientId : public ::testing::Test {
protected:
    void SetUp() override {
        // The real saver is swapped for CountSave for each test and restored in TearDown, so tests
        // count saves instead of performing them.
        saved_saver_ = client_id_saver;
        client_id_saver = CountSave;
        saves = 0;
    }
    void TearDown() override { client_id_saver = saved_saver_; }

    // The default shape is exactly 32 characters: "DFLT" followed by 28 lowercase hex digits.
    static bool IsDefaultShape(const char* id) {
        if (strlen(id) != 32 || strncmp(id, "DFLT", 4) != 0) return false;
        for (int i = 4; i < 32; ++i) {
            if (!((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f'))) return false;
        }
        return true;
    }

    void (*saved_saver_)() = nullptr;
};

// Two calls in a row must both have the default shape and must differ.
TEST_F(ClientId, DefaultIsDfltAnd28HexDigits) {
    make_default_client_id();
    EXPECT_TRUE(IsDefaultShape(client_id)) << client_id;
    std::string first = client_id;
    make_default_client_id();
    EXPECT_TRUE(IsDefaultShape(client_id)) << client_id;
    EXPECT_NE(first, client_id);
}

TEST_F(ClientId, DefaultTakesLowNibblesOf32Draws) {
    // The random state is put in a known seeded state, and a copy is kept so the same draws can be
    // replayed below.
    random_state = RandomState();
    random_state.seeded = 1;
    random_seed_mix(1);
    random_seed_mix(2);
    random_seed_mix(3);
    RandomState before = random_state;
    make_default_client_id();

    random_state = before;
    std::string expected = "DFLT";
    // The replay takes 32 draws and keeps the low four bits of each as a hex digit. Draws 0 to 3
    // are taken but dropped, since "DFLT" fills those places.
    for (int i = 0; i < 32; ++i) {
        unsigned d = random_next() & 0xfu;
        if (i >= 4) expected += "0123456789abcdef"[d];
    }
    // The four draws under the prefix are spent, not skipped.
    EXPECT_EQ(std::string(client_id), expected);
}

// A server identifier is copied up to 32 characters, so the 40-character one loses its last 8.
// Each set calls the saver once.
TEST_F(ClientId, ServerIdentifierIsCopiedAndSaved) {
    const struct {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"short", "abc", "abc"},
        {"exactly_32", "0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef"},
        {"forty_cut_to_32", "0123456789abcdef0123456789abcdefXXXXXXXX",
         "0123456789abcdef0123456789abcdef"},
    };
    for (const auto& c : cases) {
        saves = 0;
        set_client_id(c.text);
        EXPECT_STREQ(client_id, c.expected) << c.name;
        EXPECT_EQ(saves, 1) << c.name;
    }
    // The same identifier again still saves.
    set_client_id("abc");
    set_client_id("abc");
    // Three saves: one from the loop's reset plus two here, showing an unchanged identifier is not
    // skipped.
    EXPECT_EQ(saves, 3);
}

TEST_F(ClientId, EmptyOrMissingMakesNewDefaultWithoutSaving) {
    for (const char* text : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        // A server identifier is set first, so the shape check cannot pass on a default left over
        // from an earlier test.
        set_client_id("server-given");
        saves = 0;
        set_client_id(text);
        EXPECT_TRUE(IsDefaultShape(client_id)) << client_id;
        EXPECT_EQ(saves, 0);
    }
}

}  // namespace
