#include "shell/layout.h"

#include <algorithm>
#include <iterator>

#include "view/frame.h"

namespace orvex {

ElementRect ar[kElementRects];
uint8_t at[kElementTypes];
uint8_t as[kElementStates];

TextMetrics textmetric;
PixelRect ca;

namespace {

constexpr int32_t kScalePanel = 100;
constexpr int32_t kLastSearched = 448;

int32_t L(int32_t i) { return ar[i].left; }
int32_t T(int32_t i) { return ar[i].top; }
int32_t R(int32_t i) { return ar[i].right; }
int32_t B(int32_t i) { return ar[i].bottom; }
int32_t Width(int32_t i) { return ar[i].right - ar[i].left; }

void Place(int32_t i, uint8_t type, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ar[i] = {left, top, right, bottom};
    at[i] = type;
}

void PlaceSized(int32_t i, uint8_t type, int32_t left, int32_t top, int32_t w, int32_t ht) {
    Place(i, type, left, top, left + w, top + ht);
}

// The top of an element of height ht centred on element `on`, and likewise the left.
int32_t CentredTop(int32_t on, int32_t ht) { return (T(on) + B(on)) / 2 - ht / 2; }
int32_t CentredLeft(int32_t on, int32_t w) { return (L(on) + R(on)) / 2 - w / 2; }

// An element of height ht between the columns left and right, centred on element `on`.
void PlaceBeside(int32_t i, uint8_t type, int32_t left, int32_t right, int32_t on, int32_t ht) {
    Place(i, type, left, CentredTop(on, ht), right, CentredTop(on, ht) + ht);
}

// An element placed gap pixels below the previous one, in the same columns.
void Below(int32_t i, int32_t previous, uint8_t type, int32_t gap, int32_t ht) {
    PlaceSized(i, type, L(previous), B(previous) + gap, Width(previous), ht);
}

void LayMainMenu() {
    PlaceSized(5, kElemButton, ca.left + 4, ca.top + 2, 5 * sb, sb);
    Place(1, kElemPanel, ca.left, ca.top, ca.right, B(5) + 3);

    // The File list: its items hang from the File button's own rectangle.
    const int32_t itemL = L(5) + 3;
    const int32_t itemR = R(5) - 3;
    int32_t top = T(5) + 3;
    for (const int32_t item : {7, 8, 9, 10, 11, 12, 13, 15, 16, 14}) {
        const bool tall = item == 10 || item == 11 || item == 13 || item == 15 || item == 16;
        Place(item, kElemDropItem, itemL, top, itemR, top + (tall ? 2 * sb : lb));
        top = B(item) + 3;
    }
    Place(6, kElemDropFrame, L(5), T(5), R(5), B(14) + 3);

    int32_t previous = 5;
    for (const int32_t button : {20, 25, 30}) {
        Place(button, kElemButton, R(previous) + 2, T(5), R(previous) + 2 + 5 * sb, B(5));
        previous = button;
    }
    int32_t left = R(30) + sb;
    for (const int32_t button : {35, 36, 37}) {
        Place(button, kElemButton, left, T(30), left + 2 * sb, B(30));
        left = R(button) + 2;
    }
    Place(40, kElemLabel, R(37) + sb, T(37), R(37) + sb + sb, B(37));
    Place(41, kElemLabel, R(40) + 3, T(37), R(1) - 3, B(37));
}

void LayDrawingMenu() {
    const int32_t top110 = B(1) + 1;
    PlaceSized(111, kElemLabel, 0, B(1) + 4, lb, lb); // centred once 110 is known
    PlaceSized(115, kElemButton, ca.left + 5, B(111) + sb, lb, lb);
    int32_t previous = 115;
    for (int32_t i = 116; i <= 121; ++i) {
        Below(i, previous, kElemButton, i == 118 ? 2 + 6 : 2, lb);
        previous = i;
    }
    Below(125, 121, kElemButton, 8, lb);
    PlaceSized(127, kElemButton, R(115) + 8, T(125) - lb / 2, lb, lb);
    Below(128, 127, kElemButton, 2, lb);
    Below(135, 125, kElemButton, 2, lb);

    PlaceSized(137, kElemButton, L(127), T(135) - 2 * lb - 4, lb, lb);
    for (int32_t i = 138; i <= 142; ++i)
        Below(i, i - 1, kElemButton, 2, lb);

    Below(148, 135, kElemButton, 2, lb);
    PlaceSized(149, kElemButton, L(127), T(148) - 4 * lb - 8, lb, lb);
    previous = 149;
    for (const int32_t i : {143, 144, 145, 152, 150, 151, 146, 156}) {
        Below(i, previous, kElemButton, 2, lb);
        previous = i;
    }
    Below(147, 148, kElemButton, 2, lb);
    Below(155, 147, kElemButton, 2, lb);
    Below(160, 155, kElemButton, 2, lb);

    PlaceSized(162, kElemButton, L(127), T(160) - 8 * lb - 16, lb, lb);
    previous = 162;
    for (const int32_t i : {163, 164, 165, 166, 167, 168, 169, 172, 174, 175, 176}) {
        Below(i, previous, kElemButton, 2, lb);
        previous = i;
    }
    Below(180, 160, kElemButton, 2, lb);
    Below(190, 180, kElemButton, 2, lb);

    Place(110, kElemPanel, ca.left + 1, top110, R(127) + 3, ca.bottom - 2);
    PlaceSized(111, kElemLabel, CentredLeft(110, lb), T(111), lb, lb);
}

// A label and the field beside it: the label in the columns of 296, the field in those of 297,
// centred on the label.
void LabelAndField(int32_t label, int32_t top) {
    Place(label, kElemLabel, L(296), top, R(296), top + lb);
    PlaceBeside(label + 1, kElemField, L(297), R(297), label, sb);
}

void LayCoordinateMenu() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t right220 = ca.right - 2;
    const int32_t fieldR = right220 - 5;
    const int32_t fieldL = fieldR - 8 * a;

