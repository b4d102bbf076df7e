#include "shell/operate.h"

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/commands.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex {

namespace {

constexpr int32_t kUndoButton = 36;
constexpr int32_t kRedoButton = 37;

bool Between(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The Coordinate Menu's groups share their places: each element shows only for the functions
// that use it.
struct FunctionGroup {
    int16_t first, last;
    bool (*usedBy)(int32_t function);
};
constexpr bool Never(int32_t) { return false; }
constexpr FunctionGroup kCoordinateGroups[] = {
    {255, 258, [](int32_t f) { return f == 127 || f == 128 || f == 139 || f == 144 || f == 145; }},
    {259, 259, [](int32_t f) { return f == 139 || f == 144; }},
    {260, 260, [](int32_t f) { return f == 144; }},
    {261, 261, [](int32_t f) { return f == 139 || f == 144; }},
    {270, 274, [](int32_t f) { return f == kCmdLine; }},
    {276, 276, [](int32_t f) { return f == kCmdLine; }},
    {296, 297, [](int32_t f) { return f == 128 || f == 145 || f == 163 || f == 164; }},
    {301, 302, [](int32_t f) { return f == 168 || f == 169; }},
    {306, 307, Never},
    {266, 267, Never},
    {281, 282, [](int32_t f) { return Between(f, 163, 167); }},
    {286, 287, [](int32_t f) { return f == 163 || f == 164 || f == 166 || f == 167; }},
    {291, 292, [](int32_t f) { return Between(f, 166, 169); }},
    {311, 312, [](int32_t f) { return f == kCmdPolygon; }},
    {321, 322, [](int32_t f) { return f == 168; }},
    // Their functions have no button.
    {316, 317, Never},
    {331, 332, Never},
    {325, 326, [](int32_t f) { return Between(f, 163, 167); }},
    {430, 430, [](int32_t f) { return f == 145; }},
    {341, 344, [](int32_t f) { return Between(f, 55, 62); }},
    {346, 349, [](int32_t f) { return Between(f, 55, 62); }},
    {351, 354, [](int32_t f) { return Between(f, 55, 62); }},
    {356, 359, [](int32_t f) { return Between(f, 55, 62); }},
    {361, 364, [](int32_t f) { return Between(f, 55, 62); }},
};

// The submenus: their buttons show only while their group is open.
struct Submenu {
    int16_t first, last, group;
};
constexpr Submenu kSubmenus[] = {
    {127, 128, 125}, {137, 142, 135}, {143, 146, 148},
    {149, 152, 148}, {156, 156, 148}, {162, 176, 160},
};

void Hide(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i)
        as[i] = kHidden;
}

// Pressed, if it is shown at all.
void Press(int32_t i) {
    if (i > 0 && i < kElementStates && as[i] != kHidden)
        as[i] = kPressed;
}

void PressOrShow(int32_t i, bool pressed) {
    if (as[i] != kHidden)
        as[i] = pressed ? kPressed : kShown;
}

// Undo and redo show one at a time; the one that goes away must not leave its picture behind.
void ShowUndoRedo() {
    if (undoable != 1)
        as[kUndoButton] = kHidden;
    if (undoable != 2)
        as[kRedoButton] = kHidden;
    for (const int32_t i : {kUndoButton, kRedoButton}) {
        for (Bitmap *b : {&hbm1, &hbm2}) {
            if (as[i] != kHidden)
                DrawIR(*b, i, kRaised);
            else
                b->FillRect({ar[i].left, ar[i].top, ar[i].right + 1, ar[i].bottom + 1}, hbrbor);
        }
    }
}

void ChooseDefaultModes() {
    if (af == kCmdLine && acm == 0)
        acm = 270;
    if ((af == 127 || af == 128) && !Between(adm, 255, 258))
        adm = 255;
    if ((af == kCmdCurveSetting || af == 144 || af == 145) && adm == 0)
        adm = 255;
    if (Between(af, 162, 167) && acsm == 0)
        acsm = 325;
}

// A press on a button shows at once: sunken, or raised again if it was pressed.
void ShowPressFeedback(int32_t code) {
    if (code <= 0 || code >= kElementStates || at[code] != kElemButton)
        return;
    DrawIR(windowPicture, code, as[code] == kPressed ? kRaised : kSunken);
    ShowWindowPicture();
}

// The title follows the language only while the drawing has no file name to show.
void SwitchLanguage() {
    if (lang == kEnglish) {
        lang = kTurkish;
        if (hf == 0)
            platform().SetTitle(cp("Adsız - Orvex"));
    } else {
        lang = kEnglish;
        if (hf == 0)
            platform().SetTitle(cp("Unsaved - Orvex"));
    }
}

} // namespace

void ApplyStateRules() {
    for (int32_t i = 1; i < kElementStates; ++i)
        as[i] = at[i] >= kElemPanel && at[i] <= kElemField ? kShown : kHidden;

    PressOrShow(85, axises == 1);
    PressOrShow(86, grid == 1);
    PressOrShow(90, prsp == 0);
    PressOrShow(91, prsp == 1);

    ShowUndoRedo();

    for (const FunctionGroup &g : kCoordinateGroups)
        if (!g.usedBy(af))
            Hide(g.first, g.last);
    for (const Submenu &s : kSubmenus)
        if (afg != s.group)
            Hide(s.first, s.last);

    ChooseDefaultModes();
    Press(acm);
    Press(adm);
    Press(acsm);
    for (const int32_t mode : {afg, af})
        if (mode > 0 && mode < kElementStates)
            as[mode] = kPressed;
}

void OperateI(int32_t code) {
    if (code != 0) {
        ShowPressFeedback(code);
        if (code == kCmdLanguage) {
            SwitchLanguage();
            RefreshInterface();
            return;
        }
        // Every other press brings the interface up to date, as a press on a display field
        // does.
    }
    ApplyStateRules();
    RefreshInterface();
}

} // namespace orvex
