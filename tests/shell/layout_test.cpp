// The element table laid out for known client sizes and font metrics, against rectangles
// worked out by hand; the hit test; the narrow-window rule; the view over the drawing area.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/layout.h"
#include "store/arena.h"
#include "view/frame.h"

namespace orvex {
namespace {

// Each test has DetermineI lay out a client rectangle with given font metrics, then compares the
// resulting globals with literal values or asks ElementAt what a point hits. Rectangles are read
// from ar, types from at and states from as, all indexed by element number. The layout writes the
// first two, while the tests set the third to show or press an element. These globals outlive a
// test, so the fixture hides every element before and after each one and starts from a 1600 x 900
// window. A test that needs another size lays out again before it reads any point from ar.
struct Expected {
    int32_t element;
    uint8_t type;
    // Left, top, right, bottom in client pixels. The right and bottom values are edges, not a
    // width and a height: {4, 2, 79, 17} is 75 wide and 15 high.
    PixelRect rect;
};

// Checks just the elements listed, so one missing from the table goes unnoticed. Rows are matched
// by element number, which leaves a table free to follow the order on screen: 14 comes after 16
// because it is the last item of its list.
void ExpectLayout(const std::vector<Expected> &table) {
    for (const Expected &e : table) {
        // The comparisons below all fail at the same source position whatever the row, so the
        // trace is what tells which element was wrong.
        SCOPED_TRACE(::testing::Message() << "element " << e.element);
        // EXPECT rather than ASSERT, so one wrong edge does not hide the other edges or the rows
        // after it.
        EXPECT_EQ(ar[e.element].left, e.rect.left);
        EXPECT_EQ(ar[e.element].top, e.rect.top);
        EXPECT_EQ(ar[e.element].right, e.rect.right);
        EXPECT_EQ(ar[e.element].bottom, e.rect.bottom);
        EXPECT_EQ(at[e.element], e.type);
    }
}

// The centre of an element, where a click surely lands inside it.
PixelPoint Centre(int32_t i) {
    // Reads ar at the moment of the call, so the layout must already have run for the window in
    // question. Integer division rounds down: File, (4, 2, 79, 17), gives (41, 9).
    return {(ar[i].left + ar[i].right) / 2, (ar[i].top + ar[i].bottom) / 2};
}

// Gives each test a headless platform, freshly initialised globals and a finished layout. Tests
// may call Lay again as often as they like, because each layout replaces the rectangles and types
// of the one before.
class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The layout measures the labels of the elements sized by their texts.
        SetPlatform(&host);
        InitArena();
        InitView();
        // The layout leaves states alone, so they have to be reset here. A test then shows just
        // the elements it is about, and nothing else can take its clicks.
        std::fill(std::begin(as), std::end(as), uint8_t{kHidden});
        // Runs last because it needs the platform and the initialised globals above. Tests that
        // name no size of their own rely on this 1600 x 900 layout.
        Lay({0, 0, 1600, 900}, kHeadlessInterfaceMetrics);
    }
    // Runs before the fixture's members are destroyed, so the platform pointer is withdrawn while
    // host still exists. Without that, the global would be left pointing at a dead object.
    void TearDown() override {
        std::fill(std::begin(as), std::end(as), uint8_t{kHidden});
        SetPlatform(nullptr);
    }

    // Static because it works on globals alone. Both inputs must be stored before DetermineI runs,
    // since it takes no arguments; setting them afterwards would leave the old layout in place.
    static void Lay(PixelRect client, TextMetrics metrics) {
        ca = client;
        textmetric = metrics;
        DetermineI();
    }
    // Varies the width alone. The height stays at 900, so any change in the result comes from the
    // horizontal rules.
    static void LayWidth(int32_t width) { Lay({0, 0, width, 900}, kHeadlessInterfaceMetrics); }

    // Owned by the fixture and lent to the global platform pointer from SetUp to TearDown.
    HeadlessPlatform host;
};

