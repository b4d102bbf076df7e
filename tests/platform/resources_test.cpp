/*
 * Checks the lookup of built-in resources by number: number 1 must be equally wide rows of digits,
 * a repeated lookup must give the same memory, and unknown numbers must give an empty span.
 */
#include <gtest/gtest.h>

#include "resources/resources.h"

namespace orvex {
namespace {

TEST(Resources, ProgramIconIsRowsOfDigits) {
    const std::span<const uint8_t> icon = FindResource(1);
    ASSERT_FALSE(icon.empty());
    size_t width = 0;
    size_t column = 0;
    // Counting starts at 1 because the last row has no line feed to count it.
    size_t rows = 1;
    for (size_t i = 0; i < icon.size(); ++i) {
        const uint8_t c = icon[i];
        if (c == '\r') {
            ASSERT_LT(i + 1, icon.size());
            ASSERT_EQ(icon[i + 1], '\n') << "rows end with CR LF";
            continue;
        }
        if (c == '\n') {
            // A width of 0 means not yet known, so the first row sets it for the others.
            if (width == 0)
                width = column;
            EXPECT_EQ(column, width) << "row " << rows;
            column = 0;
            ++rows;
            continue;
        }
        EXPECT_TRUE(c >= '0' && c <= '9') << "byte " << i;
        ++column;
    }
    EXPECT_EQ(column, width) << "the last row has no ending";
    EXPECT_GT(rows, 1u);
}

TEST(Resources, ProgramIconIsFoundTheSameEachTime) {
    const std::span<const uint8_t> a = FindResource(1);
    const std::span<const uint8_t> b = FindResource(1);
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(a.size(), b.size());
}

TEST(Resources, ANumberWithoutResourceYieldsNothing) {
    EXPECT_TRUE(FindResource(999999).empty());
    EXPECT_TRUE(FindResource(0).empty());
    EXPECT_TRUE(FindResource(-1).empty());
}

} // namespace
} // namespace orvex