    PlaceSized(221, kElemLabel, 0, T(110) + 3, lb, lb); // centred once 220 is known
    // The nine indications in three groups of three.
    int32_t top = B(221) + 8;
    for (const int32_t first : {226, 236, 246}) {
        for (int32_t i = first; i < first + 3; ++i) {
            Place(i, kElemField, fieldL, top, fieldR, top + sb);
            top = B(i) + 2;
        }
        top = B(first + 2) + 6;
    }
    for (const int32_t icon : {229, 239, 249})
        PlaceBeside(icon, kElemLabel, L(226) - 3 - lb, L(226) - 3, icon - 2, lb);
    Place(220, kElemPanel, L(229) - 3, T(110), right220, B(110));
    PlaceSized(221, kElemLabel, CentredLeft(220, lb), T(221), lb, lb);

    PlaceSized(255, kElemButton, CentredLeft(220, lb), B(248) + 8, lb, lb);
    for (int32_t i = 256; i <= 260; ++i)
        Below(i, i - 1, kElemButton, 2, lb);
    Place(261, kElemLabel, L(257) - 2 - lb, T(257), L(257) - 2, B(257));
    PlaceSized(270, kElemButton, L(255), T(255), Width(255), lb);
    for (int32_t i = 271; i <= 274; ++i)
        Below(i, i - 1, kElemButton, 2, lb);
    Place(276, kElemLabel, L(272) - 2 - lb, T(272), L(272) - 2, B(272));

    // The value labels take the icon column, their fields the indication column.
    PlaceSized(296, kElemLabel, L(249), B(260) + 6, Width(249), lb);
    PlaceBeside(297, kElemField, L(248), R(248), 296, sb);
    LabelAndField(301, B(296) + 3);
    LabelAndField(306, B(301) + 3);
    LabelAndField(266, B(260) + 5);
    LabelAndField(281, T(255));
    LabelAndField(286, B(255) + 2);
    LabelAndField(291, B(286) + 2);
    LabelAndField(311, T(296) + 6);
    Place(316, kElemLabel, L(296), T(311), R(296), B(311));
    Place(317, kElemField, L(297), T(312), R(297), B(312));
    LabelAndField(321, B(291) + 2);
    Place(331, kElemLabel, L(296), T(255), R(296), B(255));
    Place(332, kElemField, L(297), T(282), R(297), B(282));