// Client 1600 x 900, character height 13, average width 5, maximum width 10.
TEST_F(LayoutTest, MenusFollowTheirFormulas) {
    // Elements get rectangles whether or not they can be visible together, so several share a
    // place: 137, 143 and 164 all sit at (38, 238, 63, 263). Drop lists start at the top of their
    // button or field, not below it: 6 begins at y 2 like 5. Items are inset by 3 and kept 3
    // apart, so 7 ends at 30 and 8 starts at 33. Neighbouring areas leave one pixel step between
    // edges: 110 ends at x 66 and the drawing area starts at 67.
    ExpectLayout({
        {0, kElemAbsent, {0, 0, 1600, 900}},
        // Main Menu, with the File list hanging from the File button.
        {1, kElemPanel, {0, 0, 1600, 20}},
        {5, kElemButton, {4, 2, 79, 17}},
        {6, kElemDropFrame, {4, 2, 79, 310}},
        {7, kElemDropItem, {7, 5, 76, 30}},
        {8, kElemDropItem, {7, 33, 76, 58}},
        {9, kElemDropItem, {7, 61, 76, 86}},
        {10, kElemDropItem, {7, 89, 76, 119}},
        {11, kElemDropItem, {7, 122, 76, 152}},
        {12, kElemDropItem, {7, 155, 76, 180}},
        {13, kElemDropItem, {7, 183, 76, 213}},
        {15, kElemDropItem, {7, 216, 76, 246}},
        {16, kElemDropItem, {7, 249, 76, 279}},
        {14, kElemDropItem, {7, 282, 76, 307}},
        {20, kElemButton, {81, 2, 156, 17}},
        {25, kElemButton, {158, 2, 233, 17}},
        {30, kElemButton, {235, 2, 310, 17}},
        {35, kElemButton, {325, 2, 355, 17}},
        {36, kElemButton, {357, 2, 387, 17}},
        {37, kElemButton, {389, 2, 419, 17}},
        {40, kElemLabel, {434, 2, 449, 17}},
        {41, kElemLabel, {452, 2, 1597, 17}},
        // Drawing Menu: the main column and the four submenus beside it.
        {110, kElemPanel, {1, 21, 66, 898}},
        {111, kElemLabel, {21, 24, 46, 49}},
        {115, kElemButton, {5, 64, 30, 89}},
        {116, kElemButton, {5, 91, 30, 116}},
        {117, kElemButton, {5, 118, 30, 143}},
        {118, kElemButton, {5, 151, 30, 176}},
        {119, kElemButton, {5, 178, 30, 203}},
        {120, kElemButton, {5, 205, 30, 230}},
        {121, kElemButton, {5, 232, 30, 257}},
        {125, kElemButton, {5, 265, 30, 290}},
        {127, kElemButton, {38, 253, 63, 278}},
        {128, kElemButton, {38, 280, 63, 305}},
        {135, kElemButton, {5, 292, 30, 317}},
        {137, kElemButton, {38, 238, 63, 263}},
        {138, kElemButton, {38, 265, 63, 290}},
        {139, kElemButton, {38, 292, 63, 317}},
        {140, kElemButton, {38, 319, 63, 344}},
        {141, kElemButton, {38, 346, 63, 371}},
        {142, kElemButton, {38, 373, 63, 398}},
        {148, kElemButton, {5, 319, 30, 344}},
        {149, kElemButton, {38, 211, 63, 236}},
        {143, kElemButton, {38, 238, 63, 263}},
        {144, kElemButton, {38, 265, 63, 290}},
        {145, kElemButton, {38, 292, 63, 317}},
        {152, kElemButton, {38, 319, 63, 344}},
        {150, kElemButton, {38, 346, 63, 371}},
        {151, kElemButton, {38, 373, 63, 398}},
        {146, kElemButton, {38, 400, 63, 425}},
        {156, kElemButton, {38, 427, 63, 452}},
        {147, kElemButton, {5, 346, 30, 371}},
        {155, kElemButton, {5, 373, 30, 398}},
        {160, kElemButton, {5, 400, 30, 425}},
        {162, kElemButton, {38, 184, 63, 209}},
        {163, kElemButton, {38, 211, 63, 236}},
        {164, kElemButton, {38, 238, 63, 263}},
        {165, kElemButton, {38, 265, 63, 290}},
        {166, kElemButton, {38, 292, 63, 317}},
        {167, kElemButton, {38, 319, 63, 344}},
        {168, kElemButton, {38, 346, 63, 371}},
        {169, kElemButton, {38, 373, 63, 398}},
        {172, kElemButton, {38, 400, 63, 425}},
        {174, kElemButton, {38, 427, 63, 452}},
        {175, kElemButton, {38, 454, 63, 479}},
        {176, kElemButton, {38, 481, 63, 506}},
        {180, kElemButton, {5, 427, 30, 452}},
        {190, kElemButton, {5, 454, 30, 479}},
        // Coordinate Menu.
        {220, kElemPanel, {1522, 21, 1598, 898}},
        {221, kElemLabel, {1548, 24, 1573, 49}},
        {226, kElemField, {1553, 57, 1593, 72}},
        {227, kElemField, {1553, 74, 1593, 89}},
        {228, kElemField, {1553, 91, 1593, 106}},
        {236, kElemField, {1553, 112, 1593, 127}},
        {237, kElemField, {1553, 129, 1593, 144}},
        {238, kElemField, {1553, 146, 1593, 161}},
        {246, kElemField, {1553, 167, 1593, 182}},
        {247, kElemField, {1553, 184, 1593, 199}},
        {248, kElemField, {1553, 201, 1593, 216}},
        {229, kElemLabel, {1525, 69, 1550, 94}},
        {239, kElemLabel, {1525, 124, 1550, 149}},
        {249, kElemLabel, {1525, 179, 1550, 204}},
        {255, kElemButton, {1548, 224, 1573, 249}},
        {256, kElemButton, {1548, 251, 1573, 276}},
        {257, kElemButton, {1548, 278, 1573, 303}},
        {258, kElemButton, {1548, 305, 1573, 330}},
        {259, kElemButton, {1548, 332, 1573, 357}},
        {260, kElemButton, {1548, 359, 1573, 384}},
        {261, kElemLabel, {1521, 278, 1546, 303}},
        {270, kElemButton, {1548, 224, 1573, 249}},
        {271, kElemButton, {1548, 251, 1573, 276}},
        {272, kElemButton, {1548, 278, 1573, 303}},
        {273, kElemButton, {1548, 305, 1573, 330}},
        {274, kElemButton, {1548, 332, 1573, 357}},
        {276, kElemLabel, {1521, 278, 1546, 303}},
        {296, kElemLabel, {1525, 390, 1550, 415}},
        {297, kElemField, {1553, 395, 1593, 410}},
        {301, kElemLabel, {1525, 418, 1550, 443}},
        {302, kElemField, {1553, 423, 1593, 438}},
        {306, kElemLabel, {1525, 446, 1550, 471}},
        {307, kElemField, {1553, 451, 1593, 466}},
        {266, kElemLabel, {1525, 389, 1550, 414}},
        {267, kElemField, {1553, 394, 1593, 409}},
        {281, kElemLabel, {1525, 224, 1550, 249}},
        {282, kElemField, {1553, 229, 1593, 244}},
        {286, kElemLabel, {1525, 251, 1550, 276}},
        {287, kElemField, {1553, 256, 1593, 271}},
        {291, kElemLabel, {1525, 278, 1550, 303}},
        {292, kElemField, {1553, 283, 1593, 298}},
        {311, kElemLabel, {1525, 396, 1550, 421}},
        {312, kElemField, {1553, 401, 1593, 416}},
        {316, kElemLabel, {1525, 396, 1550, 421}},
        {317, kElemField, {1553, 401, 1593, 416}},
        {321, kElemLabel, {1525, 305, 1550, 330}},
        {322, kElemField, {1553, 310, 1593, 325}},
        {331, kElemLabel, {1525, 224, 1550, 249}},
        {332, kElemField, {1553, 229, 1593, 244}},
        {325, kElemButton, {1548, 483, 1573, 508}},
        {326, kElemButton, {1548, 510, 1573, 535}},
        {430, kElemButton, {1548, 483, 1573, 508}},
        {341, kElemLabel, {1525, 236, 1550, 261}},
        {342, kElemField, {1553, 224, 1593, 239}},
        {343, kElemField, {1553, 241, 1593, 256}},
        {344, kElemField, {1553, 258, 1593, 273}},
        {346, kElemLabel, {1525, 291, 1550, 316}},
        {347, kElemField, {1553, 279, 1593, 294}},
        {348, kElemField, {1553, 296, 1593, 311}},
        {349, kElemField, {1553, 313, 1593, 328}},
        {351, kElemLabel, {1525, 346, 1550, 371}},
        {352, kElemField, {1553, 334, 1593, 349}},
        {353, kElemField, {1553, 351, 1593, 366}},
        {354, kElemField, {1553, 368, 1593, 383}},
        {356, kElemLabel, {1525, 401, 1550, 426}},
        {357, kElemField, {1553, 389, 1593, 404}},
        {358, kElemField, {1553, 406, 1593, 421}},
        {359, kElemField, {1553, 423, 1593, 438}},
        {361, kElemLabel, {1525, 456, 1550, 481}},
        {362, kElemField, {1553, 444, 1593, 459}},
        {363, kElemField, {1553, 461, 1593, 476}},
        {364, kElemField, {1553, 478, 1593, 493}},
        // View Menu, with the preset list hanging from its field.
        {50, kElemPanel, {67, 21, 1521, 52}},
        {51, kElemLabel, {70, 24, 95, 49}},
        {55, kElemButton, {101, 24, 126, 49}},
        {56, kElemButton, {128, 24, 153, 49}},
        {57, kElemButton, {155, 24, 180, 49}},
        {58, kElemButton, {182, 24, 207, 49}},
        {59, kElemButton, {209, 24, 234, 49}},
        {60, kElemButton, {236, 24, 261, 49}},
        {61, kElemButton, {263, 24, 288, 49}},
        {62, kElemButton, {290, 24, 315, 49}},
        {65, kElemField, {317, 24, 367, 49}},
        {66, kElemDropFrame, {317, 24, 367, 251}},
        {67, kElemDropItem, {320, 27, 364, 52}},
        {68, kElemDropItem, {320, 55, 364, 80}},
        {69, kElemDropItem, {320, 83, 364, 108}},
        {70, kElemDropItem, {320, 111, 364, 136}},
        {71, kElemDropItem, {320, 139, 364, 164}},
        {72, kElemDropItem, {320, 167, 364, 192}},
        {73, kElemDropItem, {320, 195, 364, 220}},
        {74, kElemDropItem, {320, 223, 364, 248}},
        {85, kElemButton, {389, 24, 414, 49}},
        {86, kElemButton, {416, 24, 441, 49}},
        {90, kElemButton, {466, 24, 491, 49}},
        {91, kElemButton, {493, 24, 518, 49}},
        {100, kElemField, {543, 24, 691, 49}},
        {101, kElemButton, {545, 26, 566, 47}},
        {102, kElemLabel, {567, 25, 667, 48}},
        {103, kElemButton, {668, 26, 689, 47}},
        // Drawing area.
        {210, kElemField, {67, 53, 1521, 898}},
    });
}

