// The lagged-Fibonacci generator: exact sequence from known seeds and self-seeding on first use.
#include "core/random_generator.h"

#include <gtest/gtest.h>

namespace {

class RandomGenerator : public ::testing::Test {
protected:
    void SetUp() override { random_state = RandomState(); }
    void TearDown() override { random_state = RandomState(); }
};

TEST_F(RandomGenerator, KnownSeedsGiveKnownSequence) {
    // Seeded is raised first, as random_next does, so the warm-up steps do not seed by themselves.
    random_state.seeded = 1;
    random_seed_mix(1);
    random_seed_mix(2);
    random_seed_mix(3);
    const uint32_t expected[] = {1869187201u, 3518608210u, 2218295064u, 2500955476u};
    for (uint32_t value : expected) EXPECT_EQ(random_next(), value);
}

TEST_F(RandomGenerator, IndicesWrapAt55) {
    random_state.seeded = 1;
    for (int i = 0; i < 55; ++i) random_state.table[i] = static_cast<uint32_t>(i);
    // table[0] + table[31], then one step short of the end of the table.
    EXPECT_EQ(random_next(), 31u);
    EXPECT_EQ(random_state.j, 1);
    EXPECT_EQ(random_state.k, 32);
    random_state.j = 54;
    random_state.k = 54;
    random_next();
    EXPECT_EQ(random_state.j, 0);
    EXPECT_EQ(random_state.k, 0);
}

TEST_F(RandomGenerator, SumWrapsModulo2To32) {
    random_state.seeded = 1;
    random_state.table[0] = 0xFFFFFFF0u;
    random_state.table[31] = 0x20u;
    EXPECT_EQ(random_next(), 0x10u);
    EXPECT_EQ(random_state.table[0], 0x10u);
}

TEST_F(RandomGenerator, FirstUseSeedsOnceAndGivesVariedValues) {
    uint32_t first = random_next();
    EXPECT_EQ(random_state.seeded, 1);
    uint32_t second = random_next();
    // An unseeded all-zero table would give only zeros.
    EXPECT_TRUE(first != 0u || second != 0u);
    // A second seeding would have run 3000 more steps: the indices show exactly 3002 steps.
    EXPECT_EQ(random_state.j, 3002 % 55);
    EXPECT_EQ(random_state.k, (31 + 3002) % 55);
}

}  // namespace
