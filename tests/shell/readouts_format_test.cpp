// The two number formats of the readouts, and the unit a pointer readout takes by scale.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "shell/numfmt.h"
#include "shell/readouts.h"

namespace orvex {
namespace {

struct Case {
    double value;
    const char *text;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ShortNumberText, RoundsToFourDigitsDropsTrailingZerosKeepsThePointAndCutsToEight) {
    const Case cases[] = {
        // The examples of the readouts.
        {12, "12."},
        {123.44, "123.4"},
        {0.0012341, "0.001234"},
        {12346, "1.235e+0"},
        {5, "5."},
        // Zero of either sign, and whole numbers up to four digits.
        {0, "0."},
        {-0.0, "0."},
        {1, "1."},
        {-5, "-5."},
        {1234, "1234."},
        {100, "100."},
        {0.5, "0.5"},
        {123.456, "123.5"},
        {-123.456, "-123.5"},
        // Halves go away from zero.
        {1234.5, "1235."},
        {-1234.5, "-1235."},
        {1.0005, "1.001"},
        {12.345, "12.35"},
        // Carries through every digit raise the exponent, into the exponent form at 10000.
        {9.9995, "10."},
        {9.99949, "9.999"},
        {99.995, "100."},
        {0.00099995, "0.001"},
        {9999.4, "9999."},
        {9999.5, "1.e+004"},
        {-9999.5, "-1.e+004"},
        // The fixed range ends at exponent -4, where a fourth digit is cut off.
        {0.0001, "0.0001"},
        {0.00012345, "0.000123"},
        {-0.0012341, "-0.00123"},
        {0.000099994, "9.999e-0"},
        {0.00001, "1.e-005"},
        {-0.00001, "-1.e-005"},
        // Exponent form: three exponent digits, cut with the rest.
        {100000, "1.e+005"},
        {120000, "1.2e+005"},
        {-12346, "-1.235e+"},
        {1e300, "1.e+300"},
        {std::numeric_limits<double>::max(), "1.798e+3"},
        {std::numeric_limits<double>::denorm_min(), "5.e-324"},
        {std::numeric_limits<double>::min(), "2.225e-3"},
        // Not numbers at all still give short texts.
        {kInfinity, "inf"},
        {-kInfinity, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = ShortNumberText(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), 8u);
    }
}

TEST(LongNumberText, WritesAllDigitsKeepsThePointAndCutsToFiveWithoutRounding) {
    const Case cases[] = {
        {6190, "6190."},
        {-6190, "-6190"},
        {5, "5."},
        {0, "0."},
        {-0.0, "0."},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {12.3456, "12.34"},
        {1.999999, "1.999"},
        {1234.5678, "1234."},
        {-123.456, "-123."},
        {1e-20, "0.000"},
        {12345, "12345"},
        {65000, "65000"},
        {99999.99, "99999"},
        // A whole part longer than the cut is never cut: -64950 must not read as -6495.
        {-64950, "-64950"},
        {123456.7, "123456"},
        {-1234567, "-1234567"},
        {kInfinity, "inf"},
        {-kInfinity, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LongNumberText(c.value), c.text);
    }
}

TEST(LongNumberText, HugeValueKeepsEveryWholeDigit) {
    const std::string text = LongNumberText(1e300);
    EXPECT_EQ(text.size(), 301u);
    EXPECT_EQ(text.substr(0, 17), "10000000000000000");
    EXPECT_EQ(LongNumberText(-std::numeric_limits<double>::max()).size(), 310u);
}

TEST(CoordinateText, MetresAtTheCoarsestScaleCentimetresAtTwentyAndFiftyElseMillimetres) {
    struct ScaleCase {
        double millimetres, scale;
        const char *text;
    };
    const ScaleCase cases[] = {
        {5000, 100, "5.m"},
        {5000, 50, "500.cm"},
        {5000, 20, "500.cm"},
        {5000, 10, "5000.mm"},
        {5000, 0.2, "5000.mm"},
        {12346, 1, "1.235e+0mm"},
        {-1234, 100, "-1.234m"},
        {-3, 20, "-0.3cm"},
        {0, 5, "0.mm"},
        // The cut comes before the unit, which is always whole.
        {-0.012341, 2, "-0.01234mm"},
        {-123460, 50, "-1.235e+cm"},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.millimetres << " at " << c.scale);
        EXPECT_EQ(CoordinateText(c.millimetres, c.scale), c.text);
    }
}

} // namespace
} // namespace orvex