TEST_F(LayoutTest, DialogAndHelpRectanglesFollowTheirFormulasAndStayAbsent) {
    // The rectangles are worked out although the type stays kElemAbsent, so both halves are
    // checked. Many positions can be followed from the drawing area's corner (67, 53): the colour
    // dialog starts 100 right and 100 down from it, at (167, 153), and the corner dialog ends 20
    // short of its right edge, 1521 - 20 = 1501.
    ExpectLayout({
        // Colour dialog.
        {191, kElemAbsent, {167, 153, 336, 374}},
        {192, kElemAbsent, {187, 211, 237, 286}},
        {193, kElemAbsent, {252, 211, 267, 226}},
        {194, kElemAbsent, {269, 211, 299, 226}},
        {195, kElemAbsent, {301, 211, 316, 226}},
        {196, kElemAbsent, {252, 241, 267, 256}},
        {197, kElemAbsent, {269, 241, 299, 256}},
        {198, kElemAbsent, {301, 241, 316, 256}},
        {199, kElemAbsent, {252, 271, 267, 286}},
        {200, kElemAbsent, {269, 271, 299, 286}},
        {201, kElemAbsent, {301, 271, 316, 286}},
        {202, kElemAbsent, {187, 301, 212, 326}},
        {203, kElemAbsent, {215, 301, 240, 326}},
        {204, kElemAbsent, {243, 301, 268, 326}},
        {205, kElemAbsent, {271, 301, 296, 326}},
        {206, kElemAbsent, {187, 341, 237, 354}},
        {207, kElemAbsent, {266, 341, 316, 354}},
        {208, kElemAbsent, {187, 173, 282, 186}},
        // Corner dialog.
        {380, kElemAbsent, {1363, 73, 1501, 121}},
        {381, kElemAbsent, {1369, 79, 1495, 94}},
        {382, kElemAbsent, {1369, 100, 1429, 115}},
        {383, kElemAbsent, {1435, 100, 1495, 115}},
        // Coordinate entry.
        {385, kElemAbsent, {167, 153, 437, 379}},
        {386, kElemAbsent, {187, 173, 417, 186}},
        {387, kElemAbsent, {187, 206, 227, 219}},
        {388, kElemAbsent, {247, 206, 287, 219}},
        {389, kElemAbsent, {307, 206, 347, 219}},
        {390, kElemAbsent, {187, 239, 267, 254}},
        {391, kElemAbsent, {187, 274, 267, 289}},
        {392, kElemAbsent, {187, 309, 267, 324}},
        {393, kElemAbsent, {187, 344, 227, 359}},
        {394, kElemAbsent, {247, 344, 287, 359}},
        // Printing.
        {395, kElemAbsent, {167, 153, 327, 305}},
        {396, kElemAbsent, {187, 173, 307, 186}},
        {397, kElemAbsent, {187, 206, 227, 219}},
        {398, kElemAbsent, {247, 206, 287, 219}},
        {399, kElemAbsent, {187, 239, 227, 252}},
        {400, kElemAbsent, {228, 239, 283, 252}},
        {401, kElemAbsent, {187, 272, 227, 285}},
        {402, kElemAbsent, {247, 272, 287, 285}},
        // Help page.
        {410, kElemAbsent, {177, 54, 1502, 897}},
        {411, kElemAbsent, {87, 93, 157, 118}},
        {412, kElemAbsent, {87, 143, 157, 168}},
        {413, kElemAbsent, {1504, 55, 1519, 70}},
        {414, kElemAbsent, {1504, 881, 1519, 896}},
        // Bitmap.
        {420, kElemAbsent, {167, 153, 337, 272}},
        {421, kElemAbsent, {187, 173, 282, 186}},
        {422, kElemAbsent, {187, 206, 232, 219}},
        {423, kElemAbsent, {242, 206, 287, 219}},
        {424, kElemAbsent, {187, 239, 247, 252}},
        {425, kElemAbsent, {257, 239, 317, 252}},
        // Designer and password prompt.
        {435, kElemAbsent, {167, 153, 517, 417}},
        {436, kElemAbsent, {192, 178, 312, 193}},
        {437, kElemAbsent, {192, 195, 492, 210}},
        {438, kElemAbsent, {192, 260, 282, 275}},
        {439, kElemAbsent, {192, 277, 282, 294}},
        {440, kElemAbsent, {192, 300, 282, 317}},
        {441, kElemAbsent, {287, 300, 312, 317}},
        {442, kElemAbsent, {314, 300, 339, 317}},
        {443, kElemAbsent, {341, 300, 366, 317}},
        {444, kElemAbsent, {368, 300, 393, 317}},
        {445, kElemAbsent, {192, 367, 292, 392}},
        {446, kElemAbsent, {307, 367, 407, 392}},
        {451, kElemAbsent, {107, 93, 357, 237}},
        {452, kElemAbsent, {132, 118, 332, 143}},
        {453, kElemAbsent, {132, 147, 207, 162}},
        {454, kElemAbsent, {132, 187, 207, 212}},
    });
}

