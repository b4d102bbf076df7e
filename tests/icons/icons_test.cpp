#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/resources.h"

namespace orvex {
namespace {

// Columns and rows of each button icon; the icon walk draws at most this many characters.
constexpr size_t kDrawnCharacters = 1000;

struct IconSize {
    int32_t first;
    int32_t last;
    size_t columns;
    size_t rows;
};

constexpr IconSize kSizes[] = {
    {300, 302, 24, 23}, // selection buttons
    {303, 385, 23, 23}, // the ordinary buttons, labels and readout icons
    {386, 387, 20, 20}, // scale steps
    {388, 388, 27, 14}, // save
    {389, 390, 26, 13}, // undo, redo
};

// Splits an icon into its rows; rows are separated by CR LF and the last one has no ending.
// A bare CR or LF stays inside its row, where the digit check catches it.
std::vector<std::string> Rows(std::span<const uint8_t> text) {
    std::vector<std::string> rows(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        rows.back().push_back(static_cast<char>(text[i]));
    }
    return rows;
}

TEST(Icons, EveryButtonIconHasItsSizeAndDrawsSomething) {
    int32_t expected = 300;
    for (const IconSize &size : kSizes) {
        ASSERT_EQ(size.first, expected) << "the table covers 300 ... 390 without a gap";
        for (int32_t number = size.first; number <= size.last; ++number) {
            SCOPED_TRACE("icon " + std::to_string(number));
            const std::span<const uint8_t> text = FindResource(number);
            ASSERT_FALSE(text.empty());
            EXPECT_LE(text.size(), kDrawnCharacters) << "a longer icon loses its last rows";
            EXPECT_EQ(text.size(), size.rows * size.columns + (size.rows - 1) * 2);

            const std::vector<std::string> rows = Rows(text);
            ASSERT_EQ(rows.size(), size.rows);
            size_t drawn = 0;
            for (size_t r = 0; r < rows.size(); ++r) {
                EXPECT_EQ(rows[r].size(), size.columns) << "row " << r;
                for (const char ch : rows[r]) {
                    EXPECT_TRUE(ch >= '0' && ch <= '8')
                        << "row " << r << " holds byte " << static_cast<int>(ch);
                    drawn += ch >= '1' && ch <= '8' ? 1 : 0;
                }
            }
            EXPECT_GT(drawn, 0u) << "a blank icon";
        }
        expected = size.last + 1;
    }
    EXPECT_EQ(expected, 391);
}

} // namespace
} // namespace orvex