    PlaceSized(325, kElemButton, CentredLeft(220, lb), B(306) + 12, lb, lb);
    Below(326, 325, kElemButton, 2, lb);
    Place(430, kElemButton, L(325), T(325), R(325), B(325));

    // The view readouts: five groups of three fields, an icon beside each group's middle.
    top = B(248) + 8;
    for (const int32_t first : {342, 347, 352, 357, 362}) {
        for (int32_t i = first; i < first + 3; ++i) {
            Place(i, kElemField, L(332), top, R(332), top + sb);
            top = B(i) + 2;
        }
        top = B(first + 2) + 6;
        PlaceBeside(first - 1, kElemLabel, L(331), R(331), first + 1, lb);
    }
}

void LayViewMenu() {
    PlaceSized(51, kElemLabel, R(110) + 4, B(1) + 4, lb, lb);
    Place(50, kElemPanel, R(110) + 1, B(1) + 1, L(220) - 1, B(51) + 3);
    const int32_t rowT = CentredTop(50, lb);
    int32_t left = R(51) + 6;
    for (int32_t i = 55; i <= 62; ++i) {
        PlaceSized(i, kElemButton, left, rowT, lb, lb);
        left = R(i) + 2;
    }
    Place(65, kElemField, R(62) + 2, T(62), R(62) + 2 + 2 * lb, B(62));
    const int32_t itemL = L(65) + 3;
    const int32_t itemR = R(65) - 3;
    int32_t top = T(62) + 3;
    for (int32_t i = 67; i <= 74; ++i) {
        Place(i, kElemDropItem, itemL, top, itemR, top + lb);
        top = B(i) + 3;
    }
    Place(66, kElemDropFrame, L(65), T(62), R(65), B(74) + 3);

    Place(85, kElemButton, R(74) + lb, T(62), R(74) + 2 * lb, B(62));
    Place(86, kElemButton, R(85) + 2, T(62), R(85) + 2 + lb, B(62));
    Place(90, kElemButton, R(86) + lb, T(62), R(86) + 2 * lb, B(62));
    Place(91, kElemButton, R(90) + 2, T(62), R(90) + 2 + lb, B(62));

    const int32_t scaleL = R(91) + lb;
    const int32_t buttonT = T(62) + 2;
    const int32_t buttonB = B(62) - 2;
    const int32_t side = buttonB - buttonT;
    Place(101, kElemButton, scaleL + 2, buttonT, scaleL + 2 + side, buttonB);
    Place(102, kElemLabel, R(101) + 1, T(62) + 1, R(101) + 1 + 4 * lb, B(62) - 1);
    Place(103, kElemButton, R(102) + 1, buttonT, R(102) + 1 + side, buttonB);
    Place(100, kElemField, scaleL, T(62), R(103) + 2, B(62));

    // What would run into the Coordinate Menu is left out.
    const int32_t limit = L(220);
    for (const int32_t i : {55, 56, 57, 58, 59, 60, 61, 62, 65})
        if (R(i) > limit)
            at[i] = kElemAbsent;
    for (const int32_t i : {85, 86, 90, 91})
        if (R(i) >= limit)
            at[i] = kElemAbsent;
    if (R(100) >= limit)
        for (int32_t i = 100; i <= 103; ++i)
            at[i] = kElemAbsent;
}

// The dialogs and the help page only get their rectangles here; they stay absent from the
// element search, since an open dialog takes the presses itself.
void PlaceDialog(int32_t i, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Place(i, kElemAbsent, left, top, right, bottom);
}
void PlaceDialogSized(int32_t i, int32_t left, int32_t top, int32_t w, int32_t ht) {
    PlaceDialog(i, left, top, left + w, top + ht);
}

void LayColourDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    PlaceDialogSized(208, R(110) + 121, B(50) + 121, 19 * a, h);
    // The swatch reaches down to the last row, so its bottom is set once the rows stand.
    PlaceDialogSized(192, R(110) + 121, B(208) + lb, 2 * lb, 0);
    PlaceDialogSized(193, R(192) + sb, T(192), sb, sb);
    PlaceDialog(194, R(193) + 2, T(193), R(193) + 2 + 3 * m, B(193));
    PlaceDialog(195, R(194) + 2, T(193), R(194) + 2 + sb, B(193));
    for (int32_t i = 196; i <= 201; ++i)
        PlaceDialog(i, L(i - 3), B(i - 3) + sb, R(i - 3), B(i - 3) + 2 * sb);
    ar[192].bottom = B(199);
    PlaceDialogSized(202, L(192), B(199) + sb, lb, lb);
    for (int32_t i = 203; i <= 205; ++i)
        PlaceDialog(i, R(i - 1) + 3, T(202), R(i - 1) + 3 + lb, B(202));
    PlaceDialogSized(206, L(202), B(202) + sb, 5 * m, h);
    int32_t cancelR = std::max(R(205), R(195));
    int32_t cancelL = cancelR - 5 * m;
    if (cancelL - R(206) < 3) {
        cancelL = R(206) + 4;
        cancelR = cancelL + 5 * m;
    }
    PlaceDialog(207, cancelL, T(206), cancelR, B(206));
    PlaceDialog(191, R(110) + 101, B(50) + 101, R(207) + 20, B(206) + 20);
}