// A wider font widens the Coordinate Menu's columns, narrows the drawing area and stretches
// the dialogs; a wide enough one pushes the colour dialog's Cancel clear of OK.
TEST_F(LayoutTest, FontMetricsReshapeColumnsAndDialogs) {
    // Height 16, average width 7, maximum width 14. The fields of the Coordinate Menu are 8
    // average widths wide, so they grow from 40 to 56 while their right edge stays at 1593. The
    // extra 16 pixels move the panel's left edge from 1522 to 1506 and the drawing area's right
    // edge from 1521 to 1505.
    Lay({0, 0, 1600, 900}, {16, 7, 14});
    // For 207, lining up with the right edge of 195 at 328 would put its left edge at 328 - 70 =
    // 258, just one pixel past 206. The expected 261 leaves 4 pixels instead, and the dialog's
    // edge follows to 331 + 20 = 351.
    ExpectLayout({
        {226, kElemField, {1537, 57, 1593, 72}},
        {229, kElemLabel, {1509, 69, 1534, 94}},
        {220, kElemPanel, {1506, 21, 1598, 898}},
        {221, kElemLabel, {1540, 24, 1565, 49}},
        {255, kElemButton, {1540, 224, 1565, 249}},
        {50, kElemPanel, {67, 21, 1505, 52}},
        {210, kElemField, {67, 53, 1505, 898}},
        {208, kElemAbsent, {187, 173, 320, 189}},
        {195, kElemAbsent, {313, 214, 328, 229}},
        {206, kElemAbsent, {187, 344, 257, 360}},
        {207, kElemAbsent, {261, 344, 331, 360}},
        {191, kElemAbsent, {167, 153, 351, 380}},
        {385, kElemAbsent, {167, 153, 529, 397}},
        {393, kElemAbsent, {187, 359, 243, 377}},
        {394, kElemAbsent, {263, 359, 319, 377}},
    });
}

