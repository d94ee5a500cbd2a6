// The fixed text buffer: chained appends, the "(null)" stand-in and silent truncation when full.
#include "core/bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A fresh buffer has capacity 8000, length 0 and empty text. Each append returns the buffer, so
// calls chain, and an empty append adds nothing: 9 + 2 + 1 + 0 gives 12.
TEST(BoundedText, StartsEmptyAndChainsAppends) {
    BoundedText text;
    EXPECT_EQ(text.capacity, 8000);
    EXPECT_EQ(text.length, 0);
    EXPECT_STREQ(text.data, "");

    text.Append("_qClient ").Append("id").AppendChar(' ').Append("");
    EXPECT_STREQ(text.data, "_qClient id ");
    EXPECT_EQ(text.length, 12);
}

TEST(BoundedText, MissingTextAppendsNullMarker) {
    BoundedText text;
    // A null pointer appends the six characters "(null)", so the length is 1 + 6 + 1 = 8.
    text.Append("a").Append(nullptr).Append("b");
    EXPECT_STREQ(text.data, "a(null)b");
    EXPECT_EQ(text.length, 8);
}

// With 8000 characters in a buffer of capacity 8000, length counts all 8000. The text keeps 7999
// because the last slot holds the terminator. Once the buffer is full, further appends change
// neither length nor text.
TEST(BoundedText, FillingKeeps7999CharactersAndThenIgnoresAppends) {
    const std::string full(8000, 'x');
    BoundedText text;
    text.Append(full.c_str());
    EXPECT_EQ(text.length, 8000);
    EXPECT_EQ(strlen(text.data), 7999u);

    text.Append("more").AppendChar('y');
    EXPECT_EQ(text.length, 8000);
    EXPECT_EQ(std::string(text.data), std::string(7999, 'x'));
}

TEST(BoundedText, OverflowInSeveralAppendsIsCutAtCapacity) {
    const std::string part(3000, 'p');
    BoundedText text;
    // The three parts add up to 9000 characters. Length stops at the capacity, 8000, and the text
    // is cut at 7999 however many appends it took to get there.
    text.Append(part.c_str()).Append(part.c_str()).Append(part.c_str());
    EXPECT_EQ(text.length, 8000);
    EXPECT_EQ(std::string(text.data), std::string(7999, 'p'));
}

// Text of capacity minus one (7999) fits whole with its terminator.
TEST(BoundedText, ExactlyFittingTextStaysWhole) {
    const std::string fits(7999, 'f');
    BoundedText text;
    text.Append(fits.c_str());
    EXPECT_EQ(text.length, 7999);
    EXPECT_EQ(std::string(text.data), fits);
    // AppendChar must keep room for the terminator.
    text.AppendChar('z');
    EXPECT_EQ(text.length, 7999);
    EXPECT_EQ(std::string(text.data), fits);
    // Append takes one more character and then gives it up to the terminator.
    text.Append("z");
    EXPECT_EQ(text.length, 8000);
    EXPECT_EQ(std::string(text.data), fits);
}

// Below the limit, AppendChar both stores the character and terminates: 7998 + 1 puts 'b' at index
// 7998 and '\0' at index 7999.
TEST(BoundedText, AppendCharBelowTheLimitTerminates) {
    const std::string almost(7998, 'a');
    BoundedText text;
    text.Append(almost.c_str()).AppendChar('b');
    EXPECT_EQ(text.length, 7999);
    EXPECT_EQ(text.data[7998], 'b');
    EXPECT_EQ(text.data[7999], '\0');
}

}  // namespace