void LayCornerDialog() {
    const int32_t d = kDrawingArea;
    const int32_t titleR = R(d) - 26;
    const int32_t titleT = T(d) + 26;
    const int32_t buttonT = titleT + sb + 6;
    PlaceDialogSized(383, titleR - 4 * sb, buttonT, 4 * sb, sb);
    PlaceDialogSized(382, L(383) - 6 - 4 * sb, buttonT, 4 * sb, sb);
    PlaceDialog(381, L(382), titleT, titleR, titleT + sb);
    PlaceDialog(380, L(381) - 6, T(d) + 20, R(d) - 20, B(382) + 6);
}

void LayCoordinateEntryDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t d = kDrawingArea;
    PlaceDialogSized(386, L(d) + 120, T(d) + 120, 46 * a, h);
    PlaceDialogSized(387, L(386), B(386) + 20, 4 * m, h);
    PlaceDialogSized(388, R(387) + 20, T(387), 4 * m, h);
    PlaceDialogSized(389, R(388) + 20, T(387), 4 * m, h);
    PlaceDialogSized(390, L(386), B(387) + 20, 8 * m, h + 2);
    PlaceDialogSized(391, L(386), T(390) + h + 22, 8 * m, h + 2);
    PlaceDialogSized(392, L(386), T(391) + h + 22, 8 * m, h + 2);
    PlaceDialogSized(393, L(386), T(392) + h + 22, 8 * a, h + 2);
    PlaceDialogSized(394, R(393) + 20, T(393), 8 * a, h + 2);
    PlaceDialog(385, L(d) + 100, T(d) + 100, R(386) + 20, T(393) + h + 22);
}

void LayPrintingDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t d = kDrawingArea;
    PlaceDialogSized(396, L(d) + 120, T(d) + 120, 24 * a, h);
    PlaceDialogSized(397, L(396), B(396) + 20, 4 * m, h);
    PlaceDialogSized(398, R(397) + 20, B(396) + 20, 4 * m, h);
    PlaceDialogSized(399, L(396), B(397) + 20, 8 * a, h);
    PlaceDialogSized(400, R(399) + 1, T(399), 11 * a, h);
    PlaceDialog(401, L(396), B(399) + 20, R(397), B(399) + 20 + h);
    PlaceDialog(402, L(398), T(401), R(398), B(401));
    PlaceDialog(395, L(d) + 100, T(d) + 100, R(396) + 20, B(401) + 20);
}