// Lays out a second size over the first without initialising again. Parts tied to the right edge
// move by the full 600 pixels, as 220 does from 1522 to 922, while the left column only gets
// shorter: its bottom stays 2 above the client's, 898 becoming 698.
TEST_F(LayoutTest, ResizeMovesMenusAndDrawingArea) {
    Lay({0, 0, 1000, 700}, kHeadlessInterfaceMetrics);
    ExpectLayout({
        {0, kElemAbsent, {0, 0, 1000, 700}},
        {1, kElemPanel, {0, 0, 1000, 20}},
        {41, kElemLabel, {452, 2, 997, 17}},
        {110, kElemPanel, {1, 21, 66, 698}},
        {220, kElemPanel, {922, 21, 998, 698}},
        {226, kElemField, {953, 57, 993, 72}},
        {50, kElemPanel, {67, 21, 921, 52}},
        {210, kElemField, {67, 53, 921, 698}},
        {414, kElemAbsent, {904, 681, 919, 696}},
    });
}

TEST_F(LayoutTest, LayoutClearsStaleEntriesAndKeepsStates) {
    // None of these numbers appears in the layout tables above. They are filled with junk first,
    // because a layout that merely skipped them would otherwise pass on values that were already
    // empty.
    const int32_t unused[] = {2, 17, 45, 63, 80, 209, 230, 447, 455, 459};
    for (const int32_t i : unused) {
        ar[i] = {1, 2, 3, 4};
        at[i] = kElemButton;
    }
    // A dialog element that has been given a type must lose it again on the next layout, even
    // though its rectangle is one the layout does work out.
    at[191] = kElemButton;
    // Shown on an element the layout clears, to prove that clearing the rectangle and type does
    // not touch the state.
    as[2] = kShown;
    as[137] = kPressed;
    ar[137].right += 6; // a nudge left over from drawing
    // Runs on the same client and metrics as SetUp, so any difference from before comes from the
    // values planted above.
    DetermineI();
    for (const int32_t i : unused) {
        EXPECT_EQ(ar[i], PixelRect{}) << "element " << i;
        EXPECT_EQ(at[i], kElemAbsent) << "element " << i;
    }
    EXPECT_EQ(at[191], kElemAbsent);
    // The right edge is back at 63 instead of 69: rectangles are computed afresh, not adjusted
    // from their previous values.
    EXPECT_EQ(ar[137], (PixelRect{38, 238, 63, 263}));
    EXPECT_EQ(as[2], kShown);
    EXPECT_EQ(as[137], kPressed);
}

