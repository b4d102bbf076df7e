// Reading the colour of the selection into the colour dialog, and writing the dialog's colour
// into every selected line, surface and writing, each in the component order of its record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour_fixture.h"

namespace orvex {
namespace {

using testing::Colour;
using testing::ColourOf;
using testing::Field;
using testing::SetColourOf;

class ColourFunction : public testing::ColourTest {
  protected:
    void SetUp() override {
        ColourTest::SetUp();
        SetColourOf(l[0], {11, 12, 13});
        SetColourOf(l[1], {21, 22, 23});
        SetColourOf(t, {31, 32, 33});
        for (const Handle &line : q)
            SetColourOf(line, {41, 42, 43});
        SetColourOf(s, {51, 52, 53});
        Surface{s}.SetColourType(3);
        SetColourOf(l[2], {61, 62, 63});
    }
};

struct ReadCase {
    const char *what;
    std::vector<int> selected; // 0 ... 2 free lines, 3 the writing, 4 the surface
    Colour shown;
    int32_t type; // the type before was 2
};

TEST_F(ColourFunction, ReadTakesTheLastSelectedLineOrWritingInTheArenaAndTheFirstSurfaceDecides) {
    const std::vector<ReadCase> cases = {
        {"two lines: the later in the arena", {0, 1}, {21, 22, 23}, 2},
        {"selected the other way round: still the later", {1, 0}, {21, 22, 23}, 2},
        {"a later writing overrides a line", {0, 3}, {31, 32, 33}, 2},
        {"a later line overrides a writing", {3, 2}, {61, 62, 63}, 2},
        {"a surface decides, colour and type, over lines before and after it",
         {0, 4, 2},
         {51, 52, 53},
         3},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.what);
        UnselectAll();
        oct = 2;
        inputrect = 2;
        const Handle *objects[] = {&l[0], &l[1], &l[2], &t, &s};
        for (const int k : c.selected)
            Select({objects[k]});
        ASSERT_EQ(ColorOp(kColourRead), 1);
        EXPECT_EQ((Colour{ocr, ocg, ocb}), c.shown);
        EXPECT_EQ(oct, c.type);
        // Blue first, with the caret in it; then green and red.
        EXPECT_EQ(inputrect, 0);
        EXPECT_EQ(Field(0), std::to_string(c.shown.blue) + ">");
        EXPECT_EQ(Field(1), std::to_string(c.shown.green));
        EXPECT_EQ(Field(2), std::to_string(c.shown.red));
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(ColourFunction, ReadWithNothingColouredSelectedReturnsZeroAndKeepsTheValues) {
    // A writing that is shown but not selected has its byte 5 set and its byte 6 clear.
    ASSERT_GT(Text{t}.Shown(), 0);
    ocr = 1, ocg = 2, ocb = 3;
    EXPECT_EQ(ColorOp(kColourRead), 0);
    EXPECT_EQ((Colour{ocr, ocg, ocb}), (Colour{1, 2, 3}));
}

TEST_F(ColourFunction, ReadBringsChannelsOutsideTheRangeIntoTheThreeDigitFields) {
    SetColourOf(l[0], {-7, 300, 2147483647});
    Select({&l[0]});
    ASSERT_EQ(ColorOp(kColourRead), 1);
    EXPECT_EQ((Colour{ocr, ocg, ocb}), (Colour{0, 255, 255}));
    EXPECT_EQ(Field(0), "255>");
    EXPECT_EQ(Field(1), "255");
    EXPECT_EQ(Field(2), "0");
}

// The stored format: lines keep red, blue, green; surfaces red, green, blue; writings blue,
// green, red.
TEST_F(ColourFunction, ApplyWritesEachRecordTypeInItsOwnComponentOrder) {
    Select({&l[0], &s, &t});
    ocr = 10, ocg = 20, ocb = 30, oct = 2;
    ASSERT_TRUE(WithRollback([] { ColorOp(kColourApply); }));
    EXPECT_EQ(CheckInvariants(), "");

    struct Bytes {
        const char *what;
        uint32_t record;
        std::vector<uint32_t> offsets; // of red, green, blue
    };
    const std::vector<Bytes> layouts = {
        {"line", l[0], {173, 181, 177}},
        {"surface", s, {24, 28, 32}},
        {"writing", t, {99, 95, 91}},
    };
    for (const Bytes &b : layouts) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(ReadAt<int32_t>(b.record + b.offsets[0]), 10);
        EXPECT_EQ(ReadAt<int32_t>(b.record + b.offsets[1]), 20);
        EXPECT_EQ(ReadAt<int32_t>(b.record + b.offsets[2]), 30);
    }
    EXPECT_EQ(ReadAt<uint8_t>(s + 36), 2);
}

TEST_F(ColourFunction, ApplyColoursEverySelectedObjectAndOnlySurfacesTakeTheType) {
    Select({&l[0], &s, &t});
    ocr = 10, ocg = 20, ocb = 30, oct = 2;
    const uint8_t lineModeBefore = static_cast<uint8_t>(Linecurve{l[0]}.Mode());
    const int8_t textShownBefore = Text{t}.Shown();
    ASSERT_TRUE(WithRollback([] { ColorOp(kColourApply); }));
    EXPECT_EQ(CheckInvariants(), "");

    const Colour chosen{10, 20, 30};
    EXPECT_EQ(ColourOf(l[0]), chosen);
    EXPECT_EQ(ColourOf(t), chosen);
    EXPECT_EQ(ColourOf(s), chosen);
    EXPECT_EQ(Surface{s}.ColourType(), 2);
    // The surface's margin lines are selected as its parts.
    for (const Handle &line : q)
        EXPECT_EQ(ColourOf(line), chosen);
    // What is not selected keeps its colour; the bytes next to the colours stay.
    EXPECT_EQ(ColourOf(l[1]), (Colour{21, 22, 23}));
    EXPECT_EQ(ColourOf(l[2]), (Colour{61, 62, 63}));
    EXPECT_EQ(static_cast<uint8_t>(Linecurve{l[0]}.Mode()), lineModeBefore);
    EXPECT_EQ(Text{t}.Shown(), textShownBefore);
    EXPECT_EQ(Surface{s}.Type(), 1);

    // Each kind, selected alone, shows the colour it was given.
    for (const Handle *o : {&l[0], &t, &s}) {
        UnselectAll();
        Select({o});
        ASSERT_EQ(ColorOp(kColourRead), 1);
        EXPECT_EQ((Colour{ocr, ocg, ocb}), chosen) << "record " << uint32_t{*o};
    }
}

} // namespace
} // namespace orvex