void LayHelpPage() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t d = kDrawingArea;
    PlaceDialogSized(411, L(d) + 20, T(d) + 40, 12 * a, lb);
    PlaceDialog(412, L(411), B(411) + lb, R(411), B(411) + 2 * lb);
    PlaceDialog(413, R(d) - 2 - sb, T(d) + 2, R(d) - 2, T(d) + 2 + sb);
    PlaceDialog(410, R(411) + 20, T(d) + 1, L(413) - 2, B(d) - 1);
    PlaceDialog(414, L(413), B(d) - 2 - sb, R(413), B(d) - 2);
}

void LayBitmapDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t d = kDrawingArea;
    PlaceDialogSized(421, L(d) + 120, T(d) + 120, 19 * a, h);
    PlaceDialogSized(422, L(421), B(421) + 20, 9 * a, h);
    PlaceDialogSized(423, R(422) + 10, T(422), 9 * a, h);
    PlaceDialogSized(424, L(421), B(422) + 20, 6 * m, h);
    PlaceDialogSized(425, R(424) + 10, T(424), 6 * m, h);
    PlaceDialog(420, L(d) + 100, T(d) + 100, std::max({R(421), R(423), R(425)}) + 20, B(424) + 20);
}

void LayDesignerDialogs() {
    const int32_t d = kDrawingArea;
    const int32_t frameL = L(d) + 100;
    const int32_t frameT = T(d) + 100;
    PlaceDialogSized(436, frameL + lb, frameT + lb, 8 * sb, sb);
    PlaceDialogSized(437, L(436), B(436) + 2, 20 * sb, sb);
    PlaceDialogSized(438, L(436), B(437) + 2 * lb, 6 * sb, sb);
    PlaceDialogSized(439, L(436), B(438) + 2, 6 * sb, sb + 2);
    PlaceDialog(440, L(436), T(439) + sb + 8, R(439), T(439) + sb + 8 + sb + 2);
    int32_t left = R(440) + 5;
    for (int32_t i = 441; i <= 444; ++i) {
        PlaceDialog(i, left, T(440), left + lb, B(440));
        left = R(i) + 2;
    }
    PlaceDialogSized(445, L(440), B(440) + 2 * lb, 4 * lb, lb);
    PlaceDialog(446, R(445) + sb, T(445), R(445) + sb + 4 * lb, B(445));
    PlaceDialog(435, frameL, frameT, R(437) + lb, B(445) + lb);

    PlaceDialogSized(452, L(d) + 40 + lb, T(d) + 40 + lb, 8 * lb, lb);
    PlaceDialogSized(453, L(452), B(452) + 4, 3 * lb, sb);
    PlaceDialogSized(454, L(452), B(453) + lb, 3 * lb, lb);
    PlaceDialog(451, L(d) + 40, T(d) + 40, R(452) + lb, B(454) + lb);
}

} // namespace

void DetermineI() {
    // Every entry, the unused ones included, starts empty, so nothing of an earlier layout or
    // of a temporary nudge survives.
    std::fill(std::begin(ar), std::end(ar), ElementRect{});
    std::fill(std::begin(at), std::end(at), uint8_t{kElemAbsent});
    ar[0] = ca;

    LayMainMenu();
    LayDrawingMenu();
    LayCoordinateMenu();
    LayViewMenu();
    Place(kDrawingArea, kElemField, R(110) + 1, B(50) + 1, L(220) - 1, B(110));

    LayColourDialog();
    LayCornerDialog();
    LayCoordinateEntryDialog();
    LayPrintingDialog();
    LayHelpPage();
    LayBitmapDialog();
    LayDesignerDialogs();

    SetDrawingArea(ar[kDrawingArea]);
}

bool Inside(int32_t i, int32_t x, int32_t y) {
    if (i < 0 || i >= kElementRects)
        return false;
    const ElementRect &r = ar[i];
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

int32_t ElementAt(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= kLastSearched; ++i) {
        if (at[i] <= kElemLabel || as[i] == kHidden || !Inside(i, x, y))
            continue;
        if (i != kScalePanel)
            return i;
        // The scale panel hands the press to the part under the pointer; between the parts
        // it stays the panel itself.
        int32_t part = i;
        for (const int32_t p : {101, 102, 103})
            if (Inside(p, x, y))
                part = p;
        return part;
    }
    return 0;
}

} // namespace orvex