TEST_F(LayoutTest, ViewIsLaidOverTheDrawingArea) {
    struct Case {
        PixelRect client;
        // For the first client the area is 1454 x 845. Half of it, rounded down, gives voxm 727
        // and voym 422, and adding the corner (67, 53) gives voxd 794 and voyd 475. The odd height
        // leaves its spare pixel on the negative side: minU is 422 - 845 = -423 while maxU is 422.
        // The lower-case limits are the upper-case ones times 10.
        int32_t voxm, voym, voxd, voyd, minT, maxT, minU, maxU, mint, maxt, minu, maxu;
    };
    // Drawing areas (67, 53, 1521, 898) and (67, 53, 921, 698) at 10 mm per pixel.
    const Case cases[] = {
        {{0, 0, 1600, 900}, 727, 422, 794, 475, -727, 727, -423, 422, -7270, 7270, -4230, 4220},
        {{0, 0, 1000, 700}, 427, 322, 494, 375, -427, 427, -323, 322, -4270, 4270, -3230, 3220},
    };
    // Calls nothing but Lay between the cases, so the view values have to follow from the layout
    // itself.
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "client width " << c.client.right);
        Lay(c.client, kHeadlessInterfaceMetrics);
        EXPECT_EQ(voxm, c.voxm);
        EXPECT_EQ(voym, c.voym);
        EXPECT_EQ(voxd, c.voxd);
        EXPECT_EQ(voyd, c.voyd);
        EXPECT_EQ(minT, c.minT);
        EXPECT_EQ(maxT, c.maxT);
        EXPECT_EQ(minU, c.minU);
        EXPECT_EQ(maxU, c.maxU);
        EXPECT_EQ(mint, c.mint);
        EXPECT_EQ(maxt, c.maxt);
        EXPECT_EQ(minu, c.minu);
        EXPECT_EQ(maxu, c.maxu);
    }
}

// The View Menu elements in the order a shrinking window loses them; the scale group goes as
// one.
const std::vector<std::vector<int32_t>> kLossOrder = {{100, 101, 102, 103},
                                                      {91},
                                                      {90},
                                                      {86},
                                                      {85},
                                                      {65},
                                                      {62},
                                                      {61},
                                                      {60},
                                                      {59},
                                                      {58},
                                                      {57},
                                                      {56},
                                                      {55}};

// How many of kLossOrder's steps are absent.
size_t StepsLost() {
    // Counts the unbroken run of absent steps from the start of the loss order and stops at the
    // first one still present. A later step that is absent out of turn is not counted, which is
    // what lets the caller detect it. The first element stands for its whole step.
    size_t lost = 0;
    while (lost < kLossOrder.size() && at[kLossOrder[lost].front()] == kElemAbsent)
        ++lost;
    return lost;
}

TEST_F(LayoutTest, NarrowWindowDropsViewMenuElementsFromTheRight) {
    // Each pair straddles one threshold: the Coordinate Menu starts at width - 78, buttons
    // 55 ... 62 and the preset field may end on it, the others must end before it.
    const struct {
        int32_t width;
        // The number of leading steps of kLossOrder that must be absent. Example: at 770 the
        // Coordinate Menu starts at 692 and the scale group ends at 691, so it stays; at 769 both
        // are 691 and it goes. The preset field ends at 367 and may touch, so it survives 445
        // (367) and goes at 444 (366).
        size_t lost;
    } cases[] = {{770, 0},  {769, 1},  {597, 1},  {596, 2},  {570, 2},  {569, 3},  {520, 3},
                 {519, 4},  {493, 4},  {492, 5},  {445, 5},  {444, 6},  {393, 6},  {392, 7},
                 {366, 7},  {365, 8},  {339, 8},  {338, 9},  {312, 9},  {311, 10}, {285, 10},
                 {284, 11}, {258, 11}, {257, 12}, {231, 12}, {230, 13}, {204, 13}, {203, 14}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "client width " << c.width);
        LayWidth(c.width);
        // Checks both directions for every element: steps below the count must be absent and all
        // others present. An element dropped too early fails just like one kept too long.
        for (size_t step = 0; step < kLossOrder.size(); ++step)
            for (const int32_t i : kLossOrder[step])
                EXPECT_EQ(at[i] == kElemAbsent, step < c.lost) << "element " << i;
    }
}

TEST_F(LayoutTest, ShrinkingNeverDropsAnElementBeforeTheOnesRightOfIt) {
    size_t previous = 0;
    // Goes down pixel by pixel, covering the widths between the thresholds picked above. The last
    // element goes at 203, so 150 is well past the end of the order.
    for (int32_t width = 900; width >= 150; --width) {
        LayWidth(width);
        const size_t lost = StepsLost();
        // Everything after the counted run must still be present, otherwise an element vanished
        // before one to its right. ASSERT ends the test at the first bad width, where EXPECT could
        // repeat the same failure for hundreds of widths.
        for (size_t step = lost; step < kLossOrder.size(); ++step)
            for (const int32_t i : kLossOrder[step])
                ASSERT_NE(at[i], kElemAbsent) << "width " << width << " element " << i;
        // An element once lost may not come back at a smaller width.
        ASSERT_GE(lost, previous) << "width " << width;
        previous = lost;
    }
    // Makes sure the loop really reached the state with all steps lost; without it, a layout that
    // never dropped anything would pass.
    EXPECT_EQ(previous, kLossOrder.size());
}

TEST_F(LayoutTest, DroppedViewMenuElementsCannotBeClicked) {
    // At 596 the Coordinate Menu starts at 518, which is where 91 ends, so 91 and the scale group
    // are gone while 90, ending at 491, remains.
    LayWidth(596);
    // Set to shown on purpose: if they were hidden, the clicks would miss for that reason and the
    // test would say nothing about dropped elements.
    for (const int32_t i : {90, 91, 100, 101, 103})
        as[i] = kShown;
    const PixelPoint p91 = Centre(91);
    const PixelPoint p90 = Centre(90);
    const PixelPoint p101 = Centre(101);
    EXPECT_EQ(ElementAt(p91.x, p91.y), 0);
    EXPECT_EQ(ElementAt(p101.x, p101.y), 0);
    // The counterpart that still works. It shows that the zeros above come from the elements being
    // absent and not from a search that finds nothing at this width.
    EXPECT_EQ(ElementAt(p90.x, p90.y), 90);
}

// An element is hit only strictly between its edges. For File that means x from 5 to 78 and y from
// 3 to 16, so neighbours with a common edge can never both claim a point on it.
TEST_F(LayoutTest, ClickOnAButtonsBorderDoesNothing) {
    as[5] = kShown; // File: (4, 2, 79, 17)
    const struct {
        int32_t x, y, element;
    } cases[] = {
        {4, 10, 0}, {79, 10, 0}, {40, 2, 0},  {40, 17, 0}, // the four sides
        {4, 2, 0},  {79, 17, 0},                           // corners
        {5, 3, 5},  {78, 16, 5}, {40, 10, 5},              // just inside
    };
    for (const auto &c : cases)
        EXPECT_EQ(ElementAt(c.x, c.y), c.element) << "at " << c.x << ", " << c.y;
}

TEST_F(LayoutTest, SearchSkipsHiddenPanelsAndLabels) {
    const PixelPoint file = Centre(5);
    EXPECT_EQ(ElementAt(file.x, file.y), 0) << "a hidden button";

    // Panel 1 and label 41 are both shown, and the centre of 41, (1024, 9), lies in both. A result
    // of 0 therefore proves that neither type takes a click.
    as[1] = kShown;
    as[41] = kShown;
    as[110] = kShown;
    const PixelPoint info = Centre(41);
    const PixelPoint panel = {3, 880}; // in 110, below every button
    EXPECT_EQ(ElementAt(info.x, info.y), 0);
    EXPECT_EQ(ElementAt(panel.x, panel.y), 0);

    // Panel 1 is still shown, covers this point and has the lower number. The button is found all
    // the same, so a panel does not block what lies on it.
    as[5] = kPressed;
    EXPECT_EQ(ElementAt(file.x, file.y), 5) << "a pressed button still takes the click";
    as[226] = kShown;
    const PixelPoint field = Centre(226);
    EXPECT_EQ(ElementAt(field.x, field.y), 226) << "a display field takes the click";
}

TEST_F(LayoutTest, LowestNumberedShownElementWins) {
    // 325 and 430 share one rectangle; 255 and 270 share a place in the Coordinate Menu.
    const PixelPoint both = Centre(325);
    // 430 is tried alone first, to prove that it can be hit here at all. Only then does the change
    // of answer show that 325 wins by its number.
    as[430] = kShown;
    EXPECT_EQ(ElementAt(both.x, both.y), 430);
    as[325] = kShown;
    EXPECT_EQ(ElementAt(both.x, both.y), 325);

    const PixelPoint shared = Centre(255);
    // 255 has the lower number but is hidden, so it gives way to 270. Elements that share a place
    // thus depend on their states to decide which one answers.
    as[270] = kShown;
    EXPECT_EQ(ElementAt(shared.x, shared.y), 270);
}

// Element 100 has the type kElemField, not kElemPanel, which is why it takes clicks at all. Once
// it is hit, its parts are tried regardless of their own state, and even label 102 can be the
// answer although labels are skipped elsewhere.
TEST_F(LayoutTest, ScalePanelHandsThePressToThePartUnderThePointer) {
    // Panel (543, 24, 691, 49); finer 101 (545, 26, 566, 47), label 102 (567, 25, 667, 48),
    // coarser 103 (668, 26, 689, 47). Only the panel is shown: the parts are found by place.
    as[100] = kShown;
    // The parts use the same strict edges as other elements: x 566 is the right edge of 101 and x
    // 567 the left edge of 102, so both fall through to 100. The panel's own border lies outside
    // it and gives 0.
    const struct {
        int32_t x, y, element;
    } cases[] = {
        {555, 36, 101}, {600, 36, 102}, {680, 36, 103}, // inside each part
        {544, 36, 100}, {566, 36, 100}, {567, 36, 100}, // between the parts: the panel itself
        {690, 36, 100}, {600, 25, 100}, {555, 26, 100}, // on a part's border
        {543, 36, 0},   {600, 49, 0},                   // the panel's own border
    };
    for (const auto &c : cases)
        EXPECT_EQ(ElementAt(c.x, c.y), c.element) << "at " << c.x << ", " << c.y;

    // Where the parts overlap (a rectangle nudged while drawn), the last one wins.
    ar[102].right = 680;
    // With 102 now ending at 680 and 103 starting at 668, x 675 is inside both. The higher number
    // wins here, the reverse of the rule between separate elements.
    EXPECT_EQ(ElementAt(675, 36), 103);
    ar[101].right = 600;
    // Now 101 reaches to 600 and 102 starts at 567, so x 580 is inside both. The second pair shows
    // that the later part wins in general and that 103 is not a special case.
    EXPECT_EQ(ElementAt(580, 36), 102);
}

} // namespace
} // namespace orvex
